/*
 * Lays out and draws text that changes between two fonts at every marker. WrapText cuts the text
 * into tokens, LayOut joins them into m_rows, and FitRows sets m_textScale when a row is still
 * wider than the frame; Draw then walks the same rows at that scale. Rows keep their markers, so
 * measuring and drawing both split them again and must change fonts in step. The font in force
 * passes from row to row, as a flag while measuring and as m_font while drawing, so rows must be
 * handled from first to last.
 */
#include "ui/widgets/HighlightLabelView.h"

#include "Containers/DataDictionary.h"
#include "game/BitmapFont.h"
#include "ui/resources/ResourceProxy.h"

#include <algorithm>

namespace UI
{

// Splitting uses the whole marker, but the tests for a marker at a row's end compare only its
// first character, so they rely on it being one character long.
const lang::String HighlightMarker = "*";

HighlightLabelView::HighlightLabelView() : m_font(nullptr) {}

void HighlightLabelView::Init(Containers::DataDictionary* settings)
{
    LabelView::Init(settings);
    if (settings && settings->ContainsKey("HilightFont"))
    {
        SetHighlightFont(settings->GetValueString("HilightFont"));
    }
}

// Started with the flag false, "a*b*c" measures a in the normal font, b in the highlight font and
// c in the normal one, and leaves the flag false. The caller passes the same flag on to the next
// piece of text.
int HighlightLabelView::MeasureParts(const lang::String& text, const game::BitmapFont& normal,
                                     const game::BitmapFont& highlight, bool& highlighted)
{
    const lang::Array<lang::String> parts = text.split(HighlightMarker);
    int width = 0;
    for (int i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
        {
            highlighted = !highlighted;
        }
        width += WidthOf(highlighted ? highlight : normal, parts[i]);
    }
    return width;
}

int HighlightLabelView::RowWidth(const lang::String& row, const game::BitmapFont& normal,
                                 const game::BitmapFont& highlight, bool& highlighted)
{
    const int width = MeasureParts(row, normal, highlight, highlighted);
    // As DrawLine leaves its font after a row.
    if (row.length() > 0 && row.charAt(row.length() - 1) == HighlightMarker.charAt(0))
    {
        highlighted = false;
    }
    return width;
}

void HighlightLabelView::LayOut(const std::vector<Token>& tokens, const game::BitmapFont& normal,
                                const game::BitmapFont& highlight, float width, bool autoWidth)
{
    lang::String row;
    int rowWidth = 0;
    bool highlighted = false;
    for (size_t k = 0; k < tokens.size(); ++k)
    {
        const Token& token = tokens[k];
        // The flag is left alone here, so a highlighted passage may run across an explicit line
        // break.
        if (token.kind == Token::NEWLINE)
        {
            m_rows.add(row);
            row.clear();
            rowWidth = 0;
            continue;
        }
        // The word before it has already added the space to the row, so the token itself adds
        // nothing.
        if (token.kind == Token::SPACE)
        {
            continue;
        }
        // The row breaks where the drawn word would pass the width; its space counts once a word follows.
        const int wordWidth = MeasureParts(token.text, normal, highlight, highlighted);
        // The space is measured in the font in force after the word, since a marker inside the
        // word may have changed it.
        const int counted = wordWidth + WidthOf(highlighted ? highlight : normal, " ");
        // With a width of 100, a row of 60 takes a word of 40, because 100 is not more than 100,
        // though its space then brings the count above the width. An empty row takes a word of any
        // width, which FitRows later shrinks.
        if (!autoWidth && row.length() > 0 && static_cast<float>(rowWidth + wordWidth) > width)
        {
            m_rows.add(row);
            row = token.text + " ";
            rowWidth = counted;
            continue;
        }
        rowWidth += counted;
        row.append(token.text);
        if (k + 1 < tokens.size())
        {
            row.append(1, ' ');
        }
    }
    if (row.length() > 0)
    {
        m_rows.add(row);
    }
    // Besides the alignment, this matters for the markers: a space left at the end would hide a
    // closing marker from the tests in RowWidth and DrawLine.
    TrimRows(m_rows);
}

void HighlightLabelView::WrapText(const lang::String& text)
{
    m_rows.clear();
    m_textScale = 1.0f;
    const float W = GetSize().width;
    const float H = GetSize().height;
    const bool autoWidth = W == -1;
    const bool autoHeight = H == -1;
    ResourceProxy* const proxy = ResourceProxy::Instance();
    // A frame without width shows nothing, as the label view's, rather than a text shrunk to nothing.
    const bool room = autoWidth || W > 0;
    const game::BitmapFont* const normal =
        room && text.length() > 0 && GetFontName().length() > 0 ? proxy->GetFont(GetFontName()) : nullptr;
    const game::BitmapFont* const highlight =
        normal && m_highlightFontName.length() > 0 ? proxy->GetFont(m_highlightFontName) : nullptr;
    if (!normal || !highlight)
    {
        // One empty row keeps the row count minus one in FirstRowY from going below zero.
        m_rows.add(lang::String());
        return;
    }
    std::vector<Token> tokens;
    Tokenize(text, tokens);
    // FitRows may run this twice, so it empties the rows first. The flag lives outside the loop
    // because a passage can continue on the next row.
    const auto layOut = [&](float width)
    {
        m_rows.clear();
        LayOut(tokens, *normal, *highlight, width, autoWidth);
        int widest = 0;
        bool highlighted = false;
        for (const lang::String& row : m_rows)
        {
            widest = std::max(widest, RowWidth(row, *normal, *highlight, highlighted));
        }
        return static_cast<float>(widest);
    };
    if (autoWidth)
    {
        const float widest = layOut(W);
        // Either font may appear in a row, so the larger leading is used, here and in Draw alike.
        const int leading = std::max(normal->getLeading(), highlight->getLeading());
        ResizeToText(autoWidth, autoHeight, widest,
                     static_cast<float>(normal->getMaxDescending() + leading * m_rows.size()));
        return;
    }
    FitRows(W, layOut);
    if (autoHeight)
    {
        const int leading = std::max(normal->getLeading(), highlight->getLeading());
        // With a descent of 4, a leading of 20 and 3 rows the text is 64 high; at a scale of 0.5
        // the frame becomes 32.
        ResizeToText(false, true, W,
                     static_cast<float>(normal->getMaxDescending() + leading * m_rows.size()) * m_textScale);
    }
}

void HighlightLabelView::Draw(gr::Context* context, UIRect screenRect)
{
    if (GetText().length() == 0)
    {
        return;
    }
    View::Draw(context, screenRect);
    ResourceProxy* const proxy = ResourceProxy::Instance();
    game::BitmapFont* const normal = GetFontName().length() > 0 ? proxy->GetFont(GetFontName()) : nullptr;
    game::BitmapFont* const highlight =
        m_highlightFontName.length() > 0 ? proxy->GetFont(m_highlightFontName) : nullptr;
    if (!normal || !highlight)
    {
        return;
    }
    // The first row starts in the normal font, and DrawLine moves m_font on from there; it must
    // not be null when DrawLine is called.
    m_font = normal;
    const int leading = std::max(normal->getLeading(), highlight->getLeading());
    if (IsWordWrapping())
    {
        // The rows were laid out for the frame as the shrunk text measures it.
        const ShrunkDrawing shrunk(*context, m_textScale);
        // A frame 200 wide at a scale of 0.5 is measured as 400, the width the rows were broken
        // for.
        const UIRect measured{screenRect.x, screenRect.y, screenRect.width / m_textScale,
                              screenRect.height / m_textScale};
        float y = FirstRowY(measured.height, leading);
        for (lang::String& row : m_rows)
        {
            DrawLine(context, measured, row, normal, highlight, y);
            y += static_cast<float>(leading);
        }
    }
    else
    {
        lang::String whole = GetText();
        DrawLine(context, screenRect, whole, normal, highlight, FirstRowY(screenRect.height, leading));
    }
    m_font = nullptr;
}

void HighlightLabelView::DrawLine(gr::Context* context, UIRect screenRect, lang::String& line,
                                  game::BitmapFont* normalFont, game::BitmapFont* highlightFont, float y)
{
    if (line.length() == 0)
    {
        // m_font stays as it is, so a highlighted passage survives a blank row.
        return;
    }
    const lang::Array<lang::String> parts = line.split(HighlightMarker);
    const auto other = [normalFont, highlightFont](game::BitmapFont* font)
    { return font == normalFont ? highlightFont : normalFont; };
    int total = 0;
    // This pass only measures, so it alternates a local copy and leaves m_font for the drawing
    // pass below.
    game::BitmapFont* font = m_font;
    for (int i = 0; i < parts.size(); ++i, font = other(font))
    {
        total += WidthOf(*font, parts[i]);
    }
    float x = 0;
    const game::Anchor anchor = GetAnchor();
    if (anchor.horizontal == game::Anchor::HCENTER)
    {
        // In a frame of 200, parts of 50 and 30 start at 60, and the second is drawn at 110.
        x = (screenRect.width - static_cast<float>(total)) * 0.5f;
    }
    else if (anchor.horizontal == game::Anchor::RIGHT)
    {
        x = screenRect.width - static_cast<float>(total);
    }
    // The alignment is already in x, so each part is anchored at its left edge; only the vertical
    // anchor is kept.
    const game::Anchor partAnchor = {anchor.vertical, game::Anchor::LEFT};
    for (int i = 0; i < parts.size(); ++i)
    {
        if (i > 0)
        {
            m_font = other(m_font);
        }
        m_font->drawString(context, parts[i], x, y, partAnchor);
        x += static_cast<float>(WidthOf(*m_font, parts[i]));
    }
    if (line.charAt(line.length() - 1) == HighlightMarker.charAt(0))
    {
        // A marker that ends the row closes the passage, so the next row starts in the normal
        // font.
        m_font = normalFont;
    }
}

} // namespace UI
