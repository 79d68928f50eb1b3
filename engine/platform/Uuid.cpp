#include "engine/platform/Uuid.h"

#include <uuid/uuid.h>

namespace engine {

std::string Uuid::NewV4Hex() {
    uuid_t bytes;
    uuid_generate_random(bytes);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

} // namespace engine
