// screens/secondary/InterfaceFeedback.h
//
// The feedback screen, scene "Feedback": rate the app or write to the maker. Either switches
// the feedback prompt off for good; going back leaves it on. Every way out goes through the
// app object's feedback-back hook.
#pragma once

#include "core/InterfaceScene.h"
#include "engine/ui/UiBasics.h"

class InterfaceFeedback : public InterfaceScene {
public:
    engine::Ref<engine::Image> imageFeedback;

    // Shows the app object's feedback picture.
    void Initialize();
    void OnClickBack();
    // Switches the prompt off ("no" stored at once), then leaves.
    void RemoveFeedbackHeart();
    // Leaves, then opens the app's store page.
    void OnRate();
    // Leaves, then opens a mail to the maker with the feedback subject and an empty body.
    void OnContact();

protected:
    void Start() override;
    void Update() override;
};
