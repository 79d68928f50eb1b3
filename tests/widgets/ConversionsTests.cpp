#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "widgets/Conversions.h"
#include "widgets/FileOpenHelper.h"

namespace {
// A culture that writes "1.234,5": what a process locale set to German would give streams.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

std::string Show(Vector3 v) { return Conversions::Vector3ToString(v); }
} // namespace

TEST(Conversions, StringToVector3WithA2DDefaultNeedsExactlyTwoInvariantNumbers) {
    const engine::Vector2 def{9, 9};
    struct Case { const char* text; Vector3 want; };
    const Case cases[] = {
        {"1.5 2", {1.5f, 2, 0}},
        {"-1e3 +2.5E-1", {-1000, 0.25f, 0}},
        {".5 1.", {0.5f, 1, 0}},
        {"1\t 2", {1, 2, 0}},              // a tab stays with its part and is trimmed there
        {"1e-50 2", {0, 2, 0}},            // below the smallest float: zero
        {"1.5  2", {9, 9, 0}},             // a doubled space makes an empty third part
        {" 1.5 2", {9, 9, 0}},
        {"1.5 2 ", {9, 9, 0}},
        {"1 2 3", {9, 9, 0}},
        {"1.5", {9, 9, 0}},
        {"", {9, 9, 0}},
        {"1,5 2", {9, 9, 0}},              // no decimal comma, no group separator
        {"1,000 2", {9, 9, 0}},
        {"1.5 x", {9, 9, 0}},
        {"1.5 2a", {9, 9, 0}},
        {"0x10 2", {9, 9, 0}},
        {"inf 2", {9, 9, 0}},
        {"nan 2", {9, 9, 0}},
        {"Infinity 2", {9, 9, 0}},
        {"1e39 2", {9, 9, 0}},             // beyond the largest float
        {"+-1 2", {9, 9, 0}},
        {"- 1 2", {9, 9, 0}},
        {"1e 2", {9, 9, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Conversions::StringToVector3(c.text, def)), Show(c.want)) << c.text;
}

TEST(Conversions, StringToVector3AndQuaternionNeedTheirOwnCount) {
    const Vector3 def3{7, 8, 9};
    EXPECT_EQ(Conversions::StringToVector3("1 2 3", def3), (Vector3{1, 2, 3}));
    EXPECT_EQ(Conversions::StringToVector3("1 2", def3), def3);
    EXPECT_EQ(Conversions::StringToVector3("1 2 3 4", def3), def3);
    EXPECT_EQ(Conversions::StringToVector3("1 2 three", def3), def3);

    const Quaternion defQ{0, 0, 0, 1};
    EXPECT_EQ(Conversions::StringToQuaternion("1 2 3", defQ), defQ);
    EXPECT_EQ(Conversions::StringToQuaternion("0 0 0 0", defQ), (Quaternion{0, 0, 0, 0}));   // not normalised
    EXPECT_EQ(Conversions::StringToQuaternion("0.5 -0.5 2 3", defQ), (Quaternion{0.5f, -0.5f, 2, 3}));
    EXPECT_EQ(Conversions::StringToQuaternion("1 2 3 4 5", defQ), defQ);
}

TEST(Conversions, StringToIntTakesAWholeInt32OrGivesTheDefault) {
    struct Case { const char* text; int32_t want; };
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t-12\r\n", -12},
        {"+7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"12a", -99},
        {"2147483648", -99},
        {"-2147483649", -99},
        {"", -99},
        {" ", -99},
        {"-", -99},
        {"+-1", -99},
        {"- 1", -99},
        {"1 2", -99},
        {"1,000", -99},
        {"1.5", -99},
        {"0x10", -99},
        {"\xD9\xA3", -99},                 // ARABIC-INDIC DIGIT THREE
    };
    for (const auto& c : cases) EXPECT_EQ(Conversions::StringToInt(c.text, -99), c.want) << c.text;
}

TEST(Conversions, WritesSevenSignificantDigitsWithSingleSpaces) {
    EXPECT_EQ(Conversions::IntToString(-1234567), "-1234567");
    EXPECT_EQ(Conversions::Vector2ToString({0.5f, -2}), "0.5 -2");
    EXPECT_EQ(Conversions::Vector3ToString({12345678.f, 1e-5f, 0.0001f}), "1.234568E+07 1E-05 0.0001");
    EXPECT_EQ(Conversions::Vector3ToString({1.f / 3, 1234567.f, 100000.f}), "0.3333333 1234567 100000");
    EXPECT_EQ(Conversions::QuaternionToString({0, 1, -2.25f, 3}), "0 1 -2.25 3");
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Conversions::Vector3ToString({nan, inf, -inf}), "NaN Infinity -Infinity");
    // A value that is not finite does not read back: the default comes instead.
    EXPECT_EQ(Conversions::StringToVector3(Conversions::Vector3ToString({nan, 1, 2}), Vector3{4, 5, 6}), (Vector3{4, 5, 6}));
}

TEST(Conversions, TextsComeBackRoundedToSevenDigits) {
    const Vector3 values[] = {{1.f / 3, -2.f / 7, 123456.789f}, {1e-7f, 3.4e38f, -0.f}, {1e20f, 65504.f, 0.1f}};
    for (const auto& v : values) {
        const std::string text = Conversions::Vector3ToString(v);
        const Vector3 back = Conversions::StringToVector3(text, Vector3{-1, -1, -1});
        for (auto [a, b] : {std::pair{v.x, back.x}, {v.y, back.y}, {v.z, back.z}})
            EXPECT_LE(std::fabs(a - b), std::fabs(a) * 1e-6f) << text;
        EXPECT_EQ(Conversions::Vector3ToString(back), text);   // stable once rounded
    }
}

TEST(Conversions, NumbersIgnoreTheProcessLocale) {
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string written = Conversions::Vector2ToString({1.5f, 12345678.f});
    const Vector3 read = Conversions::StringToVector3("1.5 2", engine::Vector2{9, 9});
    const Vector3 comma = Conversions::StringToVector3("1,5 2", engine::Vector2{9, 9});
    const int32_t grouped = Conversions::StringToInt("1.000", -1);
    std::locale::global(previous);
    EXPECT_EQ(written, "1.5 1.234568E+07");
    EXPECT_EQ(read, (Vector3{1.5f, 2, 0}));
    EXPECT_EQ(comma, (Vector3{9, 9, 0}));
    EXPECT_EQ(grouped, -1);
}

TEST(FileOpenHelperFileData, CreateFromStringSplitsAtTheOneStar) {
    struct Case { const char* text; const char* path; const char* extension; };
    const Case cases[] = {
        {"*/photos/old.trip/IMG.JPG", "/photos/old.trip/IMG.JPG", "jpg"},
        {"png*/a/b", "/a/b", "png"},
        {"*/a/b.c/d", "/a/b.c/d", ""},      // a dot in a folder name is not an extension
        {"*/a/b.", "/a/b.", ""},
        {"*archive.tar.GZ", "archive.tar.GZ", "gz"},
        {"\xC3\x84PNG*/x", "/x", "\xC3\xA4png"},   // "ÄPNG" lower-cased beyond ASCII
        {"PnG*", "", "png"},
        {"/a/b.jpg", "", ""},               // no star
        {"a*b*c", "", ""},                  // two stars
        {"**", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const FileOpenHelperFileData d = FileOpenHelperFileData::CreateFromString(c.text);
        EXPECT_EQ(d.Path(), c.path) << c.text;
        EXPECT_EQ(d.OriginalExtension(), c.extension) << c.text;
    }
}

TEST(FileOpenHelperFileData, ConstructorKeepsThePathAndLowerCasesTheExtension) {
    const FileOpenHelperFileData d("/Photos/IMG.JPG", "JPG");
    EXPECT_EQ(d.Path(), "/Photos/IMG.JPG");
    EXPECT_EQ(d.OriginalExtension(), "jpg");
    // "İ" maps to a plain "i", whatever a Turkish locale would say; broken bytes become U+FFFD.
    EXPECT_EQ(FileOpenHelperFileData("p", "\xC4\xB0MG\xFF").OriginalExtension(), "img\xEF\xBF\xBD");
}
