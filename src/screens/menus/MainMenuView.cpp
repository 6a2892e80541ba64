/*
 * Builds the main menu from the scene's settings and turns button presses into scene changes, the
 * sound switch or outside links. Going to the credits takes two steps: Hide slides the top panel
 * away, and AnimationFinished pushes the scene once that slide ends. The audio button is a copy of
 * the sound setting, renewed by Update when SetRefreshToggles has asked for it. The back key is
 * handled here and not by the exit dialog.
 */
#include "screens/menus/MainMenuView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "pf/Launcher.h"
#include "play/GameServices.h"
#include "screens/ViewAnimation.h"
#include "screens/game/LevelLoadingScene.h"
#include "screens/menus/ChapterComics.h"
#include "screens/menus/ChapterSelectionView.h"
#include "screens/menus/LinkRedirect.h"
#include "screens/menus/SoundSwitch.h"
#include "shell/AnalyticsUtils.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/Scene.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/SettingsUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"

namespace UI
{

namespace
{

lang::String TrailerAddress()
{
    return LinkRedirect::Address(zq::AppConfig::Trailer);
}

lang::String FacebookAddress()
{
    return zq::AppConfig::FacebookPage;
}

lang::String TwitterAddress()
{
    return zq::AppConfig::TwitterPage;
}

Containers::DataDictionary* Settings(const lang::String& path)
{
    return ResourceProxy::Instance()->GetSettings(
        "MainMenuScene",
        path.length() > 0 ? lang::Format("MainMenuView/{0}", path).format() : "MainMenuView");
}

} // namespace

// Init makes one button per row in this order, and ButtonPressed uses a button's index to find its
// row, so the two must stay in step. The rows hold functions rather than finished addresses, so
// the settings are read at the press and not while static objects are being initialised.
const MainMenuView::Link MainMenuView::LinkTable[LinkCount] = {
    {"LinkSlider/ButtonVideo", "ButtonVideo", "Click Youtube", TrailerAddress},
    {"LinkSlider/ButtonFacebook", "ButtonFacebook", "Click Facebook", FacebookAddress},
    {"LinkSlider/ButtonTwitter", "ButtonTwitter", "Click Twitter", TwitterAddress}};

// The refresh flag starts out set, so the first Update with the view visible gives the audio
// button its state.
MainMenuView::MainMenuView() : m_refreshToggles(true), m_hideAnimation(0), m_exitDialog(false) {}

void MainMenuView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_background.SetViewName("Background");
    m_background.Init(Settings(lang::String()));
    m_logo.SetViewName("ImageLogo");
    m_logo.Init(Settings("ImageLogo"));
    m_panelTop.SetViewName("PanelTop");
    m_panelTop.Init(Settings("PanelTop"));

    m_audio.SetViewName("ButtonAudio");
    m_audio.Init(Settings("PanelTop/SettingsSlider/ButtonAudio"));
    m_audio.SetDelegate(this);
    m_credits.SetViewName("ButtonCredits");
    m_credits.Init(Settings("PanelTop/SettingsSlider/ButtonCredits"));
    m_credits.SetDelegate(this);
    m_settingsSlider.SetViewName("SettingsSlider");
    m_settingsSlider.Init(Settings("PanelTop/SettingsSlider"));
    m_settingsSlider.SetDelegate(this);
    m_settingsSlider.AddMenuButton(m_credits);
    m_settingsSlider.AddMenuButton(m_audio);
    m_linkSlider.SetViewName("LinkSlider");
    m_linkSlider.Init(Settings("PanelTop/LinkSlider"));
    m_linkSlider.SetDelegate(this);

    // If Init runs again, the buttons of the earlier run are taken out of their parent before the
    // array lets go of them.
    for (const lang::Ptr<Button>& link : m_links)
    {
        link->RemoveFromParentView();
    }
    m_links.clear();
    for (const Link& row : LinkTable)
    {
        const lang::Ptr<Button> button = new Button();
        button->SetViewName(row.viewName);
        button->Init(Settings(lang::Format("PanelTop/{0}", row.widgetPath).format()));
        button->SetDelegate(this);
        m_links.add(button);
        m_linkSlider.AddMenuButton(*button);
    }

    m_panelTop.AddSubview(m_settingsSlider);
    m_panelTop.AddSubview(m_linkSlider);
    m_play.SetViewName("ButtonPlay");
    m_play.Init(Settings("ButtonPlay"));
    m_play.SetDelegate(this);
    m_exitDialog.SetViewName("ExitDialog");
    m_exitDialog.Init(Settings("ExitDialog"));
    m_exitDialog.SetDelegate(this);
    m_exitDialog.SetVisible(false);

    AddSubview(m_background);
    AddSubview(m_logo);
    AddSubview(m_panelTop);
    AddSubview(m_play);
    AddSubview(m_exitDialog);
    UpdateViewAnchors(true, true);
}

lang::String MainMenuView::GetName() const
{
    return "MainMenuView";
}

// Slides the panel to y = 0 from wherever it is, so this works after Hide as well as the first
// time. No delegate is given, as nothing waits for the end of this slide.
void MainMenuView::Show(bool)
{
    SetVisible(true);
    SetInteraction(true);
    Animator::Instance()->Animate(
        &m_panelTop, ViewAnimation::MoveTo(m_panelTop, m_panelTop.GetPosition().x, 0.0f), nullptr);
    m_settingsSlider.HideMenu(false);
    m_linkSlider.HideMenu(false);
}

// Moves the panel up by its own height: from y = 0 with a height of 120 it goes to -120. Its end
// opens the credits, so any other caller of Hide would land there too.
void MainMenuView::Hide(bool)
{
    SetInteraction(false);
    m_hideAnimation = Animator::Instance()->Animate(
        &m_panelTop,
        ViewAnimation::MoveTo(m_panelTop, m_panelTop.GetPosition().x,
                              m_panelTop.GetPosition().y - m_panelTop.GetSize().height),
        this);
}

void MainMenuView::AnimationFinished(int id)
{
    // The stored id is cleared before the push, so one slide can't open the credits twice.
    if (id != 0 && id == m_hideAnimation)
    {
        m_hideAnimation = 0;
        SceneManager::Instance()->PushScene("CreditsScene");
    }
}

void MainMenuView::Update(float dt)
{
    View::Update(dt);
    if (m_refreshToggles && IsVisible())
    {
        // Checked means muted, hence the negation. The flag is cleared afterwards, so the setting
        // is read once per request and not every frame.
        m_audio.SetChecked(!zq::SettingsUtils::AudioEnabled(*GameServices::Get().getGameState()));
        m_refreshToggles = false;
    }
}

// Loads the first location into the game state, then arranges the scenes that lead into the level
// and those the player comes back to.
void MainMenuView::StartNewGame()
{
    zq::GameState& game = *GameServices::Get().getGameState();
    zq::LocationInfoUtils::Load(game.location, 0);
    // The state is loaded for game.location, so the location itself has to be loaded first.
    zq::LocationStateUtils::Load(game.locationState, game.location, game.settings.activeProfile);
    SceneManager* const manager = SceneManager::Instance();
    // When the opening comic is shown, the loading scene is inserted at position 1 to wait for it;
    // otherwise it is pushed and comes at once.
    if (showChapterComic(ChapterComicType::Begin))
    {
        manager->InsertScene(1, "LevelLoadingScene");
    }
    else
    {
        manager->PushScene("LevelLoadingScene");
    }
    if (LevelLoadingScene* const loading =
            dynamic_cast<LevelLoadingScene*>(manager->GetScene("LevelLoadingScene")))
    {
        loading->SetLoadingLocation(LevelLoadingScene::LoadingChapterLevel, 0, lang::String());
    }
    // Chapter selection goes in first, so that level selection at 2 lands right after it. The
    // other way round, the insert at 1 would move level selection on to 3.
    manager->InsertScene(1, "ChapterSelectionScene");
    manager->InsertScene(2, "LevelSelectionScene");
}

void MainMenuView::OpenChapterSelection()
{
    SceneManager* const manager = SceneManager::Instance();
    manager->PushScene("ChapterSelectionScene");
    Scene* const scene = manager->GetScene("ChapterSelectionScene");
    // Stays null when the scene or its view can't be found, and then the page is left as it is.
    ChapterSelectionView* const chapters =
        scene ? dynamic_cast<ChapterSelectionView*>(scene->FindView("ChapterSelectionView")) : nullptr;
    if (chapters && chapters->NewFeaturedLevelsAvailable())
    {
        chapters->ScrollToPage(ChapterSelectionView::FeaturedBook);
    }
}

void MainMenuView::SwitchAudio()
{
    // Without a parent scene there is no audio system to pass on; the setting is still flipped and
    // saved.
    SoundSwitch::Flip(*GameServices::Get().getGameState(),
                      GetParentScene() ? GetParentScene()->GetAudioSystem() : nullptr);
}

void MainMenuView::ButtonPressed(int viewId)
{
    if (viewId == m_play.GetID())
    {
        zq::AnalyticsUtils::LogEvent("Press Start");
        // Nothing unlocked in the first location marks a new player, who skips the chapter
        // selection.
        if (GameServices::Get().getGameState()->progress.locations[0].unlocked == 0)
        {
            StartNewGame();
        }
        else
        {
            OpenChapterSelection();
        }
    }
    else if (viewId == m_audio.GetID())
    {
        SwitchAudio();
    }
    else if (viewId == m_credits.GetID())
    {
        Hide(true);
    }
    else
    {
        for (int row = 0; row < m_links.size() && row < LinkCount; ++row)
        {
            // The row index is shared with LinkTable, which supplies the event to log and the
            // function that gives the address.
            if (m_links[row]->GetID() == viewId)
            {
                zq::AnalyticsUtils::LogEvent(LinkTable[row].event);
                pf::Launcher launcher;
                launcher.openURL(LinkTable[row].address());
            }
        }
    }
}

// The children get the key first, and the back key is handled here only when none of them used it.
// The first press shows the exit dialog and a second press, with the dialog still visible, quits.
bool MainMenuView::KeyDown(const Event& event)
{
    const bool dialogInteractive = m_exitDialog.IsInteractable();
    // The dialog is made unresponsive while the base passes the key on, so that it can't take the
    // back key itself. Its former state is restored before any return, or its buttons would stay
    // dead to touch.
    m_exitDialog.SetInteraction(false);
    const bool used = View::KeyDown(event);
    m_exitDialog.SetInteraction(dialogInteractive);
    if (used)
    {
        return true;
    }
    if (event.IsBackKey())
    {
        if (m_exitDialog.IsVisible())
        {
            framework::App::get()->quit(0);
        }
        else
        {
            m_exitDialog.SetVisible(true);
        }
        return true;
    }
    return false;
}

void MainMenuView::MessageConfirmed(int)
{
    framework::App::get()->quit(0);
}

void MainMenuView::MessageCanceled(int)
{
    m_exitDialog.Hide();
}

} // namespace UI
