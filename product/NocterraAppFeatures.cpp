#include "product/NocterraAppFeatures.h"

KELVANE_REGISTER_APP_FEATURES(NocterraAppFeatures);

std::vector<KelvaneLanguage> NocterraAppFeatures::GetAvailableLanguages() {
    using L = KelvaneLanguage;
    return {L::English, L::Spanish, L::Portuguese, L::Italian, L::Polish, L::French, L::Czech,
            L::German, L::Romanian, L::Serbian, L::Dutch, L::Turkish, L::Thai, L::Russian,
            L::Hungarian, L::Ukrainian, L::SimplifiedChinese, L::TraditionalChinese, L::Slovak,
            L::Bulgarian, L::Norwegian, L::Japanese, L::Croatian, L::Greek, L::Indonesian,
            L::Vietnamese, L::Korean};
}
