// tests/support/ChildProcess.h
#pragma once

#include <sys/resource.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ChildLimits {
    std::optional<std::chrono::milliseconds> time{};   // killed with SIGKILL once it runs this long
    rlim_t fileSize = RLIM_INFINITY;                    // its writes fail past this many bytes of a file
};

struct ChildOutput {
    int status = -1;   // the exit status; -1 when it ended by a signal, ran out of time or never started
    bool timedOut = false;
    std::string out, errors;   // what it printed on standard output and standard error
};

// Runs `program` with `args` (argv[0] is the program) and `env` as its whole environment, and
// collects both of its outputs until it ends.
ChildOutput RunChild(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env, const ChildLimits& limits = {});

// This process's environment less the variables in `without` and those `with` gives
// ("NAME=value"), followed by `with`.
std::vector<std::string> CurrentEnvironment(std::initializer_list<std::string_view> without,
                                            std::initializer_list<std::string> with = {});
