// Feeds any text to the colour field reader as the value of a matched field, and any four
// floats to the colour writer and back; checks that nothing escapes and that every colour
// read is either transparent black or three whole bytes over 255 with alpha 1.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "widgets/KelvaneDataImporterExporter.h"

namespace {

class Record : public KelvaneDataImporterExporter {
public:
    using KelvaneDataImporterExporter::KeyValueToString;
    using KelvaneDataImporterExporter::ReadNextFieldFromData;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

bool IsByteChannel(float c) {
    const float b = c * 255.f;
    return b >= 0.f && b <= 255.f && std::fabs(b - std::nearbyint(b)) < 1e-3f;
}

bool IsReadColour(const engine::Color& c) {
    return c == engine::Color{0, 0, 0, 0} ||
           (c.a == 1.f && IsByteChannel(c.r) && IsByteChannel(c.g) && IsByteChannel(c.b));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const Record r;
    const engine::Color fallback{0.25f, 0.25f, 0.25f, 0.25f};

    const std::string line = "c:" + std::string(reinterpret_cast<const char*>(bytes), size);
    size_t cursor = 0;
    engine::Color colour;
    if (r.ReadNextFieldFromData(line, "c", cursor, colour, fallback))
        Check(IsReadColour(colour));
    else
        Check(colour == fallback);

    if (size >= 4 * sizeof(float)) {
        float channels[4];
        std::memcpy(channels, bytes, sizeof channels);
        const std::string written = r.KeyValueToString("c", engine::Color{channels[0], channels[1], channels[2], channels[3]});
        Check(written.size() == 10);
        size_t again = 0;
        engine::Color back;
        Check(r.ReadNextFieldFromData(written, "c", again, back, fallback) && IsReadColour(back) && back.a == 1.f);
    }
    return 0;
}
