// engine/platform/Uuid.h
//
// Random identifiers from libuuid (its random generator reads the system's entropy source, so
// they do not follow the engine's seed).
#pragma once

#include <string>

namespace engine {

class Uuid {
public:
    // A new random (version 4) UUID as 32 lower-case hexadecimal digits, without hyphens.
    static std::string NewV4Hex();
};

} // namespace engine
