/*
 * Runs the shared life of a level browser page: it builds the widgets in drawing order, has the
 * tiles rebuilt and routes presses to the concrete browser. A refresh can be flagged and is then
 * carried out by Show, or by Update while the view is visible. The page indicator and the trash
 * toggle are set up only in the PagesWithTrash layout, so code that touches them tests m_layout
 * first. Dialogs handed to AddDialog are hidden together when the page is shown or hidden and
 * after an answer.
 */
#include "screens/levels/LevelBrowserView.h"

#include "play/GameServices.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"

namespace UI
{

LevelBrowserView::LevelBrowserView(const char* settingsFile, const char* viewName, int tileCount,
                                   Layout layout)
    : m_viewName(viewName), m_layout(layout), m_refreshPending(false), m_parsingErrorPending(false),
      m_tiles(tileCount, settingsFile, viewName), m_errorLevelStorageFull(true), m_errorParsingLevel(true)
{
}

lang::String LevelBrowserView::GetName() const
{
    return m_viewName;
}

zq::GameState& LevelBrowserView::State()
{
    return *GameServices::Get().getGameState();
}

// ---- Building

void LevelBrowserView::Init(const UIRect& frame)
{
    View::Init(frame);
    const bool paged = m_layout == PagesWithTrash;
    m_tiles.InitBackground(m_background, m_backgroundLined, m_backgroundSide, m_backgroundBinding);
    m_tiles.Configure(m_title, "LabelTitle");
    m_tiles.Configure(m_back, "ButtonBack");
    m_back.SetDelegate(this);
    if (paged)
    {
        m_tiles.InitTrash(this);
    }
    m_tiles.InitPanel(this, this);
    if (paged)
    {
        m_tiles.InitPages();
    }

    AddSubview(m_background);
    AddSubview(m_title);
    AddSubview(m_tiles.GetPanel());
    if (paged)
    {
        AddSubview(m_tiles.GetPages());
    }
    AddSubview(m_back);
    AddControls();
    if (paged)
    {
        AddSubview(m_tiles.GetTrash());
    }
    AddDialogs();
    UpdateViewAnchors(true, true);
    // Has to follow AddDialogs, which fills m_dialogs through AddDialog; an earlier call would
    // miss those dialogs.
    HideAllDialogs();
}

void LevelBrowserView::AddDialog(MessageDialog& dialog, const char* name)
{
    m_tiles.Configure(dialog, name);
    dialog.SetDelegate(this);
    // The list keeps a bare pointer, so the dialog must live as long as this view uses it. The
    // test keeps a dialog passed twice to one entry.
    if (m_dialogs.indexOf(&dialog) < 0)
    {
        m_dialogs.add(&dialog);
    }
    AddSubview(dialog);
}

// ---- The list

void LevelBrowserView::Refresh()
{
    if (m_refreshPending)
    {
        EnableLevelDeleting(false);
    }
    m_refreshPending = false;
    RefreshTiles();
}

void LevelBrowserView::HideAllDialogs()
{
    for (MessageDialog* const dialog : m_dialogs)
    {
        dialog->Hide();
    }
    HideOtherDialogs();
}

void LevelBrowserView::ShowParsingError()
{
    m_errorParsingLevel.Show();
    // Show begins by hiding every dialog, so this flag lets it bring the error back afterwards,
    // unless an answer has cleared the flag by then.
    m_parsingErrorPending = true;
}

void LevelBrowserView::EnableLevelDeleting(bool deleting)
{
    // A single page has no trash toggle, and its tiles never show their trash cans.
    if (m_layout == PagesWithTrash)
    {
        m_tiles.EnableDeleting(deleting);
    }
}

int LevelBrowserView::ListedLevelCount() const
{
    return zq::LocationInfoUtils::GetLevelCount(State().location);
}

// ---- Showing

void LevelBrowserView::Show(bool animated)
{
    HideAllDialogs();
    WillShow();
    m_tiles.GetPanel().Show(animated);
    EnableLevelDeleting(false);
    // Read before SetVisible(true) below, which would make a browser coming back from hidden look
    // as if it had been on screen.
    if (!IsVisible() || m_refreshPending)
    {
        Refresh();
    }
    if (m_parsingErrorPending)
    {
        m_errorParsingLevel.Show();
        m_parsingErrorPending = false;
    }
    SetVisible(true);
    SetInteraction(true);
}

void LevelBrowserView::Hide(bool animated)
{
    m_tiles.GetPanel().Hide(animated);
    EnableLevelDeleting(false);
    SetInteraction(false);
    HideAllDialogs();
    DidHide();
}

void LevelBrowserView::Update(float dt)
{
    View::Update(dt);
    // Comes before the test of the flag, so that a report which asks for a refresh gets it in this
    // same update.
    ActOnReports();
    if (m_refreshPending && IsVisible())
    {
        Refresh();
    }
}

// ---- Input

void LevelBrowserView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        SceneManager::Instance()->PopScene();
        return;
    }
    // The browser's own buttons are asked first, and the layout test keeps a single page away from
    // a toggle it never set up.
    if (PressControl(viewId) || (m_layout == PagesWithTrash && m_tiles.FollowTrash(viewId)))
    {
        return;
    }
    int tile = -1;
    // With 5 levels listed, tiles 0 to 4 open or delete, tile 5 is the extra tile and tile 6 does
    // nothing.
    switch (m_tiles.PressOf(viewId, ListedLevelCount(), tile))
    {
    case LevelBrowserTiles::PressExtraTile:
        PressExtraTile();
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

void LevelBrowserView::ScrollViewMoved(int viewId)
{
    if (m_layout == PagesWithTrash)
    {
        m_tiles.ScrollMoved(viewId);
    }
}

void LevelBrowserView::MessageConfirmed(int)
{
    HideAllDialogs();
    m_parsingErrorPending = false;
}

void LevelBrowserView::MessageCanceled(int)
{
    HideAllDialogs();
    m_parsingErrorPending = false;
}

} // namespace UI
