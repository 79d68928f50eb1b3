// tools/soundgen/Soundgen.h
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The game's two sounds, synthesised from a fixed seed with no inputs, and the writer that stores
// them as mono OGG Vorbis through libsndfile. Rendering the same sound twice gives the same samples.
namespace soundgen {

struct Sound {
    int sampleRate = 0;
    std::vector<float> samples;                  // mono, -1..1

    double Seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// The music behind an open story card: twelve bars of 4/4 at 80 bpm (36 s) in D minor, 22.05 kHz:
// a pad that changes chord every three bars, a sparse music-box line and a small room. The buffer
// is one period of a loop: its last sample runs on into its first as any two neighbours do.
// Peak -6 dBFS.
Sound RenderBackgroundMusic();

// A card flip of 140 ms at 44.1 kHz: a band-passed noise burst over a soft low thump and a tiny
// click, faded to silence at its end so that a raised pitch leaves no tail. Peak -3 dBFS.
Sound RenderFlip();

// Writes the sound as mono OGG Vorbis. False, with the reason in `error`, when libsndfile cannot
// open or write the file (a missing folder, say); a partly written file is then removed.
bool WriteOggVorbis(const std::filesystem::path& path, const Sound& sound, std::string& error);

// Renders both sounds into `folder` (created when missing) as BackgroundMusic.ogg and Flip.ogg.
bool WriteGameSounds(const std::filesystem::path& folder, std::string& error);

} // namespace soundgen
