#pragma once

#include "ui/widgets/LabelView.h"

namespace UI
{

// Outlined text: the label itself shows the text in the outline font that the profile's "Fonts"
// settings name for the main font, and an inner label, its subview drawn on top, shows the same text
// in the main font inset by the outline's offsets. A main font the settings do not list is drawn alone,
// without an outline.
class OutlineLabelView : public LabelView
{
public:
    OutlineLabelView();

    using LabelView::Init;
    void Init(const UIRect& frame) override;
    void Init(Containers::DataDictionary* settings) override;

    void SetScale(float scale) override;
    void SetAlpha(float alpha) override;
    void SetFrame(const UIRect& frame) override;
    void SetPosition(const UIPoint& position) override;
    // A component of -1 keeps the current width or height.
    void SetSize(const UISize& size) override;
    // The main font, with the outline font and offsets of its "Fonts" entry.
    void SetFont(const lang::String& name) override;
    void SetAnchor(const game::Anchor& anchor) override;
    void SetText(const char* id) override;
    void SetText(const lang::String& id, const lang::String& argument) override;
    void SetNonLocalizedText(const lang::String& text) override;
    void SetWordWrapping(bool wrapping) override;
    void SetMaxLetters(int letters) override;
    void SetMaxRows(int rows) override;
    void ReWrap() override;

    const LabelView& GetInnerLabel() const { return m_inner; }
    int GetOutlineOffsetX() const { return m_offsetX; }
    int GetOutlineOffsetY() const { return m_offsetY; }

private:
    UIRect InnerFrame() const;

    int m_offsetX;
    int m_offsetY;
    LabelView m_inner;
};

} // namespace UI
