// screens/secondary/HelpController.h
//
// The pager of the how-to guide: four pages, paged with their Next and Back buttons and the
// back key. With AllowBack off (the guide's first-time mode) the pages' back buttons are
// hidden and the guide can be left only by paging past its last page; with it on, paging
// back from the first page leaves too. Leaving marks the guide as done.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/UiBasics.h"

class HelpController : public engine::Component {
public:
    engine::Ref<engine::Object> overlayHelp1;
    engine::Ref<engine::Object> overlayHelp2;
    engine::Ref<engine::Object> overlayHelp3;
    engine::Ref<engine::Object> overlayHelp4;
    engine::Ref<engine::Image> imageHelpEasy;
    engine::Ref<engine::Image> imageHelpMedium;
    engine::Ref<engine::Image> imageHelpHard;
    std::vector<engine::Ref<engine::Object>> backButtons;
    bool AllowBack = true;

    // true: the back buttons follow AllowBack and the difficulty samples take their colours;
    // false: page 1 is hidden. Either way pages 2 to 4 are hidden.
    void ShowHowTo(bool show);
    void OnClickNext1();
    void OnClickNext2();
    void OnClickNext3();
    void OnClickNext4();
    void OnClickBack1();
    void OnClickBack2();
    void OnClickBack3();
    void OnClickBack4();
    // The back key's step: acts on the last page shown (page 1 only when AllowBack).
    void OnGenericBack();
    // Stores the guide as done and loads the scene the opener stored ("Start" when none).
    void OnFinish();
};
