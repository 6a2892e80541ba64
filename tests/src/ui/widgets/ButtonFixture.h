#pragma once

#include "../UiRecorders.h"
#include "../UiResourceFixture.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/SoundSystemUtils.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"

#include <string>
#include <vector>

namespace uitest
{

constexpr int PressSound = 3;
constexpr int ReleaseSound = 4;

class RecordingDelegate : public UI::ButtonDelegate
{
public:
    void ButtonPressed(int viewId) override { calls.push_back("pressed " + std::to_string(viewId)); }
    void ButtonAboutToBePressed(int viewId) override { calls.push_back("about " + std::to_string(viewId)); }

    std::vector<std::string> calls;
};

// Buttons in a scene with an audio system, over a sheet of a 60 x 40 image "Btn" pivoted at its centre
// and an 80 x 50 background "Bg".
class ButtonFixture : public UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateSpriteSheet(putSheet(true, "BUTTONS", 256, 128,
                                          {gametest::spriteRecord("Btn", 0, 0, 60, 40, 30, 20),
                                           gametest::spriteRecord("Bg", 64, 0, 80, 50, 0, 0)})
                                     .c_str(),
                                 true);
        scene.Init(&context, &audio);
        zq::SoundSystemUtils::ResetRequestCounts();
        UI::Button::StopReservingTouchEventsForButton();
    }

    void TearDown() override
    {
        UI::Button::StopReservingTouchEventsForButton();
        delete UI::SceneManager::Instance();
        delete UI::Animator::Instance();
        UiResourceFixture::TearDown();
    }

    // A button of the "Btn" image at (100, 100) in the scene, with the recording delegate.
    void place(UI::Button& button)
    {
        button.Init(UIRect{100, 100, 0, 0});
        button.SetImageForState("Btn", UI::Button::STATE_NORMAL, false);
        button.ResizeFrameToImage(UI::Button::STATE_NORMAL, true);
        button.SetDelegate(&delegate);
        scene.GetView()->AddSubview(button);
        button.Update(0);
    }

    // Runs frames of 10 ms: the animator, then the view. An animation reports its end in the frame after
    // the one that reaches it.
    static void step(UI::View& view, float seconds)
    {
        for (int frame = static_cast<int>(seconds * 100 + 0.5f); frame > 0; --frame)
        {
            UI::Animator::Instance()->Update(0.01f);
            view.Update(0.01f);
        }
    }

    static int sounds(int id) { return zq::SoundSystemUtils::GetRequestCount(id); }

    zq::AudioSystem audio;
    Log log;
    RecordingScene scene{log, "S"};
    RecordingDelegate delegate;
};

} // namespace uitest
