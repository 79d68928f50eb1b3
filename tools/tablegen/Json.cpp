#include "Json.h"

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace tablegen {

bool ReadJson(const std::string& path, nlohmann::json& out, Violations& violations) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        violations.push_back({path, "file", "cannot be read"});
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    // Objects being read, innermost last, with the keys seen so far; entries of the top-level
    // container are counted so that a repeated key can be placed.
    std::vector<std::set<std::string>> objects;
    long entry = -1;
    bool repeated = false;
    auto callback = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (event == E::object_start) {
            objects.emplace_back();
            if (depth == 1) ++entry;
        } else if (event == E::object_end) {
            if (!objects.empty()) objects.pop_back();
        } else if (event == E::key && !objects.empty()) {
            const std::string key = parsed.get<std::string>();
            if (!objects.back().insert(key).second) {
                const std::string where = depth <= 1 ? "table" : "entry " + std::to_string(entry);
                violations.push_back({path, where, "repeats the key \"" + key + "\""});
                repeated = true;
            }
        }
        return true;
    };
    try {
        out = nlohmann::json::parse(text, callback);
    } catch (const nlohmann::json::exception& e) {
        violations.push_back({path, "file", std::string("is not valid JSON: ") + e.what()});
        return false;
    }
    return !repeated;
}

} // namespace tablegen
