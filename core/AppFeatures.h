// core/AppFeatures.h
//
// The product describes itself to the framework through one subclass of AppFeatures,
// registered with KELVANE_REGISTER_APP_FEATURES; the framework never names it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/KelvaneLanguage.h"

namespace Kelvane {

class AppFeatures {
public:
    virtual ~AppFeatures() = default;
    virtual std::vector<KelvaneLanguage> GetAvailableLanguages() = 0;
    virtual std::string GetNSPhotoLibraryAddUsageDescription() { return ""; }
    virtual std::string GetNSPhotoLibraryUsageDescription() { return ""; }
    virtual bool DoesLSSupportsOpeningDocumentsInPlace() { return false; }
    virtual bool HasCFBundleDocumentTypes(std::string& typeName, std::vector<std::string>& contentTypes) {
        (void)typeName, (void)contentTypes;
        return false;
    }
    virtual bool HasUTExportedTypeDeclarations(std::string& typeDescription, std::string& typeIdentifier,
                                               std::vector<std::string>& extensions) {
        (void)typeDescription, (void)typeIdentifier, (void)extensions;
        return false;
    }
    // The property-list codes of the offered languages: no empty code, no duplicate, sorted.
    std::vector<std::string> GetCFBundleLocalizations();
};

// The classes derived from AppFeatures, in the order they registered (declaration order of
// the program). Registration stands in for enumerating a module's classes.
class AppFeaturesRegistry {
public:
    using Factory = std::function<std::unique_ptr<AppFeatures>()>;
    static std::vector<Factory>& Entries();
    template <typename T> struct Registrar {
        Registrar() { Entries().push_back([] { return std::unique_ptr<AppFeatures>(new T()); }); }
    };
};

} // namespace Kelvane

#define KELVANE_REGISTER_APP_FEATURES(Class) \
    static const ::Kelvane::AppFeaturesRegistry::Registrar<Class> kelvaneAppFeaturesRegistrar_##Class
