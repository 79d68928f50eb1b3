// widgets/KelvaneDataImporterExporter.h
//
// The key-value text record that products use to export and import their data, and small
// readers of binary streams. A base class: its operations are for subclasses.
//
// A record is lines joined by line feeds, one field a line: the key, ":", the value. A line
// splits at its first colon, so a value may hold colons and a key may not. Nothing is
// escaped, and white space at either end of a line is dropped when it is read (so a value's
// trailing white space does not come back). Fields are positional: a reader asks for them
// in the order they were written, and each read consumes exactly one line whether or not it
// holds the key asked for, so a missing field makes it and every later field fall back to
// their defaults.
//
//   text     the text itself                 read back unchanged
//   integer  decimal, "-" for negatives      white space around it and a sign allowed
//   colour   RRGGBBAA, upper-case            RRGGBB / 255, alpha 1; under six characters
//                                            transparent black
//   boolean  "true" or "false"               true exactly for "true"
//   file     Base64 of the bytes             (not read back here)
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"

class KelvaneDataImporterExporter {
public:
    static constexpr std::string_view DATA_LINE_SEPARATOR = "\n";
    static constexpr char DATA_LINE_SEPARATOR_CHAR = '\n';
    static constexpr std::string_view BOOL_VALUE_TRUE = "true";
    static constexpr std::string_view BOOL_VALUE_FALSE = "false";
    // A key offered to subclasses; this class writes and reads nothing under it.
    static constexpr std::string_view APP_KEY_ID = "app";
    // The binary readers refuse larger byte counts (an empty array, an error line).
    static constexpr int32_t MAX_BINARY_READ_BYTES = 64 * 1024 * 1024;

    virtual ~KelvaneDataImporterExporter() = default;

protected:
    // Writers. None adds a line feed but CreatePair: a subclass joins the fields of a
    // record with DATA_LINE_SEPARATOR. A key holding ":", or a key or value holding a line
    // feed or a carriage return, would be read back as other fields: such a field is
    // refused, with an empty text back and an error line in the log.
    std::string CreatePair(std::string_view key, std::string_view value) const;   // "key:value\n"
    std::string KeyValueToString(std::string_view name, std::string_view text) const;
    std::string KeyValueToString(std::string_view name, const char* text) const;  // null: nothing after ":"
    std::string KeyValueToString(std::string_view name, int32_t value) const;
    // Each channel clamped to 0..1 (not a number as 0), times 255, rounded half to even.
    std::string KeyValueToString(std::string_view name, engine::Color colour) const;
    std::string KeyValueToString(std::string_view name, bool value) const;
    // The value is empty when the file cannot be read; the field is still written.
    std::string KeyValueToStringFile(std::string_view name, std::string_view filePath) const;

    // Readers. The cursor is the caller's byte offset into the record text, 0 at its start.
    // At or beyond the end: an empty line and the cursor unchanged. Otherwise the text up
    // to the next line feed with white space trimmed from both ends, and the cursor after
    // the line feed (one past the end for a last line without one).
    std::string ReadNextLineFromData(std::string_view data, size_t& cursor) const;
    // Splits at the first colon, nothing trimmed; without a colon false and both empty.
    bool ReadPairFromString(std::string_view line, std::string& key, std::string& value) const;
    bool ReadNextPairFromData(std::string_view data, size_t& cursor, std::string& key, std::string& value) const;
    // True when the next line is a pair under exactly expectedKey (case-sensitive). The value
    // is set in any case: the line's value, or empty for a line without a colon.
    bool ReadNextValueFromData(std::string_view data, std::string_view expectedKey, size_t& cursor,
                               std::string& value) const;
    // The typed fields: true and the value on a match, else false and the default.
    bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& cursor,
                               std::string& value, std::string_view defaultValue) const;
    bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& cursor, bool& value,
                               bool defaultValue) const;
    // A matched value of six or more characters whose first six are not three hexadecimal
    // pairs is a parse error: an error line in the log, the default and false.
    bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& cursor,
                               engine::Color& value, engine::Color defaultValue) const;
    // A value that is not a 32-bit integer gives the default and false.
    bool ReadNextFieldFromData(std::string_view data, std::string_view expectedKey, size_t& cursor,
                               int32_t& value, int32_t defaultValue) const;

    // Binary helpers. A read asks the stream once for numBytes bytes at its position into
    // numBytes zero bytes; bytes the stream does not deliver stay 0. A count of 0 or less
    // gives an empty array.
    std::string HexStringFromBytes(std::span<const uint8_t> bytes) const;   // lower-case, no separators
    std::vector<uint8_t> ReadBytesFromBinary(std::istream& reader, int32_t numBytes) const;
    // The bytes as UTF-8; a zero byte is U+0000, bytes that are not UTF-8 become U+FFFD.
    std::string ReadStringFromBinary(std::istream& reader, int32_t numBytes) const;
    int32_t ReadIntBigEndianFromBinary(std::istream& reader) const;   // most significant byte first
};
