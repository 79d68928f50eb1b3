// tools/tablegen/Diagnostics.h
#pragma once

#include <string>
#include <vector>

namespace tablegen {

// One broken rule: the file, where in it ("id 23 (Password)", "text id Share", "table") and
// the rule.
struct Violation {
    std::string file;
    std::string where;
    std::string rule;
};

inline std::string Format(const Violation& v) { return v.file + ": " + v.where + ": " + v.rule; }

using Violations = std::vector<Violation>;

} // namespace tablegen
