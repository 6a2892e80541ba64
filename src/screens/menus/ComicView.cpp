/*
 * Plays a comic from one counter and one timer. The timer or a tap raises m_framesShown through
 * showNextFrame, and Update makes that many frames visible; once the count reaches m_frameCount,
 * the same timer brings up Next, which pops the scene. Init reads the layout and must come before
 * Show, which rewinds the counter and the timer.
 */
#include "screens/menus/ComicView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "screens/ScreenWidgets.h"
#include "shell/DeviceParams.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"

#include <algorithm>

namespace UI
{

namespace
{

const float FrameSeconds = 2.0f;
const float NextSeconds = 1.0f;
const float WidescreenFrameScale = 0.85f;

} // namespace

ComicView::ComicView() : m_type(ChapterComicType::Begin), m_frameCount(0), m_framesShown(0), m_timer(0.0f) {}

void ComicView::Init(const UIRect& frame, Containers::DataDictionary* settings)
{
    View::Init(frame);
    m_background.SetViewName("Background");
    m_background.Init(settings);
    m_tapArea.SetViewName("TapAreaButton");
    m_tapArea.Init(UIRect{0.0f, 0.0f, frame.width, frame.height});
    m_tapArea.SetDelegate(this);
    m_tapArea.SetSilent(true);
    m_tapArea.SetAnimateOnlyBackground(true);
    ScreenWidgets::Configure(m_buttonNext, "ButtonNext",
                             settings ? settings->GetValueDictionary("ButtonNext") : nullptr);
    m_buttonNext.SetDelegate(this);
    m_buttonNext.SetVisible(false);
    const Containers::DataDictionary* const frames = settings ? settings->GetValueArray("Frames") : nullptr;
    // Without a "Frames" array the count is 0 and Next appears after 1 s. The cap keeps the loops
    // inside m_frames.
    m_frameCount = frames ? std::min(frames->Size(), MaxFrames) : 0;
    m_framesShown = 0;
    m_timer = 0.0f;
    for (int k = 0; k < m_frameCount; ++k)
    {
        m_frames[k].SetViewName(lang::Format("Frame{0}", k + 1).format());
        m_frames[k].Init(frames->GetValueDictionary(k));
        if (zq::DeviceParams::AssetScalingForWidescreen)
        {
            m_frames[k].SetScale(WidescreenFrameScale);
        }
    }
    AddSubview(m_background);
    for (int k = 0; k < m_frameCount; ++k)
    {
        AddSubview(m_frames[k]);
    }
    AddSubview(m_tapArea);
    AddSubview(m_buttonNext);
    UpdateViewAnchors(true, true);
}

void ComicView::Show(bool)
{
    m_background.SetVisible(true);
    for (ImageView& frame : m_frames)
    {
        frame.SetVisible(false);
    }
    m_timer = 0.0f;
    m_framesShown = 0;
}

void ComicView::Hide(bool)
{
    m_background.SetVisible(false);
    for (ImageView& frame : m_frames)
    {
        frame.SetVisible(false);
    }
    m_buttonNext.SetVisible(false);
}

void ComicView::Update(float dt)
{
    View::Update(dt);
    // Visibility follows the counter, so a frame added below or by a tap appears on the next
    // Update.
    for (int k = 0; k < std::min(m_framesShown, m_frameCount); ++k)
    {
        m_frames[k].SetVisible(true);
    }
    // The first frame waits its 2 s too. With dt = 0.5 the timer reaches 2.0 on the fourth call,
    // the fifth counts the frame and the sixth shows it.
    if (m_timer >= FrameSeconds && m_framesShown < m_frameCount)
    {
        showNextFrame();
    }
    else
    {
        m_timer += dt;
    }
    if (m_framesShown >= m_frameCount && m_timer >= NextSeconds)
    {
        m_buttonNext.SetVisible(true);
    }
}

void ComicView::showNextFrame()
{
    ++m_framesShown;
    // Restarting the timer gives a frame brought by a tap its full 2 s, and after the last frame
    // starts the 1 s wait for Next.
    m_timer = 0.0f;
}

void ComicView::ButtonPressed(int viewId)
{
    if (viewId == m_tapArea.GetID())
    {
        if (m_framesShown < m_frameCount)
        {
            showNextFrame();
        }
        else
        {
            m_buttonNext.SetVisible(true);
        }
    }
    else if (viewId == m_buttonNext.GetID())
    {
        SceneManager::Instance()->PopScene();
    }
}

bool ComicView::KeyDown(const Event& event)
{
    // The base view gets the key first; a key it handles doesn't end the comic here.
    if (View::KeyDown(event))
    {
        return true;
    }
    if (m_type == ChapterComicType::Begin &&
        (event.keyCode == framework::App::KEY_BACK || event.keyCode == framework::App::ESCAPE))
    {
        SceneManager::Instance()->PopScene();
        return true;
    }
    return false;
}

lang::String ComicView::GetName() const
{
    return "ComicView";
}

void ComicView::AnimationFinished(int) {}

} // namespace UI
