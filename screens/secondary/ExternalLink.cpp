#include "screens/secondary/ExternalLink.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"

namespace ExternalLink {

bool IsAllowed(std::string_view url) {
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return scheme == "https" || scheme == "http" || scheme == "mailto";
}

bool Open(std::string_view url) {
    if (!IsAllowed(url)) {
        engine::Log::Error("Not opening an address of an unsupported kind: " + std::string(url));
        return false;
    }
    engine::Application::OpenURL(url);
    return true;
}

} // namespace ExternalLink
