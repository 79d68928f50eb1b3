#include "Emit.h"

#include <cstdio>

namespace tablegen {

std::string CppLiteral(std::string_view bytes) {
    std::string out = "\"";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '?': out += "\\?"; break;   // no trigraph-like sequences in the output
        default:
            if (b >= 0x20 && b < 0x7F) {
                out += ch;
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\%03o", b);
                out += escape;
            }
        }
    }
    return out + "\"sv";
}

std::string CppComment(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        out += (b >= 0x20 && b < 0x7F && ch != '\\') ? ch : '_';
    }
    return out;
}

} // namespace tablegen
