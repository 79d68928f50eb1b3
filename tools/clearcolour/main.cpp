// tools/clearcolour/main.cpp
// clearcolour FILE.png: rewrites, in place, the colour of the fully clear entries of a palette
// PNG as the colour of the pixels that border clear ones (their mean, weighted by alpha).
//
// The quantiser gives every clear pixel one arbitrary colour (a dull green). A clear pixel
// shows nothing by itself, but a picture drawn at another size is filtered on straight colours,
// so that colour blends into the anti-aliased edge beside it as a dark or tinted fringe. With
// the edges' own colour it blends into them unseen: exactly for a picture of one colour (the
// white icons that take their colour in code), as near as one colour can for the others.
// Only the PLTE chunk changes; every other byte of the file stays as it was.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;                 // one byte a pixel, row after row
    std::vector<std::array<uint8_t, 3>> colours;  // the palette
    std::vector<uint8_t> alphas;                  // one a palette entry (255 past the tRNS chunk)
    std::vector<png_bytep> rows;                  // where each row of indices goes, while decoding
};

struct Reader {
    const std::vector<uint8_t>* bytes;
    size_t position;
};

void Read(png_structp png, png_bytep out, png_size_t count) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(png));
    if (r->bytes->size() - r->position < count) png_error(png, "the file ends inside the image");
    std::memcpy(out, r->bytes->data() + r->position, count);
    r->position += count;
}

void Fail(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void Warn(png_structp, png_const_charp) {}

// Decodes a non-interlaced palette PNG of up to 8 bits a pixel. libpng reports errors with
// longjmp, so the frame that calls setjmp holds nothing with a destructor: the vectors are the
// caller's, in `image`.
bool Decode(const std::vector<uint8_t>& bytes, Image& image, std::string& error) {
    Reader reader{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, Fail, Warn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, Read);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_error(png, "not a non-interlaced palette PNG");
    png_set_packing(png);   // 1, 2 and 4-bit indices to one byte each
    png_read_update_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    for (int i = 0; i < count; ++i) {
        image.colours.push_back({colours[i].red, colours[i].green, colours[i].blue});
        image.alphas.push_back(i < alphaCount ? alphas[i] : 255);
    }
    image.indices.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
    image.rows.resize(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        image.rows[static_cast<size_t>(y)] = image.indices.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width);
    png_read_image(png, image.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    const size_t entries = image.colours.size();
    if (std::any_of(image.indices.begin(), image.indices.end(), [&](uint8_t i) { return i >= entries; })) {
        error = "a pixel names an entry past the palette";
        return false;
    }
    return true;
}

uint32_t Be32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

void PutBe32(uint8_t* p, uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (24 - 8 * k));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: clearcolour FILE.png\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    Image image;
    std::string error = "cannot be read";
    if (bytes.empty() || !Decode(bytes, image, error)) {
        std::fprintf(stderr, "clearcolour: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }

    // The pixels that a clear pixel touches (the eight around it), each counted once, weighted
    // by its alpha: a faint edge pixel shows its colour faintly.
    const auto clear = [&](int x, int y) { return image.alphas[image.indices[static_cast<size_t>(y) * image.width + x]] == 0; };
    double sum[3] = {0, 0, 0}, weight = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (clear(x, y)) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    touches = nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && clear(nx, ny);
                }
            if (!touches) continue;
            const uint8_t index = image.indices[static_cast<size_t>(y) * image.width + x];
            const double a = image.alphas[index];
            for (int k = 0; k < 3; ++k) sum[k] += a * image.colours[index][static_cast<size_t>(k)];
            weight += a;
        }
    if (weight == 0) return 0;   // nothing clear, or nothing but clear: no edge to match
    uint8_t colour[3];
    for (int k = 0; k < 3; ++k) colour[k] = static_cast<uint8_t>(std::lround(sum[k] / weight));

    // The PLTE chunk: length, type, data (three bytes an entry), CRC over type and data.
    size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = Be32(&bytes[at]);
        if (length > bytes.size() - at - 12) break;
        if (std::memcmp(&bytes[at + 4], "PLTE", 4) == 0) {
            uint8_t* data = &bytes[at + 8];
            for (size_t i = 0; i < image.alphas.size() && 3 * i + 2 < length; ++i)
                if (image.alphas[i] == 0) std::memcpy(data + 3 * i, colour, 3);
            const uLong crc = crc32(crc32(0, nullptr, 0), &bytes[at + 4], length + 4);
            PutBe32(&bytes[at + 8 + length], static_cast<uint32_t>(crc));
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "clearcolour: %s: cannot be written\n", path.c_str());
                return 1;
            }
            return 0;
        }
        at += 12 + length;
    }
    std::fprintf(stderr, "clearcolour: %s: no palette chunk\n", path.c_str());
    return 1;
}
