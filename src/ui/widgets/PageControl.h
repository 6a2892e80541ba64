#pragma once

#include "ui/widgets/ImageView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// A centred row of page indicators, one per page, with the active page's number above it; laid out
// again in the update after a change.
class PageControl : public View
{
public:
    enum PageState
    {
        PAGE_INACTIVE = 0,
        PAGE_ACTIVE = 1,
        PAGE_NEW_CONTENT_INACTIVE = 2,
        PAGE_NEW_CONTENT_ACTIVE = 3
    };
    static constexpr int MaxPages = 30;

    PageControl();

    // Unlike a plain view's, with the row's images and label as subviews.
    void Init(const UIRect& frame) override;
    // The view's keys, then "ImageActive", "ImageInactive", "ImageNewContentActive",
    // "ImageNewContentInactive", "ImagePadding" (percent of the screen width), "Label" (the number's
    // label settings) and "ShowPageNumber".
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;

    // More than the control can show are clamped.
    void SetPageCount(int count);
    int GetPageCount() const { return m_pageCount; }
    // False when the page was already active.
    bool SetActivePage(int page);
    bool IsActivePage(int page) const { return page == m_activePage; }
    int GetActivePage() const { return m_activePage; }
    void SetImageForState(const lang::String& name, PageState state);
    void SetContentPadding(float percent);
    // Pages outside the control's range are ignored.
    void SetNewContentIndicator(int page, bool newContent);
    void SetPageNumberVisible(bool visible);
    void SetStartPageForNumbering(int page);
    void UpdatePageSprite(int page);
    void RefreshPages();

    const ImageView& GetPageImage(int page) const { return m_pageImages[page]; }
    const OutlineLabelView& GetLabel() const { return m_label; }

private:
    void AddParts();
    PageState StateOf(int page) const;
    void RefreshIfPaged();

    bool m_dirty;
    int m_activePage;
    int m_pageCount;
    float m_spacing;
    ImageView m_pageImages[MaxPages];
    bool m_newContent[MaxPages];
    OutlineLabelView m_label;
    lang::String m_stateImages[4];
    bool m_showPageNumber;
    int m_firstNumberedPage;
};

} // namespace UI
