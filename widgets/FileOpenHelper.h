// widgets/FileOpenHelper.h
//
// The record of a file that the user opened: its path and its original extension, made
// from a text "extension*path" ("jpg*/photos/IMG.JPG", or "*/photos/IMG.JPG" to take the
// extension from the path).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"

class FileOpenHelperFileData {
public:
    // The path is kept as given; the extension is lower-cased (invariant Unicode rules).
    FileOpenHelperFileData(std::string_view path, std::string_view originalExtension);

    // Exactly one "*" splits extension and path; any other text gives an empty path and
    // an empty extension. A record comes back in every case.
    static FileOpenHelperFileData CreateFromString(std::string_view text);

    const std::string& Path() const { return path_; }
    const std::string& OriginalExtension() const { return originalExtension_; }

private:
    // The text after the last "." of the last "/" segment; empty when that segment has none.
    static std::string GetExtension(std::string_view path);

    std::string path_;
    std::string originalExtension_;
};

// A component that products place where files are opened; it holds no state of its own.
class FileOpenHelper : public engine::Component {};
