#include "widgets/KelvaneDataImporterExporter.h"

#include <cmath>

#include "core/KelvaneColorTools.h"
#include "core/KelvaneTools.h"
#include "engine/base/Log.h"
#include "engine/text/Utf16.h"
#include "widgets/Conversions.h"

namespace {

bool BreaksLine(std::string_view text) { return text.find_first_of("\n\r") != std::string_view::npos; }

// Whether "name:value" reads back as the one field it was written as; logs a refusal.
bool CanWrite(std::string_view name, std::string_view value) {
    if (name.find(':') == std::string_view::npos && !BreaksLine(name) && !BreaksLine(value)) return true;
    engine::Log::Error("KelvaneDataImporterExporter: refused a field whose key holds ':' or a line break, "
                       "or whose value holds a line break");
    return false;
}

std::string Field(std::string_view name, std::string_view value) {
    if (!CanWrite(name, value)) return "";
    std::string out;
    out.reserve(name.size() + 1 + value.size());
    out.append(name).append(":").append(value);
    return out;
}

// Clamped to 0..1 (not a number as 0), times 255, rounded to the nearest byte, a half to
// the even neighbour.
uint8_t ChannelToByte(float channel) {
    const float c = std::isnan(channel) ? 0.f : std::fmin(std::fmax(channel, 0.f), 1.f);
    return static_cast<uint8_t>(std::nearbyint(c * 255.f));
}

} // namespace

std::string KelvaneDataImporterExporter::CreatePair(std::string_view key, std::string_view value) const {
    std::string field = Field(key, value);
    if (!field.empty()) field += DATA_LINE_SEPARATOR;
    return field;
}

std::string KelvaneDataImporterExporter::KeyValueToString(std::string_view name, std::string_view text) const {
    return Field(name, text);
}

std::string KelvaneDataImporterExporter::KeyValueToString(std::string_view name, const char* text) const {
    return Field(name, text ? std::string_view(text) : std::string_view());
}

std::string KelvaneDataImporterExporter::KeyValueToString(std::string_view name, int32_t value) const {
    return Field(name, Conversions::IntToString(value));
}

std::string KelvaneDataImporterExporter::KeyValueToString(std::string_view name, engine::Color colour) const {
    const engine::Color32 bytes{ChannelToByte(colour.r), ChannelToByte(colour.g), ChannelToByte(colour.b),
                                ChannelToByte(colour.a)};
    return Field(name, KelvaneColorTools::Color32ToString(bytes));
}

std::string KelvaneDataImporterExporter::KeyValueToString(std::string_view name, bool value) const {
    return Field(name, value ? BOOL_VALUE_TRUE : BOOL_VALUE_FALSE);
}

std::string KelvaneDataImporterExporter::KeyValueToStringFile(std::string_view name, std::string_view filePath) const {
    if (!CanWrite(name, "")) return "";
    return Field(name, KelvaneTools::FileToBase64(filePath));
}

std::string KelvaneDataImporterExporter::ReadNextLineFromData(std::string_view data, size_t& cursor) const {
    if (cursor >= data.size()) return "";
    size_t end = data.find(DATA_LINE_SEPARATOR_CHAR, cursor);
    if (end == std::string_view::npos) end = data.size();
    const std::string_view line = data.substr(cursor, end - cursor);
    cursor = end + 1;
    return std::string(engine::TrimWhiteSpace(line));
}

bool KelvaneDataImporterExporter::ReadPairFromString(std::string_view line, std::string& key, std::string& value) const {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        key.clear();
        value.clear();
        return false;
    }
    key.assign(line.substr(0, colon));
    value.assign(line.substr(colon + 1));
    return true;
}

bool KelvaneDataImporterExporter::ReadNextPairFromData(std::string_view data, size_t& cursor, std::string& key,
                                                       std::string& value) const {
    return ReadPairFromString(ReadNextLineFromData(data, cursor), key, value);
}

bool KelvaneDataImporterExporter::ReadNextValueFromData(std::string_view data, std::string_view expectedKey,
                                                        size_t& cursor, std::string& value) const {
    std::string key;
    return ReadNextPairFromData(data, cursor, key, value) && key == expectedKey;
}

bool KelvaneDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                        size_t& cursor, std::string& value,
                                                        std::string_view defaultValue) const {
    std::string read;
    if (ReadNextValueFromData(data, expectedKey, cursor, read)) {
        value = std::move(read);
        return true;
    }
    value.assign(defaultValue);
    return false;
}

bool KelvaneDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                        size_t& cursor, bool& value, bool defaultValue) const {
    std::string read;
    if (ReadNextValueFromData(data, expectedKey, cursor, read)) {
        value = read == BOOL_VALUE_TRUE;
        return true;
    }
    value = defaultValue;
    return false;
}

bool KelvaneDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                        size_t& cursor, engine::Color& value,
                                                        engine::Color defaultValue) const {
    std::string read;
    if (!ReadNextValueFromData(data, expectedKey, cursor, read)) {
        value = defaultValue;
        return false;
    }
    // "Six characters" counts UTF-16 code units, as the colour texts are measured elsewhere.
    if (engine::Utf16Length(read) < 6) {
        value = engine::Color{0, 0, 0, 0};
        return true;
    }
    if (const auto colour = KelvaneColorTools::TryStringToColor(read)) {
        value = *colour;
        return true;
    }
    engine::Log::Error("KelvaneDataImporterExporter: the value of \"" + std::string(expectedKey) +
                       "\" is not a colour (three hexadecimal pairs expected)");
    value = defaultValue;
    return false;
}

bool KelvaneDataImporterExporter::ReadNextFieldFromData(std::string_view data, std::string_view expectedKey,
                                                        size_t& cursor, int32_t& value, int32_t defaultValue) const {
    std::string read;
    int32_t parsed = 0;
    if (ReadNextValueFromData(data, expectedKey, cursor, read) && Conversions::TryParseInt(read, parsed)) {
        value = parsed;
        return true;
    }
    value = defaultValue;
    return false;
}

std::string KelvaneDataImporterExporter::HexStringFromBytes(std::span<const uint8_t> bytes) const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

std::vector<uint8_t> KelvaneDataImporterExporter::ReadBytesFromBinary(std::istream& reader, int32_t numBytes) const {
    if (numBytes <= 0) return {};
    if (numBytes > MAX_BINARY_READ_BYTES) {
        engine::Log::Error("KelvaneDataImporterExporter: refused to read " + std::to_string(numBytes) +
                           " bytes (at most " + std::to_string(MAX_BINARY_READ_BYTES) + ")");
        return {};
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(numBytes), 0);
    reader.read(reinterpret_cast<char*>(bytes.data()), numBytes);
    return bytes;
}

std::string KelvaneDataImporterExporter::ReadStringFromBinary(std::istream& reader, int32_t numBytes) const {
    const std::vector<uint8_t> bytes = ReadBytesFromBinary(reader, numBytes);
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return engine::ToUtf8(engine::ToUtf16(raw));
}

int32_t KelvaneDataImporterExporter::ReadIntBigEndianFromBinary(std::istream& reader) const {
    const std::vector<uint8_t> bytes = ReadBytesFromBinary(reader, 4);
    return KelvaneTools::ToIntFromBigEndian(bytes);
}
