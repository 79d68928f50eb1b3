// tools/tablegen/Json.h
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "Diagnostics.h"

namespace tablegen {

// Reads a JSON file. A file that cannot be read, is not JSON, or repeats a key within one
// object adds a violation and gives false.
bool ReadJson(const std::string& path, nlohmann::json& out, Violations& violations);

} // namespace tablegen
