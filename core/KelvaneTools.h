// core/KelvaneTools.h
//
// The framework's static toolbox: texts, links, lists, bytes, angles and scene objects, and
// the discovery of the product's feature description.
//   Texts ........ FormatChineseOrJapaneseText, RemovePrefix/Suffix, GetFileNameFromPath
//   Links ........ RequestRate, RequestSendEmail
//   Device ....... GetSafeArea, GetAndroidSdkLevel
//   Lists ........ In, ImplodeIntegerList, ExplodeIntegerList, Shuffle, ShuffleInterval, SubArray
//   Bytes ........ Crc32, Base64 (texts and files), ToBigEndian, ToIntFromBigEndian
//   Scene ........ ShuffleChildren, DeleteAllChildren
//   Features ..... CreateSpecificAppFeatures
// Positions and lengths of texts count UTF-16 code units.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/AppFeatures.h"
#include "engine/base/Color.h"
#include "engine/core/Object.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"

class KelvaneTools {
public:
    // Breaks the text after every charsPerLine code units; a closing mark that would begin
    // the next line ("。，”）》•」、") joins the line it closes.
    static std::string FormatChineseOrJapaneseText(std::string_view text, int charsPerLine);

    static void RequestRate();
    static void RequestSendEmail(std::string_view email, std::string_view subject, std::string_view body);
    static std::string EscapeURL(std::string_view url);   // URL escaping, a space as "%20"

    static engine::Rect GetSafeArea();
    static int GetAndroidSdkLevel();                      // -1 on failure

    template <typename T> static bool In(const T& val, std::initializer_list<T> values) {
        return std::find(values.begin(), values.end(), val) != values.end();
    }
    static std::string ImplodeIntegerList(std::string_view glue, const std::vector<int>& items);
    // All or nothing: any piece that is not a 32-bit integer gives an empty list.
    static std::vector<int> ExplodeIntegerList(char separator, std::string_view text);
    static float SignedAngle(engine::Vector2 from, engine::Vector2 to);

    // Shuffles the first maxSize entries (all with -1) into one single cycle.
    template <typename T> static void Shuffle(std::vector<T>& list, int maxSize = -1);
    // Shuffles first..last inclusive; nothing unless 0 <= first < last < size.
    template <typename T> static void ShuffleInterval(std::vector<T>& list, int first, int last);
    // The entries from index on, at most length of them; a range outside the data is clipped.
    template <typename T> static std::vector<T> SubArray(const std::vector<T>& data, int index, int length);

    static std::vector<uint8_t> Crc32(std::span<const uint8_t> bytes);   // most significant byte first
    static std::string ToBase64(std::string_view value);
    static std::string FromBase64(std::string_view value);               // empty on invalid input
    static std::string FileToBase64(std::string_view filePath);
    static bool SaveFileFromBase64String(std::string_view data, std::string_view filePath);
    static int32_t ToBigEndian(int32_t value);
    // The first four bytes, most significant first; fewer than four bytes give 0.
    static int32_t ToIntFromBigEndian(std::span<const uint8_t> value);

    static void ShuffleChildren(engine::Object* parent);
    static void DeleteAllChildren(engine::Object* parent, bool setInactiveBeforeDestroy);

    static std::string RemovePrefix(std::string_view text, std::string_view prefix);
    static std::string RemoveSuffix(std::string_view text, std::string_view suffix);
    static std::string RemovePrefixAndSuffix(std::string_view text, std::string_view prefix, std::string_view suffix);
    static std::string GetFileNameFromPath(std::string_view path);

    // A new instance of the product's feature description, or none when it registered none.
    static std::unique_ptr<Kelvane::AppFeatures> CreateSpecificAppFeatures();
};

template <typename T>
void KelvaneTools::Shuffle(std::vector<T>& list, int maxSize) {
    int n = maxSize == -1 ? static_cast<int>(list.size()) : std::min(maxSize, static_cast<int>(list.size()));
    while (n > 1) {
        --n;
        const int j = engine::Random::Range(0, n);
        std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(n)]);
    }
}

template <typename T>
void KelvaneTools::ShuffleInterval(std::vector<T>& list, int first, int last) {
    if (!(first >= 0 && first < last && last < static_cast<int>(list.size()))) return;
    for (int i = first; i <= last; ++i) {
        const int j = engine::Random::Range(first, last + 1);
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
    }
}

template <typename T>
std::vector<T> KelvaneTools::SubArray(const std::vector<T>& data, int index, int length) {
    const long long size = static_cast<long long>(data.size());
    const long long from = std::clamp<long long>(index, 0, size);
    const long long to = std::clamp<long long>(static_cast<long long>(index) + std::max(length, 0), from, size);
    return std::vector<T>(data.begin() + from, data.begin() + to);
}
