#pragma once

#include "ui/widgets/LabelView.h"

namespace UI
{

// The marker that encloses a highlighted passage.
extern const lang::String HighlightMarker;

// A label whose passages between markers are drawn in a second font; the markers are not drawn. A
// passage that a row break interrupts goes on in the highlight font on the next row.
class HighlightLabelView : public LabelView
{
public:
    HighlightLabelView();

    using LabelView::Init;
    // The label's keys and "HilightFont".
    void Init(Containers::DataDictionary* settings) override;
    void Draw(gr::Context* context, UIRect screenRect) override;
    // Measures every word, markers left out, in the font it is drawn in. A frame width or height of -1
    // is automatic.
    void WrapText(const lang::String& text) override;

    void SetHighlightFont(const lang::String& name) { m_highlightFontName = name; }
    const lang::String& GetHighlightFontName() const { return m_highlightFontName; }
    // One row, its parts measured and aligned together.
    void DrawLine(gr::Context* context, UIRect screenRect, lang::String& line, game::BitmapFont* normalFont,
                  game::BitmapFont* highlightFont, float y);

private:
    // The width of a text's parts between markers, alternating fonts from highlighted or not; the flag
    // ends as the last part's.
    static int MeasureParts(const lang::String& text, const game::BitmapFont& normal,
                            const game::BitmapFont& highlight, bool& highlighted);

    lang::String m_highlightFontName;
    // The font of the part being drawn; null outside Draw.
    game::BitmapFont* m_font;
};

} // namespace UI
