// tools/soundgen/OggWriter.cpp
#include "Soundgen.h"

#include <sndfile.h>

#include <system_error>

namespace soundgen {

bool WriteOggVorbis(const std::filesystem::path& path, const Sound& sound, std::string& error) {
    SF_INFO info{};
    info.samplerate = sound.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    double quality = 0.6;                        // 0 smallest .. 1 best
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);

    const auto frames = static_cast<sf_count_t>(sound.samples.size());
    const sf_count_t written = sf_write_float(file, sound.samples.data(), frames);
    if (written != frames) error = path.string() + ": " + sf_strerror(file);
    if (sf_close(file) != 0 && error.empty()) error = path.string() + ": could not finish the file";
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

bool WriteGameSounds(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    return WriteOggVorbis(folder / "BackgroundMusic.ogg", RenderBackgroundMusic(), error) &&
           WriteOggVorbis(folder / "Flip.ogg", RenderFlip(), error);
}

} // namespace soundgen
