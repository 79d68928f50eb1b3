// A child process for tests that must kill a writer mid-way.
//   nocterra_test_helper write PATH N   writes keys k0..k(N-1) = i, printing each index after
//                                       its write has returned, then waits to be killed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/prefs/Prefs.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "write") {
        engine::PrefStore store(argv[2]);
        const int n = std::atoi(argv[3]);
        for (int i = 0; i < n; ++i) {
            store.SetInt("k" + std::to_string(i), i);
            store.SetString("s" + std::to_string(i), "value " + std::to_string(i));
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
        for (;;) pause();
    }
    std::fprintf(stderr, "usage: %s write PATH N\n", argv[0]);
    return 2;
}
