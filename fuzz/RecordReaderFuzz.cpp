// Reads any text as a key-value record, field by field, with every typed reader; checks
// that the cursor only moves forward, that lines hold no line break, and that every text
// field that is read also writes and reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "widgets/Conversions.h"
#include "widgets/KelvaneDataImporterExporter.h"

namespace {

class Record : public KelvaneDataImporterExporter {
public:
    using KelvaneDataImporterExporter::KeyValueToString;
    using KelvaneDataImporterExporter::ReadNextFieldFromData;
    using KelvaneDataImporterExporter::ReadNextLineFromData;
    using KelvaneDataImporterExporter::ReadNextPairFromData;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view data(reinterpret_cast<const char*>(bytes), size);
    const Record r;
    size_t cursor = 0;
    for (unsigned field = 0; cursor < data.size(); ++field) {
        // Learn the next key, so that the typed read below matches as often as it misses.
        size_t peek = cursor;
        std::string key, value;
        const bool pair = r.ReadNextPairFromData(data, peek, key, value);
        const std::string askFor = field % 2 ? key : key + "~";

        const size_t before = cursor;
        switch (field % 4) {
        case 0: {
            std::string text;
            const bool read = r.ReadNextFieldFromData(data, askFor, cursor, text, "default");
            Check(read == (pair && askFor == key));
            Check(read ? text == value : text == "default");
            if (read) {
                const std::string written = r.KeyValueToString(key, text);
                if (!written.empty()) {
                    size_t again = 0;
                    std::string back;
                    Check(r.ReadNextFieldFromData(written, key, again, back, "x") && back == text);
                }
            }
            break;
        }
        case 1: {
            int32_t number = 0;
            if (r.ReadNextFieldFromData(data, askFor, cursor, number, -1))
                Check(Conversions::StringToInt(Conversions::IntToString(number), -1) == number);
            break;
        }
        case 2: {
            bool flag = false;
            const bool read = r.ReadNextFieldFromData(data, askFor, cursor, flag, false);
            Check(flag == (read && value == "true"));
            break;
        }
        default: {
            engine::Color colour;
            const engine::Color fallback{0.25f, 0.25f, 0.25f, 0.25f};
            if (r.ReadNextFieldFromData(data, askFor, cursor, colour, fallback))
                Check(colour.a == 1.f || colour == engine::Color{0, 0, 0, 0});
            else
                Check(colour == fallback);
            break;
        }
        }
        Check(cursor == peek && cursor > before && cursor <= data.size() + 1);
    }

    // The line reader alone: no line breaks in what it returns, and the end is sticky.
    cursor = 0;
    while (cursor < data.size()) {
        const std::string line = r.ReadNextLineFromData(data, cursor);
        Check(line.find('\n') == std::string::npos);
    }
    const size_t end = cursor;
    Check(r.ReadNextLineFromData(data, cursor).empty() && cursor == end);
    return 0;
}
