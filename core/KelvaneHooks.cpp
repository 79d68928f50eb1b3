#include "core/KelvaneHooks.h"

KelvaneHooks::Registered& KelvaneHooks::Register() {
    static Registered hooks;
    return hooks;
}

std::string KelvaneHooks::Text(std::string_view id) {
    const auto& hook = Register().text;
    return hook ? hook(id) : std::string();
}

std::string KelvaneHooks::Link(std::string_view text) {
    const auto& hook = Register().link;
    return hook ? hook(text) : std::string(text);
}

void KelvaneHooks::StartAudio() {
    if (const auto& hook = Register().startAudio) hook();
}

void KelvaneHooks::CreateSimulator() {
    if (const auto& hook = Register().createSimulator) hook();
}

bool KelvaneHooks::QueueVideoSimulations(const std::vector<KelvaneLanguage>& languages) {
    const auto& hook = Register().queueVideoSimulations;
    return hook && hook(languages);
}

KelvaneLanguage KelvaneHooks::ExtendedSystemLanguage() {
    const auto& hook = Register().extendedSystemLanguage;
    return hook ? hook() : KelvaneLanguage::Unknown;
}
