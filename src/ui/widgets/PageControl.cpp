/*
 * Lays out a row of page images and the active page's number. Setters either mark the layout
 * stale, for Update to redo, or lay it out at once. RefreshPages rebuilds everything from the page
 * count, the active page, the new-content flags and the image names, and is the place where an
 * active page outside the count is put back to 0. Init has to run before the flags are set,
 * because AddParts attaches the images and the label and clears the flags.
 */
#include "ui/widgets/PageControl.h"

#include "Containers/DataDictionary.h"
#include "game/Sprite.h"
#include "lang/Format.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/ViewEnvironment.h"

#include <algorithm>

namespace UI
{

namespace
{

float WidthOf(const lang::String& sprite)
{
    const game::Sprite* const found = ResourceProxy::Instance()->GetSprite(sprite);
    return found ? static_cast<float>(found->getWidth()) : 0.0f;
}

float HeightOf(const lang::String& sprite)
{
    const game::Sprite* const found = ResourceProxy::Instance()->GetSprite(sprite);
    return found ? static_cast<float>(found->getHeight()) : 0.0f;
}

} // namespace

PageControl::PageControl()
    : m_dirty(true), m_activePage(0), m_pageCount(0), m_spacing(0), m_newContent{}, m_showPageNumber(true),
      m_firstNumberedPage(0)
{
}

void PageControl::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    if (!settings)
    {
        AddParts();
        return;
    }
    const struct
    {
        const char* key;
        PageState state;
    } images[] = {{"ImageActive", PAGE_ACTIVE},
                  {"ImageInactive", PAGE_INACTIVE},
                  {"ImageNewContentActive", PAGE_NEW_CONTENT_ACTIVE},
                  {"ImageNewContentInactive", PAGE_NEW_CONTENT_INACTIVE}};
    for (const auto& image : images)
    {
        if (settings->ContainsKey(image.key))
        {
            SetImageForState(settings->GetValueString(image.key), image.state);
        }
    }
    if (settings->ContainsKey("ImagePadding"))
    {
        SetContentPadding(settings->GetValueFloat("ImagePadding"));
    }
    if (Containers::DataDictionary* const label =
            settings->ContainsKey("Label") ? settings->GetValueDictionary("Label") : nullptr)
    {
        m_label.SetViewName(lang::Format("Label{0}", GetViewName()).format());
        m_label.Init(label);
    }
    if (settings->ContainsKey("ShowPageNumber"))
    {
        SetPageNumberVisible(settings->GetValueBool("ShowPageNumber"));
    }
    AddParts();
}

void PageControl::Init(const UIRect& frame)
{
    View::Init(frame);
    AddParts();
}

void PageControl::AddParts()
{
    AddSubview(m_label);
    for (int i = 0; i < MaxPages; ++i)
    {
        m_pageImages[i].SetVisible(false);
        m_pageImages[i].SetInteraction(false);
        AddSubview(m_pageImages[i]);
        m_newContent[i] = false;
    }
}

// The enum's values are sums: 2 for new content plus 1 for active, so an active page with new
// content gives 3, PAGE_NEW_CONTENT_ACTIVE. The page indexes m_newContent unchecked and must lie
// in 0 to MaxPages - 1.
PageControl::PageState PageControl::StateOf(int page) const
{
    return static_cast<PageState>((m_newContent[page] ? 2 : 0) + (page == m_activePage ? 1 : 0));
}

void PageControl::SetPageCount(int count)
{
    m_pageCount = std::max(0, std::min(count, MaxPages));
    RefreshPages();
}

bool PageControl::SetActivePage(int page)
{
    if (page == m_activePage)
    {
        return false;
    }
    const int previous = m_activePage;
    m_activePage = page;
    // Both images change at once, since the old page loses its active image and the new one gains
    // it; the label follows at the next Update. A page beyond the array is stored but changes no
    // image.
    for (const int changed : {previous, page})
    {
        if (changed >= 0 && changed < MaxPages)
        {
            UpdatePageSprite(changed);
        }
    }
    m_dirty = true;
    return true;
}

void PageControl::SetImageForState(const lang::String& name, PageState state)
{
    m_stateImages[state] = name;
    m_dirty = true;
}

void PageControl::SetContentPadding(float percent)
{
    // 2 percent of a screen 1000 wide is a gap of 20.
    m_spacing = percent * ViewEnvironment::Get().NativeScreenSize().width / 100;
    m_dirty = true;
}

void PageControl::RefreshIfPaged()
{
    if (m_pageCount > 0)
    {
        RefreshPages();
    }
}

void PageControl::SetNewContentIndicator(int page, bool newContent)
{
    if (page < 0 || page >= MaxPages)
    {
        return;
    }
    m_newContent[page] = newContent;
    RefreshIfPaged();
}

void PageControl::SetPageNumberVisible(bool visible)
{
    m_showPageNumber = visible;
    RefreshIfPaged();
}

void PageControl::SetStartPageForNumbering(int page)
{
    m_firstNumberedPage = page;
    RefreshIfPaged();
}

void PageControl::UpdatePageSprite(int page)
{
    m_pageImages[page].SetImage(m_stateImages[StateOf(page)], false);
}

void PageControl::Update(float dt)
{
    View::Update(dt);
    if (m_dirty)
    {
        m_dirty = false;
        RefreshPages();
    }
}

void PageControl::RefreshPages()
{
    if (m_activePage >= m_pageCount || m_activePage < 0)
    {
        m_activePage = 0;
    }
    for (ImageView& image : m_pageImages)
    {
        image.SetVisible(false);
    }
    if (m_activePage < m_firstNumberedPage)
    {
        m_label.SetVisible(false);
    }
    else
    {
        // Numbers count from 1 at the first numbered page: active page 4 with first page 2 shows
        // 3.
        m_label.SetNonLocalizedText(lang::Format("{0}", m_activePage - m_firstNumberedPage + 1).format());
        m_label.SetVisible(m_showPageNumber);
    }
    const float w = WidthOf(m_stateImages[PAGE_INACTIVE]);
    const float h = HeightOf(m_stateImages[PAGE_ACTIVE]);
    const int n = m_pageCount;
    const UIPoint centre = GetCenter();
    // The row is n widths plus n - 1 gaps, centred: for a centre of 200, 3 pages of width 20 and a
    // spacing of 10, it is 80 wide and starts at 160.
    const float x0 = centre.x - n * w / 2 - (n - 1) * m_spacing / 2;
    for (int i = 0; i < n; ++i)
    {
        ImageView& image = m_pageImages[i];
        image.Init(UIPoint{0, 0});
        UpdatePageSprite(i);
        // The size is read next, so the sprite must be set and the frame fitted first.
        image.ResizeFrameToImage(true, true);
        const UISize size = image.GetSize();
        const float x = x0 + i * (w + m_spacing);
        // Centres the image in a band of height h at the bottom: in a height of 100 with h 20, an
        // image 10 high gets y 85.
        const float y = (GetSize().height - size.height) - (h - size.height) / 2;
        image.SetPosition({x - (size.width - w) / 2, y});
        image.SetVisible(true);
        if (i == m_activePage)
        {
            m_label.SetPosition(
                {x - (m_label.GetSize().width - w) / 2, y - m_label.GetSize().height + h / 2.05f});
        }
    }
    // Drawn above the images.
    RemoveSubview(m_label);
    View::AddSubview(m_label);
}

} // namespace UI
