#pragma once

#include "game/Anchor.h"
#include "gr/RenderState2D.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "ui/widgets/View.h"

#include <functional>
#include <vector>

namespace game
{
class BitmapFont;
}

namespace UI
{

// The text widget: a string in one bitmap font, found by registry name through the resource proxy,
// aligned in the frame by an anchor. The string is a text ID translated in the active language
// (optionally filling "{0}" with one argument) or a text as it stands. It is broken into rows at spaces
// and line breaks, can end with "..." at a maximum of rows or letters, and can size the frame to the
// text. A word is never split: when a row is wider than the frame, the whole text is drawn smaller, by the
// text scale, so that the widest row fits. Lengths count bytes of the UTF-8 text, widths the font's
// pixels. Not interactive: touches pass through to the views beneath.
class LabelView : public View
{
public:
    // How the label translates itself again when the language changes.
    enum Type
    {
        // The text ID again, when one is set; an earlier argument is not kept.
        TYPE_TEXT = 0,
        // The text ID with the game version as the argument.
        TYPE_VERSION = 1,
        // The text ID again, also when it is empty.
        TYPE_TITLE = 2
    };

    LabelView();

    using View::Init;
    // The frame, and the default font.
    void Init(const UIRect& frame) override;
    // "Font", "FontAnchorH", "FontAnchorV", "AutoResize", "AutoResizeW", "AutoResizeH", "Text",
    // "VersionText", "TitleText" and "Wrapping". An unknown anchor name raises the parser's error.
    void Init(Containers::DataDictionary* settings) override;
    void UpdateLocale() override;
    void Draw(gr::Context* context, UIRect screenRect) override;

    // These store their value only: callers set them before the text, or call ReWrap.
    virtual void SetFont(const lang::String& name);
    virtual void SetAnchor(const game::Anchor& anchor);
    // A text ID (empty for null).
    virtual void SetText(const char* id);
    // The translation of the ID, with "{0}" filled by a non-empty argument.
    virtual void SetText(const lang::String& id, const lang::String& argument);
    virtual void SetNonLocalizedText(const lang::String& text);
    // Draw the wrapped rows, or the whole text in one row.
    virtual void SetWordWrapping(bool wrapping);
    virtual void SetMaxLetters(int letters);
    virtual void SetMaxRows(int rows);
    virtual void SetAutoResize(bool width, bool height);
    // Wraps the text again when word wrapping is on.
    virtual void ReWrap();
    // Breaks the text into rows and sizes the frame when it is automatic.
    virtual void WrapText(const lang::String& text);

    void SetLabelType(Type type) { m_type = type; }
    Type GetLabelType() const { return m_type; }
    const lang::String& GetText() const { return m_text; }
    const lang::String& GetTextID() const { return m_textID; }
    const lang::String& GetFontName() const { return m_fontName; }
    game::Anchor GetAnchor() const { return m_anchor; }
    bool IsWordWrapping() const { return m_wordWrapping; }
    const lang::Array<lang::String>& GetRows() const { return m_rows; }
    // What the wrapped rows are drawn at, 1 or less: the rows were laid out for the frame's width divided
    // by it.
    float GetTextScale() const { return m_textScale; }

protected:
    // One piece of a text as the wrapping reads it.
    struct Token
    {
        enum Kind
        {
            WORD = 0,
            SPACE = 1,
            NEWLINE = 2
        };
        Kind kind;
        lang::String text;
    };

    // Words, spaces and line breaks; a backslash escapes the next byte, and an escaped "n" is a break.
    static void Tokenize(const lang::String& text, std::vector<Token>& tokens);
    // The whole text's width in the font.
    static int WidthOf(const game::BitmapFont& font, const lang::String& text);
    // Every row that ends with a space loses that one space.
    static void TrimRows(lang::Array<lang::String>& rows);
    // Where the rows are drawn for the horizontal anchor in a frame of that width.
    float AnchorX(float width) const;
    // Where the first row is drawn for the vertical anchor in a frame of that height.
    float FirstRowY(float height, int leading) const;
    // Sets the frame to the position with the text's size where the size is automatic.
    void ResizeToText(bool width, bool height, float textWidth, float textHeight);
    // The version text that "VersionText" fills in.
    static lang::String VersionArgument();
    // Lays the rows out at the width. A widest row wider than it sets the text scale to the width over
    // that row's, and the rows are laid out again for the width the shrunk text measures; a row wider
    // still found then lowers the scale to fit it. layOut fills the rows for a width and answers the
    // widest row's width.
    void FitRows(float width, const std::function<float(float)>& layOut);

    // While it lives, what the label draws in its own coordinates is shrunk by the scale about the
    // frame's top left corner.
    class ShrunkDrawing
    {
    public:
        ShrunkDrawing(gr::Context& context, float scale);
        ~ShrunkDrawing();
        ShrunkDrawing(const ShrunkDrawing&) = delete;
        ShrunkDrawing& operator=(const ShrunkDrawing&) = delete;

    private:
        gr::Context& m_context;
        const gr::RenderState2D m_saved;
    };

    lang::Array<lang::String> m_rows;
    float m_textScale;

private:
    // Lays the tokens out into rows of the width with the font; a word wider than the width has a row of
    // its own.
    void LayOut(const game::BitmapFont& font, const std::vector<Token>& tokens, float width);
    // The last allowed row: the row with "..." cut until it fits.
    static lang::String Ellipsized(const game::BitmapFont& font, const lang::String& row, float width);
    static bool TooWide(const game::BitmapFont& font, const lang::String& text, float width);

    lang::String m_fontName;
    lang::String m_text;
    lang::String m_textID;
    game::Anchor m_anchor;
    int m_maxLetters;
    int m_maxRows;
    bool m_autoWidth;
    bool m_autoHeight;
    bool m_wordWrapping;
    Type m_type;
};

} // namespace UI
