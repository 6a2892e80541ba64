#pragma once

#include "screens/menus/ChapterComicType.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/View.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{

// One chapter comic: its frames appear one after another over the background, every 2 s or at once on
// a tap anywhere, and Next comes 1 s after the last (or at a tap after it) and ends the comic.
class ComicView : public View, public ButtonDelegate, public AnimatorDelegate
{
public:
    // A comic shows at most this many frames; a longer layout shows its first ones.
    static constexpr int MaxFrames = 20;

    ComicView();

    // The opening comic ends itself on the back key; the closing comic leaves the key to the scene
    // manager, which ends it too.
    bool KeyDown(const Event& event) override;
    void Update(float dt) override;
    // From the start: no frame shown, the timer at 0.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;
    // The comic's layout: the background keys, "ButtonNext" and the array "Frames".
    virtual void Init(const UIRect& frame, Containers::DataDictionary* settings);
    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;

    void showNextFrame();
    void SetComicType(ChapterComicType::Enum type) { m_type = type; }

    int GetFrameCount() const { return m_frameCount; }
    int GetFramesShown() const { return m_framesShown; }

private:
    ChapterComicType::Enum m_type;
    int m_frameCount;
    int m_framesShown;
    float m_timer;
    ImageView m_background;
    Button m_tapArea;
    Button m_buttonNext;
    ImageView m_frames[MaxFrames];
};

} // namespace UI
