// engine/text/Fonts.h
//
// The fonts that draw the texts of every offered language, from Debian's Noto packages:
// Noto Sans for Latin (with Vietnamese), Cyrillic and Greek; Noto Sans Thai for Thai; the
// Noto Sans CJK face of the current language for Han, kana and Hangul. Files are looked up
// at their Debian paths first and through fontconfig after; fonts are opened on first use
// and kept per (face, weight, pixel size) for the life of the engine.
#pragma once

#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Latin, Thai, JapaneseCJK, KoreanCJK, SimplifiedCJK, TraditionalCJK };
enum class FontWeight { Regular, Bold };

class Fonts {
public:
    // The language whose conventions text follows: the CJK face of "ja", "ko", "zhHans" and
    // "zhHant", and line breaking by that language's rules. Other codes use the defaults.
    static void SetLanguageHint(std::string_view code);
    static const std::string& LanguageHint();
    // The CJK face the hint asks for, or none (Latin) when the hint is not a CJK language.
    static FontFace HintedCjkFace();
    // The ICU locale name for line breaking under the hint ("th", "ja", "zh_Hant", ...).
    static std::string BreakLocale();
    // Counts changes of the hint, so that cached layouts know when to redo their work.
    static int Generation();

    struct Location {
        std::string path;   // empty when the face is not installed
        long index = 0;     // face index inside a collection file
    };
    static Location Locate(FontFace face, FontWeight weight);

    // The font, opened on first use; none when its file is missing (one error line per face).
    static TTF_Font* Get(FontFace face, FontWeight weight, int pixelSize);
};

} // namespace engine
