#include "screens/levels/MyContraptionsView.h"

#include "io/AppData.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/GameServices.h"
#include "screens/game/LevelLoadingScene.h"
#include "shell/AnalyticsUtils.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/SettingsUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/DataFileLock.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

namespace UI
{

namespace
{

const char* const SettingsFile = "MyContraptionsScene";
const char* const ViewName = "MyContraptionsView";

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

int LevelCount()
{
    return zq::LocationInfoUtils::GetLevelCount(State().location);
}

zq::Settings::Profile& ActiveProfile()
{
    zq::Settings& settings = State().settings;
    return settings.profiles[settings.activeProfile];
}

} // namespace

MyContraptionsView::MyContraptionsView()
    : m_refreshPending(false), m_tiles(m_levelTiles, SettingsFile, ViewName), m_errorLevelStorageFull(true),
      m_errorParsingLevel(true)
{
}

lang::String MyContraptionsView::GetName() const
{
    return ViewName;
}

// ---- Building

void MyContraptionsView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_tiles.InitBackground(m_background, m_backgroundLined, m_backgroundSide, m_backgroundBinding);
    m_tiles.Configure(m_title, "LabelTitle");
    m_tiles.Configure(m_back, "ButtonBack");
    m_back.SetDelegate(this);
    m_tiles.Configure(m_add, "ButtonAdd");
    m_add.SetDelegate(this);
    m_tiles.InitTrash(this);
    m_tiles.InitPanel(this, this);
    m_tiles.InitPages();
    MessageDialog* const dialogs[] = {&m_errorLevelStorageFull, &m_errorParsingLevel};
    const char* const names[] = {"ErrorLevelStorageFull", "ErrorParsingLevel"};
    for (int i = 0; i < 2; ++i)
    {
        m_tiles.Configure(*dialogs[i], names[i]);
        dialogs[i]->Hide();
        dialogs[i]->SetDelegate(this);
    }
    m_tiles.Configure(m_legalTextDialog, "LegalTextDialog");
    m_legalTextDialog.SetDelegate(this);
    m_legalTextDialog.Hide();

    View* const drawn[] = {&m_background,
                           &m_title,
                           &m_tiles.GetPanel(),
                           &m_tiles.GetPages(),
                           &m_back,
                           &m_add,
                           &m_tiles.GetTrash(),
                           &m_errorLevelStorageFull,
                           &m_errorParsingLevel,
                           &m_legalTextDialog};
    for (View* const view : drawn)
    {
        AddSubview(*view);
    }
    UpdateViewAnchors(true, true);
}

// ---- The list

void MyContraptionsView::Refresh()
{
    if (m_refreshPending)
    {
        EnableLevelDeleting(false);
    }
    m_refreshPending = false;
    zq::GameState& game = State();
    const int profile = game.settings.activeProfile;
    {
        const lang::ScopedLock held(zq::DataFileLock::Get());
        zq::LocationInfoUtils::LoadFromDocs(game.location, zq::AppConfig::SandboxDir);
        zq::LocationStateUtils::Load(game.locationState, game.location, profile);
    }
    m_tiles.FillReadable(LevelSelectorButton::ButtonOwnLevel, zq::AppConfig::SandboxDir, profile,
                         game.locationState, game.location, false);
}

void MyContraptionsView::HideAllDialogs()
{
    m_errorLevelStorageFull.Hide();
    m_errorParsingLevel.Hide();
    m_legalTextDialog.Hide();
}

void MyContraptionsView::EnableLevelDeleting(bool deleting)
{
    m_tiles.EnableDeleting(deleting);
}

void MyContraptionsView::ShowLevelButtonTrashCans(bool visible)
{
    m_tiles.ShowTrashCans(visible);
}

void MyContraptionsView::ShowParsingError()
{
    m_errorParsingLevel.Show();
}

// ---- Showing

void MyContraptionsView::Show(bool animated)
{
    // The loading scene reports a level it could not read while the browser lies below it; that report
    // outlasts the showing.
    const bool parsingError = m_errorParsingLevel.IsVisible();
    HideAllDialogs();
    if (parsingError)
    {
        m_errorParsingLevel.Show();
    }
    m_tiles.GetPanel().Show(animated);
    EnableLevelDeleting(false);
    if (!IsVisible() || m_refreshPending)
    {
        Refresh();
    }
    SetVisible(true);
    SetInteraction(true);
    if (!ActiveProfile().legalMyLevelsShown)
    {
        m_legalTextDialog.Show();
    }
}

void MyContraptionsView::Hide(bool animated)
{
    m_tiles.GetPanel().Hide(animated);
    EnableLevelDeleting(false);
    SetInteraction(false);
    HideAllDialogs();
}

void MyContraptionsView::Update(float dt)
{
    View::Update(dt);
    if (m_refreshPending && IsVisible())
    {
        Refresh();
    }
}

// ---- Input

void MyContraptionsView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        SceneManager::Instance()->PopScene();
        return;
    }
    if (viewId == m_add.GetID())
    {
        CreateLevel();
        return;
    }
    if (m_tiles.FollowTrash(viewId))
    {
        return;
    }
    int tile = -1;
    switch (m_tiles.PressOf(viewId, LevelCount(), tile))
    {
    case LevelBrowserTiles::PressExtraTile:
        CreateLevel();
        break;
    case LevelBrowserTiles::PressDelete:
        DeleteLevel(tile);
        break;
    case LevelBrowserTiles::PressOpen:
        OpenLevel(tile);
        break;
    case LevelBrowserTiles::PressNothing:
        break;
    }
}

void MyContraptionsView::CreateLevel()
{
    zq::AnalyticsUtils::LogEvent("Create New Level");
    const int n = LevelCount();
    if (n >= TileCount)
    {
        m_errorLevelStorageFull.Show();
        return;
    }
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        loading->SetLoadingLocation(LevelLoadingScene::LoadingNewOwnLevel, -1, lang::String());
    }
    m_tiles.ReleaseThumbnails(n);
}

void MyContraptionsView::OpenLevel(int index)
{
    if (LevelLoadingScene* const loading = LevelBrowserTiles::PushLoadingScene())
    {
        loading->SetLoadingLocation(
            LevelLoadingScene::LoadingOwnLevel, index,
            zq::SerializationUtils::AllocSandboxFilePath(State().location.levels[index]));
    }
    m_tiles.ReleaseThumbnails(LevelCount());
}

void MyContraptionsView::DeleteLevel(int index)
{
    zq::GameState& game = State();
    const lang::String path = zq::SerializationUtils::AllocSandboxFilePath(game.location.levels[index]);
    // The editor's solution goes after the level file and the thumbnail; the deletions run in the
    // background and are not waited for.
    if (!LevelBrowserTiles::DeleteLevel(game.location, game.locationState, index,
                                        game.settings.activeProfile))
    {
        lang::Debug::printf("Failed to delete the own level %d\n", index);
    }
    io::AppData::Delete(lang::Format("{0}{1}", path, "_solution.plist").format());
    Refresh();
}

void MyContraptionsView::ScrollViewMoved(int viewId)
{
    m_tiles.ScrollMoved(viewId);
}

void MyContraptionsView::MessageConfirmed(int viewId)
{
    if (viewId == m_legalTextDialog.GetID())
    {
        zq::GameState& game = State();
        ActiveProfile().legalMyLevelsShown = true;
        if (!zq::SettingsUtils::Save(game.settings))
        {
            lang::Debug::printf("Failed to save the settings\n");
        }
    }
    HideAllDialogs();
}

void MyContraptionsView::MessageCanceled(int)
{
    HideAllDialogs();
}

} // namespace UI
