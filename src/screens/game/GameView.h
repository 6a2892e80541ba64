#pragma once

#include "lang/Array.h"
#include "lang/Mutex.h"
#include "lang/String.h"
#include "math/float2.h"
#include "pf/WebViewObserver.h"
#include "play/transitions/GameScreenTransitionsUtils.h"
#include "screens/game/CircleView.h"
#include "screens/game/LevelView.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/View.h"

namespace pf
{
class WebView;
}

namespace UI
{

// The in-game screen's view over the level: the left sidebar with the pause button, the level number and
// the pause menu with its news page beside it, the right sidebar with the play button, the level-name
// banner and the picture that opens the level-complete sequence. The web view reports its loads on its
// own thread: its callback only sets the news flags under the view's mutex.
class GameView : public LevelView, public ButtonDelegate, public pf::WebViewObserver
{
public:
    // What the left sidebar shows.
    enum PauseMenuState
    {
        PAUSE_MENU_OPEN = 0,
        PAUSE_MENU_CLOSED = 1,
        // Only the top part with the pause button shows; the pause button opens the menu.
        PAUSE_MENU_COLLAPSED = 2,
        // Off the screen, or disabled.
        PAUSE_MENU_HIDDEN = 3
    };

    GameView();
    // Deletes the web view.
    ~GameView() override;

    bool KeyDown(const Event& event) override;
    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    // Entrance and exit: a fade of the whole view; the flag is not used.
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void ButtonAboutToBePressed(int viewId) override;
    void AnimationStarted(int id) override;
    void AnimationFinished(int id) override;
    // A slide or fade stopped by someone else may start again.
    void AnimationCanceled(int id) override;

    // ---- The web view's callbacks, on its thread
    void onUrlLoadCompleted(bool ok, const lang::String& text, pf::WebView* view) override;
    // Every link is left to the host (2).
    int onLinkClicked(const lang::String& url, pf::WebView* view) override;
    void callLuaFunction(const lang::String& call) override;

    // The level-complete disc's radius in world metres, both ways.
    math::float2 GetVemoPopupHalfsize() const;

    // ---- Game controls: the right group with the play button
    void ShowGameControls(bool animated);
    void HideGameControls(bool animated);
    void EnableGameControls(bool animated);
    void DisableGameControls(bool animated);
    void ShowSimulationControls();
    void HideSimulationControls();

    // ---- Level information and the level-name banner
    void UpdateLevelInfo();
    void ShowLevelName(bool animated);
    void HideLevelName(bool animated);

    // ---- The level-complete start: a white disc grows where the goal was met, then the picture shows
    void startLevelCompleted();
    void HideLevelCompleteStartAnim();

    // ---- Pause menu
    void OpenPauseMenu(bool animated);
    void ClosePauseMenu(bool animated);
    // Slides to the collapsed position.
    void ShowPauseMenu(bool animated);
    // Slides off the screen.
    void HidePauseMenu(bool animated);
    void EnablePauseMenu(bool animated);
    void DisablePauseMenu(bool animated);
    void ReturnFromSolutions(bool showNews);

    // ---- News panel
    void CreateKeltoNews(float x, float y, float width, float height);
    void DestroyKeltoNews();
    void LoadKeltoNews();
    void LoadKeltoNewsContent(lang::String url);
    void ShowKeltoNews();
    void HideKeltoNews();
    // The news page's address: the content server with the platform, version, screen, device and store.
    static lang::String NewsAddress();

    // ---- What the scene and the tests read
    PauseMenuState GetPauseMenuState() const { return m_pauseMenuState; }
    int GetShowAnimation() const { return m_showAnimation; }
    int GetHideAnimation() const { return m_hideAnimation; }
    bool IsLevelCompleteStartRunning() const { return m_levelCompleteStartRunning; }
    bool IsNewsShown() const;
    bool IsNewsPageValid() const;

private:
    // Both pause-menu slides and both fades of the right group move the two views of a group as one.
    int SlideLeftGroup(float targetX, bool animated);
    void PlaceLeftGroup(float x);
    int AnimateRightGroup(float dx, float dAlpha, bool animated);
    void SetPauseMenuButtonsInteraction(bool interactive);
    void EndPauseMenuSlide();
    bool PauseMenuButton(int viewId) const;
    void PressPauseMenuButton(int viewId);
    void PressPause();
    void PressMenu();
    void PressRestart();
    void PressAudio();
    bool IsChapterLevel() const;
    // Forgets the stored animation id equal to id, or every one for 0, so that its kind may start again.
    void ForgetAnimations(int id);
    void StopTutorial();

    int m_showAnimation;
    int m_hideAnimation;

    PauseMenuState m_pauseMenuState;
    int m_openAnimation;
    int m_closeAnimation;
    int m_collapseAnimation;
    int m_hideMenuAnimation;
    int m_enableMenuAnimation;
    int m_disableMenuAnimation;
    float m_openX;
    float m_collapsedX;
    float m_hiddenX;
    bool m_toolboxWasOpen;

    int m_showControlsAnimation;
    int m_hideControlsAnimation;
    int m_enableControlsAnimation;
    int m_disableControlsAnimation;
    int m_levelNameFadeIn;
    int m_levelNameFadeOut;
    UIPoint m_rightHome;
    UIPoint m_rightShown;
    lang::Array<View*> m_leftGroup;
    lang::Array<View*> m_rightGroup;

    bool m_levelCompleteStartRunning;
    zq::GameScreenTransitionsUtils::ValueAnim m_levelCompleteAnim;

    // Guards the four news flags against the web view's thread; the web view itself is the render
    // thread's.
    mutable lang::Mutex m_newsMutex;
    pf::WebView* m_webView;
    bool m_newsShown;
    bool m_newsPageValid;
    bool m_newsShowRequested;
    bool m_newsHideRequested;

    ImageView m_resultVemo;
    CircleView m_circle;
    View m_background;
    ImageView m_sidebarButtonArea;
    ImageView m_sidebarBackground;
    Button m_buttonPause;
    OutlineLabelView m_labelLevelNumber;
    Button m_buttonMenu;
    Button m_buttonRestart;
    Button m_buttonSolutions;
    ToggleButton m_buttonAudio;
    ImageView m_sidebarRight;
    ToggleButton m_buttonPlay;
    OutlineLabelView m_labelLevelName;
    // Below the name and fading with it, as its subview; hidden when the level has no description.
    OutlineLabelView m_labelLevelDescription;
};

} // namespace UI
