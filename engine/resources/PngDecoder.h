// engine/resources/PngDecoder.h
//
// PNG decoding straight into the renderer's 32-bit ARGB, through libpng. The game's pictures are
// stored with a palette (and alpha in the palette); those are read as indices and expanded
// through the palette in one pass, several times faster than decoding to RGBA and converting.
// Every other kind of PNG goes through libpng's own transforms.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// True when the bytes start with the PNG signature.
bool LooksLikePng(std::span<const uint8_t> bytes);

// The width and height of the header, without decoding; false unless the bytes start with a
// PNG signature and a well-formed header of a size DecodePng accepts.
bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height);

// A new ARGB8888 surface with straight alpha; none, with the reason in `error`, when the bytes
// are not a whole, valid PNG (or describe one wider or higher than 16384 pixels).
SDL_Surface* DecodePng(std::span<const uint8_t> bytes, std::string& error);

} // namespace engine
