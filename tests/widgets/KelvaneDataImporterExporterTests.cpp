#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/KelvaneTools.h"
#include "engine/base/Log.h"
#include "support/TestEngine.h"
#include "widgets/KelvaneDataImporterExporter.h"

namespace {

// The operations are for subclasses; this one opens them to the tests.
class Record : public KelvaneDataImporterExporter {
public:
    using KelvaneDataImporterExporter::CreatePair;
    using KelvaneDataImporterExporter::HexStringFromBytes;
    using KelvaneDataImporterExporter::KeyValueToString;
    using KelvaneDataImporterExporter::KeyValueToStringFile;
    using KelvaneDataImporterExporter::ReadBytesFromBinary;
    using KelvaneDataImporterExporter::ReadIntBigEndianFromBinary;
    using KelvaneDataImporterExporter::ReadNextFieldFromData;
    using KelvaneDataImporterExporter::ReadNextLineFromData;
    using KelvaneDataImporterExporter::ReadNextPairFromData;
    using KelvaneDataImporterExporter::ReadNextValueFromData;
    using KelvaneDataImporterExporter::ReadPairFromString;
    using KelvaneDataImporterExporter::ReadStringFromBinary;
};

const engine::Color kOpaqueRed{1, 0, 0, 1};
const engine::Color kTransparentBlack{0, 0, 0, 0};
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

std::string Join(std::initializer_list<std::string> fields) {
    std::string out;
    for (const auto& f : fields) out += f + std::string(KelvaneDataImporterExporter::DATA_LINE_SEPARATOR);
    return out;
}

using KelvaneDataImporterExporterTest = EngineTest;

} // namespace

TEST_F(KelvaneDataImporterExporterTest, ReadsTypedFieldsInTheOrderWritten) {
    const Record r;
    for (const std::string& data : {std::string("name:Ann\ncolor:FF000080\nlevel:3\nsound:true\n"),
                                   std::string("name:Ann\r\ncolor:FF000080\r\nlevel:3\r\nsound:true\r\n")}) {
        size_t cursor = 0;
        std::string name;
        engine::Color colour;
        int32_t level = 0;
        bool sound = false;
        EXPECT_TRUE(r.ReadNextFieldFromData(data, "name", cursor, name, "none"));
        EXPECT_TRUE(r.ReadNextFieldFromData(data, "color", cursor, colour, kGrey));
        EXPECT_TRUE(r.ReadNextFieldFromData(data, "level", cursor, level, -1));
        EXPECT_TRUE(r.ReadNextFieldFromData(data, "sound", cursor, sound, false));
        EXPECT_EQ(name, "Ann");
        EXPECT_EQ(colour, kOpaqueRed);   // the written alpha pair is ignored
        EXPECT_EQ(level, 3);
        EXPECT_TRUE(sound);
        EXPECT_EQ(cursor, data.size());

        EXPECT_FALSE(r.ReadNextFieldFromData(data, "extra", cursor, name, "none"));
        EXPECT_EQ(name, "none");
        EXPECT_EQ(cursor, data.size());
    }
}

TEST_F(KelvaneDataImporterExporterTest, EveryWrittenValueReadsBack) {
    const Record r;
    const std::string source = (dir.path / "picture.bin").string();
    const std::string bytes("\x89PNG\r\n\x1A\n\0\xFF:\n", 12);
    std::ofstream(source, std::ios::binary) << bytes;

    const std::string data = Join({
        r.KeyValueToString("title", "Tea at 12:30 : sharp"),
        r.KeyValueToString("empty", ""),
        r.KeyValueToString("null", static_cast<const char*>(nullptr)),
        r.KeyValueToString("lowest", std::numeric_limits<int32_t>::min()),
        r.KeyValueToString("highest", std::numeric_limits<int32_t>::max()),
        r.KeyValueToString("colour", engine::Color{1, 0.5f, 0, 0.25f}),
        r.KeyValueToString("on", true),
        r.KeyValueToString("off", false),
        r.KeyValueToStringFile("file", source),
    });

    size_t cursor = 0;
    std::string title, empty, null, file;
    int32_t lowest = 0, highest = 0;
    engine::Color colour;
    bool on = false, off = true;
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "title", cursor, title, "-"));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "empty", cursor, empty, "-"));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "null", cursor, null, "-"));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "lowest", cursor, lowest, 0));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "highest", cursor, highest, 0));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "colour", cursor, colour, kGrey));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "on", cursor, on, false));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "off", cursor, off, true));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "file", cursor, file, "-"));
    EXPECT_EQ(cursor, data.size());

    EXPECT_EQ(title, "Tea at 12:30 : sharp");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(null, "");
    EXPECT_EQ(lowest, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(highest, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(colour, (engine::Color{1, 128 / 255.f, 0, 1}));   // alpha is not read back
    EXPECT_TRUE(on);
    EXPECT_FALSE(off);
    EXPECT_EQ(file, KelvaneTools::ToBase64(bytes));
    const std::string copy = (dir.path / "copy.bin").string();
    ASSERT_TRUE(KelvaneTools::SaveFileFromBase64String(file, copy));
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), bytes);
}

TEST_F(KelvaneDataImporterExporterTest, WritersFormEachValue) {
    const Record r;
    EXPECT_EQ(r.CreatePair("k", "v"), "k:v\n");
    EXPECT_EQ(r.KeyValueToString("s", static_cast<const char*>(nullptr)), "s:");
    EXPECT_EQ(r.KeyValueToString("b", false), "b:false");
    EXPECT_EQ(r.KeyValueToString("b", true), "b:true");
    EXPECT_EQ(r.KeyValueToString("n", -42), "n:-42");
    EXPECT_EQ(r.KeyValueToString("t", "a:b"), "t:a:b");
    EXPECT_EQ(r.KeyValueToStringFile("f", (dir.path / "absent.png").string()), "f:");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { engine::Color colour; const char* want; };
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, "c:FF8000FF"},              // 127.5 rounds to the even 128
        {{1.5f, -0.2f, 0, 1}, "c:FF0000FF"},          // clamped first
        {{nan, 1, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}, "c:00FFFF00"},
        {{0.25f, 0.75f, 0.002f, 0.001f}, "c:40BF0100"},         // 63.75, 191.25, 0.51, 0.255
    };
    for (const auto& c : cases) EXPECT_EQ(r.KeyValueToString("c", c.colour), c.want) << c.want;
}

TEST_F(KelvaneDataImporterExporterTest, WritersRefuseFieldsThatWouldSplitIntoOthers) {
    const Record r;
    const std::string refused[] = {
        r.KeyValueToString("note", "hello\nadmin:true"),
        r.KeyValueToString("note", "hello\r"),
        r.KeyValueToString("a:b", "x"),
        r.KeyValueToString("a\nb", "x"),
        r.KeyValueToString("a:b", 3),
        r.KeyValueToString("a:b", true),
        r.KeyValueToString("a\rb", kOpaqueRed),
        r.KeyValueToStringFile("a:b", (dir.path / "absent.png").string()),
        r.CreatePair("k", "v\nw"),
        r.CreatePair("k:", "v"),
    };
    for (const auto& text : refused) EXPECT_EQ(text, "");
    EXPECT_TRUE(engine::Log::Contains("refused"));

    // A refused field leaves its line empty: it and nothing else reads as the default.
    const std::string data = Join({r.KeyValueToString("note", "hello\nadmin:true"), r.KeyValueToString("admin", false)});
    size_t cursor = 0;
    std::string note;
    bool admin = true;
    EXPECT_FALSE(r.ReadNextFieldFromData(data, "note", cursor, note, "-"));
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "admin", cursor, admin, true));
    EXPECT_EQ(note, "-");
    EXPECT_FALSE(admin);
}

TEST_F(KelvaneDataImporterExporterTest, EachReadConsumesOneLineMatchedOrNot) {
    const Record r;
    const std::string data = "level:3\nname:Ann\n\nsound:true";
    size_t cursor = 0;
    std::string name;
    int32_t level = 0;
    bool sound = false, blank = true;
    // Asked in the wrong order: the line read under another key gives the default.
    EXPECT_FALSE(r.ReadNextFieldFromData(data, "name", cursor, name, "none"));
    EXPECT_EQ(name, "none");
    EXPECT_FALSE(r.ReadNextFieldFromData(data, "level", cursor, level, -1));   // that line was "name"
    EXPECT_EQ(level, -1);
    EXPECT_FALSE(r.ReadNextFieldFromData(data, "blank", cursor, blank, true));
    EXPECT_TRUE(blank);
    EXPECT_TRUE(r.ReadNextFieldFromData(data, "sound", cursor, sound, false));
    EXPECT_TRUE(sound);
    EXPECT_EQ(cursor, data.size() + 1);   // past a last line without a line feed

    // The value comes back even when the key differs.
    cursor = 0;
    std::string value;
    EXPECT_FALSE(r.ReadNextValueFromData(data, "Level", cursor, value));
    EXPECT_EQ(value, "3");
}

TEST_F(KelvaneDataImporterExporterTest, LinesSplitAtTheFirstColonAndKeysMatchExactly) {
    const Record r;
    std::string key, value;
    EXPECT_TRUE(r.ReadPairFromString("time:12:30:05", key, value));
    EXPECT_EQ(key, "time");
    EXPECT_EQ(value, "12:30:05");
    EXPECT_FALSE(r.ReadPairFromString("no colon", key, value));
    EXPECT_EQ(key, "");
    EXPECT_EQ(value, "");

    struct Case { const char* line; bool textMatch; const char* text; bool flag; int32_t number; bool numberRead; };
    const Case cases[] = {
        {"k:true", true, "true", true, 0, false},
        {"k: 3", true, " 3", false, 3, true},           // the integer style allows white space
        {"k: true", true, " true", false, 0, false},     // matched, but not exactly "true"
        {"k:True", true, "True", false, 0, false},
        {"k:1", true, "1", false, 1, true},
        {"  k:7  ", true, "7", false, 7, true},          // the line is trimmed
        {"\xC2\xA0k:7\xE3\x80\x80", true, "7", false, 7, true},   // no-break and ideographic spaces too
        {"\xE2\x80\x8Bk:7", false, "-", false, -1, false},        // a zero-width space is no white space
        {"k :3", false, "-", false, -1, false},          // the space is part of the key
        {"K:3", false, "-", false, -1, false},
        {"k3", false, "-", false, -1, false},
        {"k:12a", true, "12a", false, -1, false},
        {"k:2147483648", true, "2147483648", false, -1, false},
        {"k:1,5", true, "1,5", false, -1, false},
    };
    for (const auto& c : cases) {
        size_t a = 0, b = 0, n = 0;
        std::string text;
        bool flag = false;
        int32_t number = 0;
        EXPECT_EQ(r.ReadNextFieldFromData(c.line, "k", a, text, "-"), c.textMatch) << c.line;
        EXPECT_EQ(text, c.text) << c.line;
        EXPECT_EQ(r.ReadNextFieldFromData(c.line, "k", b, flag, false), c.textMatch) << c.line;
        EXPECT_EQ(flag, c.flag) << c.line;
        EXPECT_EQ(r.ReadNextFieldFromData(c.line, "k", n, number, -1), c.numberRead) << c.line;
        EXPECT_EQ(number, c.numberRead ? c.number : -1) << c.line;
    }
}

TEST_F(KelvaneDataImporterExporterTest, ColourFieldReadsSixHexDigitsAndReportsOthers) {
    const Record r;
    struct Case { const char* line; bool read; engine::Color want; bool error; };
    const Case cases[] = {
        {"c:2f2F2F", true, {47 / 255.f, 47 / 255.f, 47 / 255.f, 1}, false},
        {"c:ABCDEF99 and more", true, {0xAB / 255.f, 0xCD / 255.f, 0xEF / 255.f, 1}, false},
        {"c:12345", true, kTransparentBlack, false},            // shorter than six: black, read
        {"c:", true, kTransparentBlack, false},
        {"c:\xC3\xA9\xC3\xA9\xC3\xA9", true, kTransparentBlack, false},   // three characters, six bytes
        {"c:GG0000", false, kGrey, true},                       // a parse error, not black
        {"c:0x1234", false, kGrey, true},
        {"c:-10000", false, kGrey, true},
        {"d:FF0000", false, kGrey, false},                      // another key
    };
    for (const auto& c : cases) {
        engine::Log::Clear();
        size_t cursor = 0;
        engine::Color colour{0.1f, 0.2f, 0.3f, 0.4f};
        EXPECT_EQ(r.ReadNextFieldFromData(c.line, "c", cursor, colour, kGrey), c.read) << c.line;
        EXPECT_EQ(colour, c.want) << c.line;
        EXPECT_EQ(engine::Log::Contains("is not a colour"), c.error) << c.line;
        EXPECT_EQ(cursor, std::string_view(c.line).size() + 1) << c.line;   // consumed either way
    }
}

TEST_F(KelvaneDataImporterExporterTest, LineReaderTrimsAndStopsAtTheEnd) {
    const Record r;
    const std::string data = "  a \r\n\tb\n";
    size_t cursor = 0;
    EXPECT_EQ(r.ReadNextLineFromData(data, cursor), "a");
    EXPECT_EQ(cursor, 6u);
    EXPECT_EQ(r.ReadNextLineFromData(data, cursor), "b");
    EXPECT_EQ(cursor, data.size());
    EXPECT_EQ(r.ReadNextLineFromData(data, cursor), "");
    EXPECT_EQ(cursor, data.size());
    cursor = 1000;
    EXPECT_EQ(r.ReadNextLineFromData(data, cursor), "");
    EXPECT_EQ(cursor, 1000u);

    std::string key, value;
    cursor = 0;
    EXPECT_TRUE(r.ReadNextPairFromData("x:1\ny", cursor, key, value));
    EXPECT_EQ(key + "=" + value, "x=1");
    EXPECT_FALSE(r.ReadNextPairFromData("x:1\ny", cursor, key, value));
}

TEST_F(KelvaneDataImporterExporterTest, BinaryReadersFillWhatTheStreamLacksWithZeros) {
    const Record r;
    EXPECT_EQ(r.HexStringFromBytes(std::vector<uint8_t>{0x0A, 0xFF}), "0aff");
    EXPECT_EQ(r.HexStringFromBytes({}), "");

    struct Case { std::string bytes; int32_t want; };
    const Case ints[] = {
        {std::string("\x00\x00\x01\x02", 4), 258},
        {std::string("\xFF\xFF\xFF\xFE", 4), -2},
        {std::string("\x80\x00\x00\x00", 4), std::numeric_limits<int32_t>::min()},
        {std::string("\x01\x02", 2), 0x01020000},      // the missing bytes are zeros
        {std::string(), 0},
    };
    for (const auto& c : ints) {
        std::istringstream in(c.bytes);
        EXPECT_EQ(r.ReadIntBigEndianFromBinary(in), c.want);
    }

    std::istringstream in(std::string("\x00\x00\x00\x07" "AB", 6));
    EXPECT_EQ(r.ReadIntBigEndianFromBinary(in), 7);
    EXPECT_EQ(r.ReadBytesFromBinary(in, 4), (std::vector<uint8_t>{'A', 'B', 0, 0}));
    EXPECT_EQ(r.ReadBytesFromBinary(in, 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_TRUE(r.ReadBytesFromBinary(in, 0).empty());
    EXPECT_TRUE(r.ReadBytesFromBinary(in, -5).empty());

    std::istringstream big("abc");
    EXPECT_TRUE(r.ReadBytesFromBinary(big, KelvaneDataImporterExporter::MAX_BINARY_READ_BYTES + 1).empty());
    EXPECT_TRUE(engine::Log::Contains("refused to read"));
    EXPECT_EQ(r.ReadBytesFromBinary(big, 3), (std::vector<uint8_t>{'a', 'b', 'c'}));   // nothing was taken

    std::istringstream text(std::string("a\0b\xFF", 4));
    EXPECT_EQ(r.ReadStringFromBinary(text, 5), std::string("a\0b\xEF\xBF\xBD\0", 7));
}
