// tools/soundgen/main.cpp
// soundgen OUTDIR: writes OUTDIR/BackgroundMusic.ogg and OUTDIR/Flip.ogg.
#include "Soundgen.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    std::string error;
    if (!soundgen::WriteGameSounds(argv[1], error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
