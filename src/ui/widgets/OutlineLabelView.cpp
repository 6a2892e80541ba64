/*
 * Draws outlined text with two labels: the base class draws the text in the outline font, and
 * m_inner, a subview, draws the same text over it in the main font. The setters update both, since
 * a change made to one alone would pull the two apart. SetFont looks up the offsets that
 * InnerFrame uses, and later frame, position and size changes place the inner label by those same
 * offsets.
 */
#include "ui/widgets/OutlineLabelView.h"

#include "Containers/DataDictionary.h"
#include "ui/resources/ResourceProxy.h"

namespace UI
{

OutlineLabelView::OutlineLabelView() : m_offsetX(0), m_offsetY(0) {}

void OutlineLabelView::Init(const UIRect& frame)
{
    LabelView::Init(frame);
    AddSubview(m_inner);
}

void OutlineLabelView::Init(Containers::DataDictionary* settings)
{
    LabelView::Init(settings);
    m_inner.SetLabelType(GetLabelType());
    AddSubview(m_inner);
}

// Insets by the offset on both sides, so the size loses twice the offset: a size of 100 by 40 with
// offsets 2 and 3 gives {2, 3, 96, 34}.
UIRect OutlineLabelView::InnerFrame() const
{
    const float x = static_cast<float>(m_offsetX);
    const float y = static_cast<float>(m_offsetY);
    return {x, y, GetSize().width - 2 * x, GetSize().height - 2 * y};
}

void OutlineLabelView::SetScale(float scale)
{
    View::SetScale(scale);
    m_inner.SetScale(scale);
}

void OutlineLabelView::SetAlpha(float alpha)
{
    View::SetAlpha(alpha);
    m_inner.SetAlpha(alpha);
}

void OutlineLabelView::SetFrame(const UIRect& frame)
{
    View::SetFrame(frame);
    m_inner.SetFrame(InnerFrame());
}

void OutlineLabelView::SetPosition(const UIPoint& position)
{
    View::SetPosition(position);
    // A subview is placed relative to its parent, so the inner label stays at the offsets wherever
    // this label goes.
    m_inner.SetPosition({static_cast<float>(m_offsetX), static_cast<float>(m_offsetY)});
}

void OutlineLabelView::SetSize(const UISize& size)
{
    View::SetSize({size.width == -1 ? GetSize().width : size.width,
                   size.height == -1 ? GetSize().height : size.height});
    const UIRect inner = InnerFrame();
    m_inner.SetSize({inner.width, inner.height});
    UpdateViewAnchors(true, false);
}

void OutlineLabelView::SetFont(const lang::String& name)
{
    const Containers::DataDictionary* const fonts = ResourceProxy::Instance()->GetSettings("Fonts", "Fonts");
    const Containers::DataDictionary* const entry =
        fonts && fonts->ContainsKey(name) ? fonts->GetValueDictionary(name) : nullptr;
    // A missing key counts as 0; an unlisted font has no outline.
    m_offsetX = entry ? entry->GetValueInteger("OutlineOffsetX") : 0;
    m_offsetY = entry ? entry->GetValueInteger("OutlineOffsetY") : 0;
    // Needs the new offsets, so it comes after the lookup.
    m_inner.SetFrame(InnerFrame());
    m_inner.SetFont(name);
    LabelView::SetFont(entry && entry->ContainsKey("OutlineFont") ? entry->GetValueString("OutlineFont")
                                                                  : lang::String());
}

void OutlineLabelView::SetAnchor(const game::Anchor& anchor)
{
    LabelView::SetAnchor(anchor);
    m_inner.SetAnchor(anchor);
}

void OutlineLabelView::SetText(const char* id)
{
    // The two-argument overload reaches both labels, so the base's one-argument version is not
    // called.
    SetText(lang::String(id ? id : ""), lang::String());
}

void OutlineLabelView::SetText(const lang::String& id, const lang::String& argument)
{
    LabelView::SetText(id, argument);
    m_inner.SetText(id, argument);
}

void OutlineLabelView::SetNonLocalizedText(const lang::String& text)
{
    LabelView::SetNonLocalizedText(text);
    m_inner.SetNonLocalizedText(text);
}

void OutlineLabelView::SetWordWrapping(bool wrapping)
{
    LabelView::SetWordWrapping(wrapping);
    m_inner.SetWordWrapping(wrapping);
}

void OutlineLabelView::SetMaxLetters(int letters)
{
    LabelView::SetMaxLetters(letters);
    m_inner.SetMaxLetters(letters);
}

void OutlineLabelView::SetMaxRows(int rows)
{
    LabelView::SetMaxRows(rows);
    m_inner.SetMaxRows(rows);
}

void OutlineLabelView::ReWrap()
{
    if (IsWordWrapping())
    {
        WrapText(GetText());
        // The inner label breaks the text itself, in its own font and narrower frame.
        m_inner.ReWrap();
    }
}

} // namespace UI
