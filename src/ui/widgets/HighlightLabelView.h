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
    // Measures every word, markers left out, in the font it is drawn in; a row wider than the frame
    // shrinks the text as the label view's does. A frame width or height of -1 is automatic.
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
    // A row's width as DrawLine draws it, the flag going on to the next row as its font does.
    static int RowWidth(const lang::String& row, const game::BitmapFont& normal,
                        const game::BitmapFont& highlight, bool& highlighted);
    // The tokens in rows of the width; a word wider than the width has a row of its own.
    void LayOut(const std::vector<Token>& tokens, const game::BitmapFont& normal,
                const game::BitmapFont& highlight, float width, bool autoWidth);

    lang::String m_highlightFontName;
    // The font of the part being drawn; null outside Draw.
    game::BitmapFont* m_font;
};

} // namespace UI
