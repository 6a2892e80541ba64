/*
 * Builds the credits panel from the scene's settings and then runs it. Init must come before Show,
 * because it records the two resting positions of the back button. An animated Show slides the
 * button in, and the end of that slide, reported to AnimationFinished, turns on input and the
 * automatic scroll that Update carries out. An animated Hide slides it out again, and its end
 * resets the panel and pops the scene. While the panel decelerates after a drag, the automatic
 * scroll stands still.
 */
#include "screens/menus/CreditsView.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "pf/Launcher.h"
#include "screens/ViewAnimation.h"
#include "screens/menus/LinkRedirect.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"

namespace UI
{

// The order here is the order in which Init adds the labels to the panel. The list must have
// SectionCount entries: a shorter one would leave null pointers at its end, which Init would hand
// to Format.
const char* const CreditsView::SectionKeys[SectionCount] = {"Credits",
                                                            "ExecutiveProducers",
                                                            "ProjectManager",
                                                            "Producers",
                                                            "LeadProgrammers",
                                                            "Programmers",
                                                            "LeadArtists",
                                                            "Artists",
                                                            "LevelDesigners",
                                                            "GameDesigners",
                                                            "QAManagers",
                                                            "QACoordinators",
                                                            "QALead",
                                                            "QATeam",
                                                            "FunctionalityQA",
                                                            "HeadOfQA",
                                                            "OPManager",
                                                            "QAProjectLead",
                                                            "FunctionalityQATech",
                                                            "MarketingAndPR",
                                                            "MusicAndSound",
                                                            "Sound",
                                                            "AdditionalSound",
                                                            "OperationsManager",
                                                            "PostProductionLead",
                                                            "Operations",
                                                            "Lumies",
                                                            "PhysicsPoweredBy",
                                                            "OpenSource",
                                                            "PlatformPort"};

namespace
{

// The panel's first and last offsets keep 5 pixels of the 768-pixel-high design from either end.
const float StartOffset = 5.0f;
const float DesignHeight = 768.0f;
// In screen heights per second: at a height of 768 that is 0.065 * 768 = 49.92 pixels per second,
// or about 15.4 seconds for one screen.
const float ScrollSpeed = 0.065f;

// An empty path gives the view's own settings; "ButtonBack" gives those at
// "CreditsView/ButtonBack".
Containers::DataDictionary* Settings(const lang::String& path)
{
    return ResourceProxy::Instance()->GetSettings(
        "CreditsScene", path.length() > 0 ? lang::Format("CreditsView/{0}", path).format() : "CreditsView");
}

void OpenLink(const char* target)
{
    pf::Launcher launcher;
    launcher.openURL(LinkRedirect::Address(target));
}

} // namespace

// An animation id of 0 stands for no slide in progress, which is why AnimationFinished ignores
// that id.
CreditsView::CreditsView()
    : m_startOffset(StartOffset), m_hideAnimation(0),
      m_showAnimation(0), m_shownPosition{0, 0}, m_hiddenPosition{0, 0}, m_autoScroll(false)
{
}

// Creates the subviews from the settings, then measures them. The measuring at the end depends on
// the anchors having been updated, so it has to stay last.
void CreditsView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_background.SetViewName("Background");
    m_background.Init(Settings(lang::String()));
    m_back.SetViewName("ButtonBack");
    m_back.Init(Settings("ButtonBack"));
    m_back.SetDelegate(this);

    m_panel.SetViewName("PanelScroll");
    Containers::DataDictionary* const panel = Settings("PanelScroll");
    m_panel.Init(panel);
    struct Part
    {
        const char* name;
        View* view;
    };
    const Part parts[] = {{"ImageHeader", &m_header},          {"LabelTitle", &m_title},
                          {"LabelVersion", &m_version},        {"LabelCopyright", &m_copyright},
                          {"ButtonPrivacyPolicy", &m_privacy}, {"ButtonEula", &m_eula},
                          {"ImageSubHeader", &m_subHeader}};
    for (const Part& part : parts)
    {
        part.view->SetViewName(part.name);
        part.view->Init(Settings(lang::Format("PanelScroll/{0}", part.name).format()));
        m_panel.AddSubview(*part.view);
    }
    m_privacy.SetDelegate(this);
    m_eula.SetDelegate(this);

    m_sectionLabels.clear();
    for (const char* const key : SectionKeys)
    {
        // Each key can give two labels, a heading and a body: "Producers" looks for
        // "LabelTitleProducers" and then "LabelProducers".
        for (const char* const pattern : {"LabelTitle{0}", "Label{0}"})
        {
            const lang::String name = lang::Format(pattern, key).format();
            // The settings decide which sections appear. A key they lack is skipped, and without
            // panel settings no section label is made at all.
            if (!panel || !panel->ContainsKey(name))
            {
                continue;
            }
            const lang::Ptr<OutlineLabelView> label = new OutlineLabelView();
            // The array keeps a pointer to each label, since the panel is handed only a reference.
            m_sectionLabels.add(label);
            label->SetViewName(name);
            label->Init(panel->GetValueDictionary(name));
            m_panel.AddSubview(*label);
        }
    }
    m_footer.SetViewName("ImageFooter");
    m_footer.Init(Settings("PanelScroll/ImageFooter"));
    m_panel.AddSubview(m_footer);

    m_panel.SetInteraction(true);
    m_panel.SetHorizontalScrolling(false);
    m_panel.SetVerticalScrolling(true);
    m_panel.SetDelegate(this);

    AddSubview(m_background);
    AddSubview(m_panel);
    AddSubview(m_back);
    UpdateViewAnchors(true, true);

    // The settings place the button at its hidden spot above the screen. The shown spot mirrors
    // the gap to the top edge: with y = -100 and a height of 80 the button ends 20 above the edge,
    // and -(-100 + 80) = 20 puts it 20 below.
    m_hiddenPosition = m_back.GetPosition();
    m_shownPosition = {m_hiddenPosition.x, -(m_hiddenPosition.y + m_back.GetSize().height)};

    // Scales the 5 design pixels to the real screen: at a height of 1080 this gives 5 * 1080 /
    // 768, about 7.03.
    m_startOffset = StartOffset * static_cast<float>(zq::GameParams::NativeScreenHeight) / DesignHeight;
    const UIPadding padding = m_footer.GetPadding();
    // The extra 1.2 screen heights let the footer leave the top edge before the text starts over.
    // With screen and panel 768 high and the footer ending at 4000, the content is 4921.6 high and
    // Update's end is 4921.6 - 768 - 5 = 4148.6, so the footer is 148.6 past the edge by then.
    m_panel.SetContentSize(
        UISize{m_panel.GetSize().width, m_footer.GetPosition().y + padding.top + m_footer.GetSize().height +
                                            padding.bottom +
                                            1.2f * static_cast<float>(zq::GameParams::NativeScreenHeight)});
    m_panel.SetContentOffset(UIPoint{0, m_startOffset}, false);
}

lang::String CreditsView::GetName() const
{
    return "CreditsView";
}

// Moves the panel on by a distance proportional to dt, so the speed doesn't depend on the frame
// rate: at a height of 768 and 60 frames per second a step is about 0.83 pixels.
void CreditsView::Update(float dt)
{
    View::Update(dt);
    if (!m_autoScroll)
    {
        return;
    }
    UIPoint offset = m_panel.GetContentOffset();
    const float end = m_panel.GetContentSize().height - m_panel.GetSize().height - m_startOffset;
    // The text wraps both ways: pulled back before the start it goes on from the end, and past the
    // end it returns to the start. A frame that wraps takes no step of its own.
    if (offset.y < m_startOffset)
    {
        offset.y = end;
    }
    else if (offset.y > end)
    {
        offset.y = m_startOffset;
    }
    else
    {
        offset.y += static_cast<float>(zq::GameParams::NativeScreenHeight) * ScrollSpeed * dt;
    }
    m_panel.SetContentOffset(offset, false);
}

// Returns the animator's id for the slide. The caller must store it, as AnimationFinished tells
// showing from hiding by that id alone.
int CreditsView::MoveBackButton(const UIPoint& to)
{
    return Animator::Instance()->Animate(&m_back, ViewAnimation::MoveTo(m_back, to.x, to.y), this);
}

void CreditsView::Show(bool animated)
{
    SetVisible(true);
    if (!animated)
    {
        SetInteraction(true);
        m_back.SetPosition(m_shownPosition);
        return;
    }
    // Input stays off until AnimationFinished sees the slide end, so the back button can't start a
    // hide while it is still coming in.
    SetInteraction(false);
    m_showAnimation = MoveBackButton(m_shownPosition);
}

void CreditsView::Hide(bool animated)
{
    // Turned off first, so that a second press can't start another slide.
    SetInteraction(false);
    if (!animated)
    {
        m_back.SetPosition(m_hiddenPosition);
        SetVisible(false);
        return;
    }
    m_hideAnimation = MoveBackButton(m_hiddenPosition);
}

void CreditsView::AnimationFinished(int id)
{
    if (id == 0)
    {
        return;
    }
    // The view is put back to its starting state, scroll off and text at the top, before the scene
    // is popped, so the next Show begins from the top.
    if (id == m_hideAnimation)
    {
        m_hideAnimation = 0;
        SetVisible(false);
        m_autoScroll = false;
        m_panel.SetContentOffset(UIPoint{0, m_startOffset}, false);
        SceneManager::Instance()->PopScene(GetParentScene());
    }
    else if (id == m_showAnimation)
    {
        m_showAnimation = 0;
        SetInteraction(true);
        m_autoScroll = true;
    }
}

// The back button only starts the slide; the scene is left when the slide ends. The two links open
// outside the game and leave this view as it is.
void CreditsView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        Hide(true);
    }
    else if (viewId == m_eula.GetID())
    {
        OpenLink("eula");
    }
    else if (viewId == m_privacy.GetID())
    {
        OpenLink("privacypolicy");
    }
}

// The panel moves by its own momentum now, and Update writing the offset each frame would work
// against it. The id is ignored because only m_panel has this view as its scroll delegate.
void CreditsView::ScrollViewStartedDecelerating(int)
{
    m_autoScroll = false;
}

void CreditsView::ScrollViewFinishedDecelerating(int)
{
    m_autoScroll = true;
}

} // namespace UI
