/*
 * Builds the paged panel of books and keeps its locks, star counts and badge in step with the
 * progress record. Show picks a page if one is pending, asks for a refresh and starts the slide;
 * touch comes back when the slide reports its end. Changes are not drawn where they are noticed:
 * scrolling, Show and the download notifications set a pending flag under m_flagsLock, and the
 * next Update runs Refresh. The global game state is shared with the screens opened from here, so
 * ButtonPressed fills in its location before pushing one.
 */
#include "screens/menus/ChapterSelectionView.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "lang/ScopedLock.h"
#include "play/GameServices.h"
#include "screens/ViewAnimation.h"
#include "screens/levels/LevelSelectionScene.h"
#include "screens/menus/ChapterComics.h"
#include "sharing/SharingManager.h"
#include "shell/AnalyticsUtils.h"
#include "shell/DeviceParams.h"
#include "shell/GameParams.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameState.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <memory>

namespace UI
{

// The position in this table is also the book's page, its case in IsBookOpen and ButtonPressed
// and, for 0 to 3, its index in progress.locations, so entries can't be reordered here alone.
const char* const ChapterSelectionView::BookKeys[BookCount] = {
    "CLASSROOM",           "BACKYARD",      "BEDROOM", "TREEHOUSE", "LEVELSOFTHEWEEK",
    "RIVUZERIRORORURAZUR", "MYCONTRAPTIONS"};

namespace
{

const int FeaturedMinimum = 8;

zq::GameState& State()
{
    return *GameServices::Get().getGameState();
}

// An empty path gives the view's own dictionary; "ButtonBack" gives
// "ChapterSelectionView/ButtonBack".
Containers::DataDictionary* Settings(const lang::String& path)
{
    return ResourceProxy::Instance()->GetSettings(
        "ChapterSelectionScene",
        path.length() > 0 ? lang::Format("ChapterSelectionView/{0}", path).format() : "ChapterSelectionView");
}

lang::String StringOf(const Containers::DataDictionary* settings, const char* key)
{
    return settings && settings->ContainsKey(key) ? settings->GetValueString(key) : lang::String();
}

// A missing dictionary or key counts as 0, so a layout without "BookX" simply adds no offset.
float FloatOf(const Containers::DataDictionary* settings, const char* key)
{
    return settings && settings->ContainsKey(key) ? settings->GetValueFloat(key) : 0.0f;
}

// The field is zeroed before the animator is called. If the animator reports the end from inside
// that call, AnimationFinished no longer matches the id, and a slide that was cut short can't
// switch touch back on.
void Finish(int& id)
{
    if (id != 0)
    {
        const int running = id;
        id = 0;
        Animator::Instance()->FinishAnimation(running);
    }
}

} // namespace

// Both pending flags start true, so the first Update refreshes and the first Show chooses a page,
// unless SetReturningFromGame or ScrollToPage has cleared the position flag by then.
ChapterSelectionView::ChapterSelectionView()
    : m_refreshPending(true), m_positionPending(true), m_featuredArriving(false), m_panelShownAnimation(0),
      m_panelHiddenAnimation(0), m_totalStarsAnimation(0), m_panelHidden{0, 0}, m_panelShown{0, 0},
      m_totalStarsHidden{0, 0}, m_totalStarsShown{0, 0}
{
}

ChapterSelectionView::~ChapterSelectionView()
{
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
    SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
}

void ChapterSelectionView::Init(const UIRect& frame)
{
    View::Init(frame);
    SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    zq::GameState& game = State();
    const int profile = game.settings.activeProfile;
    // If loading fails for the active profile, the progress held in memory is written out as that
    // profile's file.
    if (!zq::SerializationUtils::Load(game.progress, zq::AppConfig::GameProgressFile, profile))
    {
        zq::SerializationUtils::Save(game.progress, zq::AppConfig::GameProgressFile, profile);
    }

    Containers::DataDictionary* const settings = Settings(lang::String());
    m_background.SetViewName("Background");
    m_background.Init(settings);
    // Texts 0, 1 and 2 belong to pages 4, 5 and 6, the books without a chapter star count.
    for (int i = 0; i < 3; ++i)
    {
        m_infoTexts[i] = StringOf(settings, lang::Format("CustomChapterInfo{0}", i).format().c_str());
    }

    m_back.SetViewName("ButtonBack");
    m_back.Init(Settings("ButtonBack"));
    m_back.SetDelegate(this);
    m_panel.SetViewName("PanelRight");
    Containers::DataDictionary* const panel = Settings("PanelRight");
    m_panel.Init(panel);
    m_panel.SetDelegate(this);

    // Book sizes and offsets in the layout are percentages of the native screen: a BookWidth of 40
    // on a screen 1000 wide gives bw = 400.
    const float w = static_cast<float>(zq::GameParams::NativeScreenWidth);
    const float h = static_cast<float>(zq::GameParams::NativeScreenHeight);
    const float bw = w * 0.01f * FloatOf(panel, "BookWidth");
    const float bh = h * 0.01f * FloatOf(panel, "BookHeight");
    const float bx = w * 0.01f * FloatOf(panel, "BookX");
    const float by = h * 0.01f * FloatOf(panel, "BookY");
    const lang::String pattern = StringOf(panel, "ChapterImageName");
    const lang::String lock = StringOf(panel, "ChapterImageLock");
    for (int i = 0; i < BookCount; ++i)
    {
        const lang::String image = lang::Format(pattern, BookKeys[i]).format();
        lang::Ptr<Button> book = new Button();
        book->SetViewName(lang::Format("Button_{0}", i).format());
        book->Init(UIPoint{0, 0});
        // Both states use the same picture; a locked book differs only by the overlay set for the
        // disabled state below.
        book->SetImageForState(image, Button::STATE_NORMAL, true);
        book->SetImageForState(image, Button::STATE_DISABLED, true);
        book->ResizeFrameToImage(Button::STATE_NORMAL, true);
        // Each book is centred in a slot bw wide, and the slots start half a slot in. With bw =
        // 400, bx = 0 and a book 300 wide, book 2 has its slot at 1000 and its position at 1050.
        const float x = (static_cast<float>(i) + 0.5f) * bw + bx;
        if (zq::DeviceParams::AssetScalingForWidescreen)
        {
            book->SetScale(0.85f);
            // Besides the smaller scale, the middle term moves the book by -0.05 of the slot
            // height: for bh = 600 it is 90 / -3 = -30.
            book->SetPosition(UIPoint{x + (bw - book->GetSize().width) * 0.5f,
                                      by + (bh - 0.85f * bh) / -3.0f + (bh - book->GetSize().height) * 0.5f});
        }
        else
        {
            book->SetPosition(
                UIPoint{x + (bw - book->GetSize().width) * 0.5f, by + (bh - book->GetSize().height) * 0.5f});
        }
        book->SetDelegate(this);
        book->SetChangeAlpha(false);
        // Books start locked; Refresh opens those whose condition holds.
        book->SetState(Button::STATE_DISABLED);
        book->SetOverlayForState(lock, Button::STATE_DISABLED, UIPoint{4, 0});
        // Init may find books from an earlier run. The old one leaves its parent before the
        // pointer is replaced, so that the panel doesn't hold two books for one slot.
        if (m_books[i])
        {
            m_books[i]->RemoveFromParentView();
        }
        m_books[i] = book;
        m_panel.AddSubview(*book);
    }

    // Seven slots of content with a page one slot wide make one page per book, which lets the
    // active page serve as a book index.
    m_panel.SetContentSize(UISize{BookCount * bw, m_panel.GetSize().height});
    m_panel.SetPageSize(UISize{bw, bh});
    m_panel.SetPageControlAreaLength(0.5f * bw);
    m_panel.setScrollingByTap(true);

    m_pages.SetViewName("ChapterPages");
    m_pages.Init(Settings("ChapterPages"));
    m_pages.SetPageCount(BookCount);
    // The page control only displays; its page follows the panel through ScrollViewMoved and
    // ScrollToPage.
    m_pages.SetInteraction(false);
    m_imageTotalStars.SetViewName("ImageTotalStars");
    m_imageTotalStars.Init(Settings("ImageTotalStars"));
    m_labelTotalStars.SetViewName("LabelTotalStars");
    m_labelTotalStars.Init(Settings("ImageTotalStars/LabelTotalStars"));
    m_imageTotalStars.AddSubview(m_labelTotalStars);
    m_imageTotalStars.SetInteraction(false);
    m_labelChapterStars.SetViewName("LabelChapterStars");
    m_labelChapterStars.Init(Settings("LabelChapterStars"));
    m_imageChapterStars.SetViewName("ImageChapterStars");
    m_imageChapterStars.Init(Settings("ImageChapterStars"));
    m_imageChapterStars.SetInteraction(false);
    m_labelInfoText.SetViewName("LabelInfoText");
    m_labelInfoText.Init(Settings("LabelInfoText"));

    if (m_badge)
    {
        m_badge->RemoveFromParentView();
    }
    m_badge = new ImageView();
    m_badge->SetImage("BUTTON_LEVELAD", false);
    m_badge->ResizeFrameToImage(true, true);
    Button& featured = *m_books[FeaturedBook];
    // The badge is placed from the book's scaled size, with 0.68 of its width inside the right
    // edge and 0.32 of its height past the edge of smaller y. For a centre of (200, 300), a 200 by
    // 300 book at scale 1 and a 50 by 50 badge, the position is (266, 134).
    const UISize size = featured.GetSize();
    const float s = featured.GetScale();
    const UIPoint centre = featured.GetCenter();
    m_badge->SetPosition(UIPoint{centre.x + 0.5f * s * size.width - 0.68f * m_badge->GetSize().width,
                                 centre.y - 0.5f * s * size.height - 0.32f * m_badge->GetSize().height});
    featured.AddSubview(*m_badge);

    // Only direct children are listed: the books hang on the panel, the badge on the featured book
    // and the total's label on its image, so they move with their parents.
    View* const order[] = {&m_background,        &m_pages,         &m_panel,           &m_labelChapterStars,
                           &m_imageChapterStars, &m_labelInfoText, &m_imageTotalStars, &m_back};
    for (View* const view : order)
    {
        AddSubview(*view);
    }
    // The anchors must be resolved before the positions below are read, since those become the end
    // points of every slide.
    UpdateViewAnchors(true, true);

    // The layout gives the hidden places. The star counter's shown place is its mirror image about
    // y = h: with h = 768, a hidden y of 778 and a height of 60, it is 1536 - 778 - 60 = 698, so
    // 10 past the edge becomes 10 inside it. The panel's shown place is one screen width to the
    // left.
    m_totalStarsHidden = m_imageTotalStars.GetPosition();
    m_totalStarsShown = {m_totalStarsHidden.x,
                         2.0f * h - m_totalStarsHidden.y - m_imageTotalStars.GetSize().height};
    m_panelHidden = m_panel.GetPosition();
    m_panelShown = {m_panelHidden.x - w, m_panelHidden.y};
}

lang::String ChapterSelectionView::GetName() const
{
    return "ChapterSelectionView";
}

// The four chapters ask their own location record, the other books a flag each. An index outside 0
// to 6 counts as locked.
bool ChapterSelectionView::IsBookOpen(int book)
{
    const zq::GameProgress& progress = State().progress;
    switch (book)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        return progress.locations[book].unlocked != 0;
    case 4:
        return progress.featuredLevelsUnlocked != 0;
    case 5:
        return progress.sharedLevels.unlocked != 0;
    case 6:
        return progress.ownLevels.unlocked != 0;
    default:
        return false;
    }
}

void ChapterSelectionView::SetRefreshPending()
{
    const lang::ScopedLock lock(m_flagsLock);
    m_refreshPending = true;
}

bool ChapterSelectionView::IsRefreshPending()
{
    const lang::ScopedLock lock(m_flagsLock);
    return m_refreshPending;
}

void ChapterSelectionView::Update(float dt)
{
    View::Update(dt);
    bool refresh = false;
    {
        // The flag is copied and the lock released before Refresh runs, because Refresh takes the
        // same lock itself, directly and again in NewFeaturedLevelsAvailable.
        const lang::ScopedLock lock(m_flagsLock);
        refresh = m_refreshPending;
    }
    if (refresh)
    {
        Refresh();
    }
}

void ChapterSelectionView::Refresh()
{
    {
        // Cleared before the work, not after it: a notification that arrives meanwhile sets the
        // flag again and gets its own refresh on a later Update.
        const lang::ScopedLock lock(m_flagsLock);
        m_refreshPending = false;
    }
    zq::GameState& game = State();
    // Runs ahead of the loop so that an unlock it records is already visible in this pass. The
    // loop only opens books; nothing here locks one again.
    zq::GameProgressUtils::CheckForNewLocationUnlocks(game.progress);
    for (int i = 0; i < BookCount; ++i)
    {
        if (IsBookOpen(i))
        {
            m_books[i]->SetState(Button::STATE_NORMAL);
        }
    }

    const int page = m_panel.GetActivePage();
    if (page < 4)
    {
        m_imageChapterStars.SetVisible(true);
        m_labelChapterStars.SetVisible(true);
        m_labelInfoText.SetVisible(false);
        // Overwrites the shared game.location with the chapter on screen, as UpdateChapterPosition
        // does too. ButtonPressed therefore loads the chosen chapter afresh and doesn't rely on
        // what is left here.
        zq::LocationInfoUtils::Load(game.location, page);
        m_labelChapterStars.SetNonLocalizedText(
            lang::Format("{0}/{1}", game.progress.locations[page].stars,
                         zq::LocationInfoUtils::GetMaxStarCount(game.location))
                .format());
        m_labelChapterStars.UpdateViewAnchors(false, false);
        m_imageChapterStars.UpdateViewAnchors(false, false);
    }
    else
    {
        m_imageChapterStars.SetVisible(false);
        m_labelChapterStars.SetVisible(false);
        m_labelInfoText.SetVisible(true);
        // Page 4 takes text 0, page 5 text 1 and page 6 text 2; the limit keeps the index within
        // the array.
        m_labelInfoText.SetText(m_infoTexts[std::min(page - 4, 2)], lang::String());
        m_labelInfoText.UpdateViewAnchors(false, false);
    }
    m_labelTotalStars.SetNonLocalizedText(
        lang::Format("{0}", zq::GameProgressUtils::GetCollectedStarCount(game.progress)).format());

    const bool arriving = NewFeaturedLevelsAvailable();
    m_pages.SetNewContentIndicator(FeaturedBook, arriving);
    m_badge->SetVisible(arriving);
}

// Loads the stored featured levels and the active profile's state on every call, which is why it
// belongs in Refresh and not in each frame. Eight unvisited levels give true at once; with seven,
// or a visited set, the arriving flag decides. The caller must not hold m_flagsLock.
bool ChapterSelectionView::NewFeaturedLevelsAvailable()
{
    const zq::GameState& game = State();
    const std::unique_ptr<zq::LocationInfo> featured = std::make_unique<zq::LocationInfo>();
    zq::LocationInfoUtils::LoadFromDocs(*featured, zq::AppConfig::FeaturedDir);
    const std::unique_ptr<zq::LocationState> state = std::make_unique<zq::LocationState>();
    zq::LocationStateUtils::Load(*state, *featured, game.settings.activeProfile);
    if (zq::LocationInfoUtils::GetLevelCount(*featured) >= FeaturedMinimum && !state->visited)
    {
        return true;
    }
    const lang::ScopedLock lock(m_flagsLock);
    return m_featuredArriving;
}

void ChapterSelectionView::UpdateChapterPosition()
{
    zq::GameState& game = State();
    // Page 0 stands if every chapter is complete. With chapters 0 and 1 full and a star missing in
    // 2, the loop stops at page 2.
    int page = 0;
    for (int i = 0; i < zq::LocationInfoUtils::ChapterCount; ++i)
    {
        zq::LocationInfoUtils::Load(game.location, i);
        if (game.progress.locations[i].stars < zq::LocationInfoUtils::GetMaxStarCount(game.location))
        {
            page = i;
            break;
        }
    }
    m_panel.SetActivePage(page, false);
}

void ChapterSelectionView::SetReturningFromGame(bool returning)
{
    // Back from a game, the next Show leaves the panel on its page; otherwise it looks for the
    // first incomplete chapter.
    m_positionPending = !returning;
}

void ChapterSelectionView::ScrollToPage(int page)
{
    m_panel.SetActivePage(page, false);
    m_pages.SetActivePage(page);
    // Without this the next Show could replace the page asked for here.
    m_positionPending = false;
}

void ChapterSelectionView::PurgeLevelSelectionThumbs()
{
    // The cast gives null when there is no such scene or it is of another type, and then nothing
    // is purged.
    if (LevelSelectionScene* const levels =
            dynamic_cast<LevelSelectionScene*>(SceneManager::Instance()->GetScene("LevelSelectionScene")))
    {
        levels->PurgeThumbs();
    }
}

void ChapterSelectionView::OpenBrowser(const char* event, int locationIndex, const char* scene)
{
    PurgeLevelSelectionThumbs();
    zq::AnalyticsUtils::LogEvent(event);
    zq::GameState& game = State();
    // The browsers start from a blank location with a negative index, so nothing of a chapter
    // loaded earlier carries over. It is set before the push, so the new scene finds it in place.
    game.location = zq::LocationInfo();
    game.location.index = locationIndex;
    SceneManager::Instance()->PushScene(scene);
}

void ChapterSelectionView::ButtonPressed(int viewId)
{
    if (viewId == m_back.GetID())
    {
        PurgeLevelSelectionThumbs();
        SceneManager::Instance()->PopScene();
        return;
    }
    int book = -1;
    for (int i = 0; i < BookCount; ++i)
    {
        if (m_books[i] && m_books[i]->GetID() == viewId)
        {
            book = i;
        }
    }
    // The progress is asked again here, so a press opens a book by its current condition and not
    // by the button's state.
    if (book < 0 || !IsBookOpen(book))
    {
        return;
    }
    zq::GameState& game = State();
    switch (book)
    {
    case 4:
        OpenBrowser("Choose Featured Levels", -1, "FeaturedLevelsScene");
        break;
    case 5:
        OpenBrowser("Choose Rivuz er Irororurazur", -2, "RivuzErIrororurazurScene");
        break;
    case 6:
        OpenBrowser("Choose My Contraptions", -3, "MyContraptionsScene");
        break;
    default:
        zq::AnalyticsUtils::LogEvent(lang::Format("Choose Chapter {0}", book + 1).format());
        // The order matters: the state is loaded for the location just read, and both are in place
        // before the scene is pushed.
        zq::LocationInfoUtils::Load(game.location, book);
        zq::LocationStateUtils::Load(game.locationState, game.location, game.settings.activeProfile);
        SceneManager::Instance()->PushScene("LevelSelectionScene");
        if (game.location.index == 0)
        {
            showChapterComic(ChapterComicType::Begin);
        }
        break;
    }
    if (LevelSelectionScene* const levels =
            dynamic_cast<LevelSelectionScene*>(SceneManager::Instance()->GetScene("LevelSelectionScene")))
    {
        levels->SetReturningFromGame(false);
    }
    // Coming back from the chosen screen then keeps the panel on this book.
    m_positionPending = false;
}

void ChapterSelectionView::Slide(bool show)
{
    Animator* const animator = Animator::Instance();
    // Both earlier slides are ended first, so a Show during a Hide, or the reverse, never leaves
    // two animations moving the panel.
    Finish(m_panelHiddenAnimation);
    Finish(m_panelShownAnimation);
    // Sets the panel squarely on its active page, without animation, in case it was caught between
    // two pages.
    m_panel.SetActivePage(m_panel.GetActivePage(), false);
    const UIPoint& panelTo = show ? m_panelShown : m_panelHidden;
    const int panel = animator->Animate(&m_panel, ViewAnimation::MoveTo(m_panel, panelTo.x, panelTo.y), this);
    (show ? m_panelShownAnimation : m_panelHiddenAnimation) = panel;
    Finish(m_totalStarsAnimation);
    const UIPoint& starsTo = show ? m_totalStarsShown : m_totalStarsHidden;
    // No delegate here: touch waits for the panel's slide alone.
    m_totalStarsAnimation = animator->Animate(
        &m_imageTotalStars, ViewAnimation::MoveTo(m_imageTotalStars, starsTo.x, starsTo.y), nullptr);
}

void ChapterSelectionView::Show(bool)
{
    m_panel.Show(true);
    // Touch stays off until AnimationFinished sees the id of the slide started below. The refresh
    // waits for Update, so it already works with the page chosen here.
    SetInteraction(false);
    SetRefreshPending();
    if (m_positionPending)
    {
        UpdateChapterPosition();
    }
    Slide(true);
}

void ChapterSelectionView::Hide(bool)
{
    m_panel.Hide(true);
    SetInteraction(false);
    Slide(false);
}

void ChapterSelectionView::AnimationFinished(int id)
{
    // 0 in a field means no slide is running, so an id of 0 must not match it. Only the end of the
    // inward slide restores touch.
    if (id != 0 && id == m_panelShownAnimation)
    {
        m_panelShownAnimation = 0;
        SetInteraction(true);
    }
    else if (id != 0 && id == m_panelHiddenAnimation)
    {
        m_panelHiddenAnimation = 0;
    }
}

void ChapterSelectionView::ScrollViewFinishedDecelerating(int)
{
    SetInteraction(true);
}

void ChapterSelectionView::ScrollViewMoved(int viewId)
{
    // A refresh is asked for only when the page control returns true, which spares most scroll
    // steps the loading that Refresh does.
    if (viewId == m_panel.GetID() && m_pages.SetActivePage(m_panel.GetActivePage()))
    {
        SetRefreshPending();
    }
}

void ChapterSelectionView::FeaturedLevelDownloadCompleted(const DownloadOperation*)
{
    // Touches only the flags, since it runs off the thread that draws. The test makes a pack of 20
    // levels cause one refresh, not 20.
    const lang::ScopedLock lock(m_flagsLock);
    if (!m_featuredArriving)
    {
        m_featuredArriving = true;
        m_refreshPending = true;
    }
}

void ChapterSelectionView::FeaturedLevelsPackDownloadCompleted(const DownloadOperation*)
{
    const lang::ScopedLock lock(m_flagsLock);
    // Once the pack is in, the badge depends on the stored levels alone.
    if (m_featuredArriving)
    {
        m_featuredArriving = false;
        m_refreshPending = true;
    }
}

void ChapterSelectionView::FeaturedLevelsPackDownloadFailed(const DownloadOperation* operation)
{
    // A failed pack ends the arriving state just as a finished one does.
    FeaturedLevelsPackDownloadCompleted(operation);
}

} // namespace UI
