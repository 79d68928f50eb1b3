// core/KelvaneHooks.h
//
// What the framework asks of the parts above it without naming them: the text lookup, the
// audio manager, the simulator and the plug-in each register their hooks from their own
// source file when the program starts. A hook that nobody registered gives the answer noted
// beside it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/KelvaneLanguage.h"

class KelvaneHooks {
public:
    // ---- what the framework calls ----
    // The text of an id in the current language ("").
    static std::string Text(std::string_view id);
    // The text shown as a link by labels that read rich text (the text itself).
    static std::string Link(std::string_view text);
    // Readies the audio manager of the first scene at the first start-up (nothing).
    static void StartAudio();
    // Puts the store-capture simulator's object into the first scene, unless it has one
    // (nothing).
    static void CreateSimulator();
    // Queues one video run per language on the simulator; false when there is no simulator
    // (false).
    static bool QueueVideoSimulations(const std::vector<KelvaneLanguage>& languages);
    // The device language the engine cannot name, as the plug-in tells it (Unknown).
    static KelvaneLanguage ExtendedSystemLanguage();

    // ---- what the parts register ----
    struct Registered {
        std::function<std::string(std::string_view id)> text;
        std::function<std::string(std::string_view text)> link;
        std::function<void()> startAudio;
        std::function<void()> createSimulator;
        std::function<bool(const std::vector<KelvaneLanguage>& languages)> queueVideoSimulations;
        std::function<KelvaneLanguage()> extendedSystemLanguage;
    };
    static Registered& Register();
};
