/*
 * Runs the two splash pages off a single clock, m_time, which Update advances and a tap on the
 * first page moves on. Show has to follow Init, as it sets which page is visible and starts the
 * clock at 0. The pages change by visibility alone.
 */
#include "screens/menus/SplashView.h"

#include "ui/resources/ResourceProxy.h"

namespace UI
{

namespace
{

const float SecondsPerPage = 2.0f;

} // namespace

SplashView::SplashView() : m_time(0.0f) {}

void SplashView::Init(const UIRect& frame)
{
    View::Init(frame);
    ResourceProxy& proxy = *ResourceProxy::Instance();
    m_page0.SetViewName("Page0");
    Containers::DataDictionary* const page0 = proxy.GetSettings("SplashScene", "SplashView/Page0");
    if (page0 != nullptr)
    {
        m_page0.Init(page0);
    }
    else
    {
        // Without its settings the page is still there to be tapped.
        m_page0.Init(UIRect{0.0f, 0.0f, frame.width, frame.height});
    }
    m_page0.SetSilent(true);
    m_page0.SetAnimateOnlyBackground(true);
    m_page0.SetDelegate(this);
    m_legalText.SetViewName("ImageLegalText");
    m_legalText.Init(proxy.GetSettings("SplashScene", "SplashView/Page0/ImageLegalText"));
    // The image lies on the page's button, so it gives up its own input to let taps reach the
    // button.
    m_legalText.SetInteraction(false);
    m_page0.AddSubview(m_legalText);
    m_page1.SetViewName("Page1");
    m_page1.Init(proxy.GetSettings("SplashScene", "SplashView/Page1"));
    m_loadingText.SetViewName("LoadingText");
    m_loadingText.Init(proxy.GetSettings("SplashScene", "SplashView/Page1/LabelLoading"));
    AddSubview(m_page0);
    AddSubview(m_page1);
    AddSubview(m_loadingText);
    UpdateViewAnchors(true, true);
}

void SplashView::Update(float dt)
{
    View::Update(dt);
    m_time += dt;
    if (m_time >= SecondsPerPage)
    {
        m_page0.SetVisible(false);
        m_page1.SetVisible(true);
        // The text is a child of this view and not of the second page, so it has to be switched
        // along with it.
        m_loadingText.SetVisible(true);
    }
}

void SplashView::Show(bool)
{
    m_page0.SetVisible(true);
    m_page1.SetVisible(false);
    m_loadingText.SetVisible(false);
    m_time = 0.0f;
}

void SplashView::Hide(bool)
{
    m_page0.SetVisible(false);
    m_page1.SetVisible(false);
    m_loadingText.SetVisible(false);
}

void SplashView::ButtonPressed(int viewId)
{
    if (viewId == m_page0.GetID())
    {
        m_time = SecondsPerPage;
    }
}

void SplashView::AnimationFinished(int) {}

bool SplashView::IsPageCompleted(int page) const
{
    // The comparison is strict: a tap sets the time to exactly 2, so page 1 isn't complete until
    // the next Update adds to it.
    return m_time > SecondsPerPage * static_cast<float>(page);
}

} // namespace UI
