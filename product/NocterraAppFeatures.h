// product/NocterraAppFeatures.h
#pragma once

#include "core/AppFeatures.h"

// What the product tells the framework about itself: the 27 offered languages, in order.
class NocterraAppFeatures : public Kelvane::AppFeatures {
public:
    std::vector<KelvaneLanguage> GetAvailableLanguages() override;
    std::string GetNSPhotoLibraryAddUsageDescription() override {
        return "The application needs permission to write photos.";
    }
};
