// A child process for tests that must kill a writer mid-way or read what a process prints.
//   nocterra_test_helper write PATH N   writes keys k0..k(N-1) = i, printing each index after
//                                       its write has returned, then waits to be killed.
//   nocterra_test_helper sound DIR      opens the audio output as a window start does (engine
//                                       data in DIR), prints "loopback" or "device", exits 0.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/backends/WindowBackend.h"
#include "engine/core/Engine.h"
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
    if (argc == 3 && std::string(argv[1]) == "sound") {
        engine::EngineConfig config;
        config.backend = std::make_shared<engine::WindowBackend>();
        config.dataDir = argv[2];
        engine::Engine::Create(config);
        std::printf("%s\n", engine::AudioDevice::IsLoopback() ? "loopback" : "device");
        engine::Engine::Shutdown();
        return 0;
    }
    std::fprintf(stderr, "usage: %s write PATH N | sound DIR\n", argv[0]);
    return 2;
}
