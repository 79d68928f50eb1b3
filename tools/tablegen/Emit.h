// tools/tablegen/Emit.h
#pragma once

#include <string>
#include <string_view>

namespace tablegen {

// A C++ string_view literal ("..."sv) holding exactly these bytes: printable ASCII as it is,
// quotes, backslashes and line breaks escaped, every other byte as a three-digit octal escape.
std::string CppLiteral(std::string_view bytes);
// Text safe inside a // comment (no line breaks, printable ASCII).
std::string CppComment(std::string_view text);

} // namespace tablegen
