#pragma once

#include "lang/Mutex.h"
#include "lang/Ptr.h"
#include "lang/String.h"
#include "sharing/SharingManagerDelegate.h"
#include "ui/scenes/AnimatorDelegate.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/ButtonDelegate.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/ScrollViewDelegate.h"
#include "ui/widgets/View.h"

namespace UI
{

// The hub between the main menu and the levels: seven books on a horizontally paged panel (the four
// chapters, the featured levels, the shared levels and the player's own levels), the stars of the
// chapter on screen and the total. A locked book shows a lock; an open one leads to its chapter's level
// selection or to a level browser. While new featured levels wait, the featured book carries a badge.
class ChapterSelectionView : public View,
                             public ButtonDelegate,
                             public AnimatorDelegate,
                             public ScrollViewDelegate,
                             public SharingManagerDelegate
{
public:
    static const int BookCount = 7;
    static const int FeaturedBook = 4;
    // The books' keys, which also name their pictures.
    static const char* const BookKeys[BookCount];

    ChapterSelectionView();
    // Leaves the sharing manager's lists before anything of the view goes.
    ~ChapterSelectionView() override;

    void Init(const UIRect& frame) override;
    void Update(float dt) override;
    void Show(bool animated) override;
    void Hide(bool animated) override;
    lang::String GetName() const override;

    void ButtonPressed(int viewId) override;
    void AnimationFinished(int id) override;
    void ScrollViewMoved(int viewId) override;
    void ScrollViewFinishedDecelerating(int viewId) override;
    // Turns the panel at once to the first chapter whose stars are not all collected.
    virtual void UpdateChapterPosition();
    virtual void SetReturningFromGame(bool returning);
    // Notifications of the featured pack's download, on the transfers' threads.
    void FeaturedLevelDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadCompleted(const DownloadOperation* operation) override;
    void FeaturedLevelsPackDownloadFailed(const DownloadOperation* operation) override;

    void ScrollToPage(int page);
    // At least 8 stored featured levels not yet visited, or levels of a pack arriving.
    bool NewFeaturedLevelsAvailable();
    // Books, counters and the new-content marks brought up to date.
    void Refresh();

    bool IsRefreshPending();
    bool IsPositionPending() const { return m_positionPending; }
    const Button& GetBook(int index) const { return *m_books[index]; }
    const ImageView& GetBadge() const { return *m_badge; }
    const ScrollView& GetPanel() const { return m_panel; }
    const PageControl& GetPages() const { return m_pages; }
    const Button& GetBackButton() const { return m_back; }
    const OutlineLabelView& GetChapterStars() const { return m_labelChapterStars; }
    const OutlineLabelView& GetTotalStars() const { return m_labelTotalStars; }
    const OutlineLabelView& GetInfoText() const { return m_labelInfoText; }
    const ImageView& GetChapterStarsIcon() const { return m_imageChapterStars; }

private:
    // Whether the book's open condition of the progress record holds.
    static bool IsBookOpen(int book);
    void SetRefreshPending();
    // The panel's slide to its shown or hidden place, and the star counter's.
    void Slide(bool show);
    // Drops the level selection's thumbnails before the picker leaves for another screen.
    static void PurgeLevelSelectionThumbs();
    void OpenBrowser(const char* event, int locationIndex, const char* scene);

    lang::Mutex m_flagsLock;
    bool m_refreshPending;
    bool m_positionPending;
    bool m_featuredArriving;
    int m_panelShownAnimation;
    int m_panelHiddenAnimation;
    int m_totalStarsAnimation;
    UIPoint m_panelHidden;
    UIPoint m_panelShown;
    UIPoint m_totalStarsHidden;
    UIPoint m_totalStarsShown;
    lang::String m_infoTexts[3];
    ImageView m_background;
    Button m_back;
    ScrollView m_panel;
    lang::Ptr<Button> m_books[BookCount];
    lang::Ptr<ImageView> m_badge;
    PageControl m_pages;
    ImageView m_imageTotalStars;
    OutlineLabelView m_labelTotalStars;
    OutlineLabelView m_labelChapterStars;
    ImageView m_imageChapterStars;
    OutlineLabelView m_labelInfoText;
};

} // namespace UI
