#include "core/AppFeatures.h"

#include <algorithm>

namespace Kelvane {

std::vector<AppFeaturesRegistry::Factory>& AppFeaturesRegistry::Entries() {
    static std::vector<Factory> entries;
    return entries;
}

std::vector<std::string> AppFeatures::GetCFBundleLocalizations() {
    std::vector<std::string> codes;
    for (KelvaneLanguage language : GetAvailableLanguages()) {
        std::string code = KelvaneLanguageCodes::GetPListLanguageCode(language);
        if (code.empty() || std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
        codes.push_back(std::move(code));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace Kelvane
