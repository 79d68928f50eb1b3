#include "engine/resources/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void Read(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->size - r->position < count) png_error(png, "the data ends inside the image");
    std::memcpy(out, r->data + r->position, count);
    r->position += count;
}

void Fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// libpng reports errors with longjmp, so the frame that calls setjmp holds nothing with a
// destructor: what it allocates is freed by hand on both ways out.
SDL_Surface* Decode(const Reader& input, std::string& error) {
    Reader reader = input;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, Fail, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return nullptr;
    }
    SDL_Surface* volatile surface = nullptr;
    uint8_t* volatile indices = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (surface) SDL_FreeSurface(surface);
        std::free(indices);
        std::free(rows);
        return nullptr;
    }
    png_set_read_fn(png, &reader, Read);
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int colourType = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;

    surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) png_error(png, "out of memory");
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const size_t pitch = static_cast<size_t>(surface->pitch);

    if (colourType == PNG_COLOR_TYPE_PALETTE && depth == 8 && !interlaced) {
        uint32_t palette[256] = {};   // indices past the palette read as transparent black
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alpha, &alphas, nullptr);
        for (int i = 0; i < count && i < 256; ++i) {
            const uint32_t a = i < alphas ? alpha[i] : 255;
            palette[i] = (a << 24) | (uint32_t{colours[i].red} << 16) | (uint32_t{colours[i].green} << 8) | colours[i].blue;
        }
        // A row at a time through one row of indices, each row's colours written as it comes:
        // no buffer of the whole image's indices to fill and read again.
        indices = static_cast<uint8_t*>(std::malloc(w));
        if (!indices) png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < h; ++y) {
            png_read_row(png, indices, nullptr);
            auto* out = reinterpret_cast<uint32_t*>(pixels + y * pitch);
            for (png_uint_32 x = 0; x < w; ++x) out[x] = palette[indices[x]];
        }
    } else {
        png_set_expand(png);          // palette and low depths to 8 bits, tRNS to alpha
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);             // ARGB8888 is B, G, R, A in memory
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        rows = static_cast<png_bytep*>(std::malloc(h * sizeof(png_bytep)));
        if (!rows) png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + y * pitch;
        png_read_image(png, rows);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(indices);
    std::free(rows);
    return surface;
}

} // namespace

bool LooksLikePng(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

bool ReadPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // Signature, then the first chunk: length 13, type "IHDR", width and height big-endian.
    if (!LooksLikePng(bytes) || bytes.size() < 33) return false;
    auto be = [&](size_t at) {
        return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
    };
    if (be(8) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return false;
    const uint32_t w = be(16), h = be(20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

SDL_Surface* DecodePng(std::span<const uint8_t> bytes, std::string& error) {
    if (!LooksLikePng(bytes)) {
        error = "not a PNG file";
        return nullptr;
    }
    return Decode({bytes.data(), bytes.size(), 0}, error);
}

} // namespace engine
