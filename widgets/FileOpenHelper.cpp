#include "widgets/FileOpenHelper.h"

#include "engine/text/Utf16.h"

FileOpenHelperFileData::FileOpenHelperFileData(std::string_view path, std::string_view originalExtension)
    : path_(path), originalExtension_(engine::ToLowerSimple(originalExtension)) {}

FileOpenHelperFileData FileOpenHelperFileData::CreateFromString(std::string_view text) {
    const size_t star = text.find('*');
    if (star == std::string_view::npos || text.find('*', star + 1) != std::string_view::npos) return {"", ""};
    const std::string_view extension = text.substr(0, star);
    const std::string_view path = text.substr(star + 1);
    if (extension.empty()) return {path, GetExtension(path)};
    return {path, extension};
}

std::string FileOpenHelperFileData::GetExtension(std::string_view path) {
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}
