/*
 * Turns a text id or a plain text into rows and draws them. SetText translates the id, puts in an
 * argument if there is one and calls WrapText, which cuts the text into tokens, breaks them into
 * m_rows and then shrinks the text through m_textScale or resizes the frame. Draw uses the stored
 * rows and scale, so a new font, limit or resize flag affects the layout only at the next wrap,
 * which ReWrap can start. The id is kept so that UpdateLocale can translate it again.
 */
#include "ui/widgets/LabelView.h"

#include "Containers/DataDictionary.h"
#include "game/BitmapFont.h"
#include "gr/Context.h"
#include "lang/Format.h"
#include "lang/UTF8.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/ViewEnvironment.h"

#include <algorithm>
#include <climits>

namespace UI
{

namespace
{

const char* const Ellipsis = "...";

bool flagSet(const Containers::DataDictionary& settings, const char* key)
{
    return settings.ContainsKey(key) && settings.GetValueBool(key);
}

lang::String prefixOf(const lang::String& text, int bytes)
{
    lang::String prefix;
    // A negative count becomes zero first, since the cast to unsigned would turn it into a huge
    // length. A limit of 2 letters gets here as 2 - 3 = -1 and yields an empty prefix.
    prefix.assign(text, 0, static_cast<unsigned>(std::max(bytes, 0)));
    return prefix;
}

// At most the given bytes of the text, never ending inside a character, so no half of one is drawn.
lang::String characterPrefixOf(const lang::String& text, int bytes)
{
    return prefixOf(text, lang::UTF8::cutLength(text.c_str(), text.length(), bytes));
}

} // namespace

// A limit of -1 means none, as LayOut applies the limits only when they are above zero.
LabelView::LabelView()
    : m_textScale(1.0f), m_anchor{game::Anchor::TOP, game::Anchor::LEFT}, m_maxLetters(-1), m_maxRows(-1),
      m_autoWidth(false), m_autoHeight(false), m_wordWrapping(true), m_type(TYPE_TEXT)
{
    SetInteraction(false);
}

void LabelView::Init(const UIRect& frame)
{
    View::Init(frame);
    m_fontName = ResourceProxy::Instance()->GetDefaultFontName();
}

void LabelView::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    if (!settings)
    {
        return;
    }
    if (settings->ContainsKey("Font"))
    {
        SetFont(settings->GetValueString("Font"));
    }
    // Each key is parsed into an anchor of its own and only the matching axis is taken, so a
    // horizontal setting cannot disturb the vertical one.
    game::Anchor horizontal = {game::Anchor::TOP, game::Anchor::LEFT};
    game::Anchor vertical = {game::Anchor::TOP, game::Anchor::LEFT};
    if (settings->ContainsKey("FontAnchorH"))
    {
        horizontal.fromString(settings->GetValueString("FontAnchorH").c_str());
    }
    if (settings->ContainsKey("FontAnchorV"))
    {
        vertical.fromString(settings->GetValueString("FontAnchorV").c_str());
    }
    SetAnchor({vertical.vertical, horizontal.horizontal});
    // The font and these flags must be set before the texts below, because SetText wraps at once.
    // The keys only turn the flags on; a missing or false key leaves them as they are.
    if (flagSet(*settings, "AutoResize"))
    {
        m_autoWidth = true;
        m_autoHeight = true;
    }
    m_autoWidth = m_autoWidth || flagSet(*settings, "AutoResizeW");
    m_autoHeight = m_autoHeight || flagSet(*settings, "AutoResizeH");
    // When several text keys are present the last one read wins: "TitleText" over "VersionText"
    // over "Text".
    if (settings->ContainsKey("Text"))
    {
        m_type = TYPE_TEXT;
        SetText(settings->GetValueString("Text"), lang::String());
    }
    if (settings->ContainsKey("VersionText"))
    {
        m_type = TYPE_VERSION;
        SetText(settings->GetValueString("VersionText"), VersionArgument());
    }
    if (settings->ContainsKey("TitleText"))
    {
        m_type = TYPE_TITLE;
        SetText(settings->GetValueString("TitleText"), lang::String());
    }
    if (settings->ContainsKey("Wrapping"))
    {
        // May follow the text, because SetText builds the rows whether or not wrapping is on; the
        // flag decides what Draw uses.
        SetWordWrapping(settings->GetValueBool("Wrapping"));
    }
}

lang::String LabelView::VersionArgument()
{
    return ViewEnvironment::Get().VersionText();
}

void LabelView::UpdateLocale()
{
    View::UpdateLocale();
    switch (m_type)
    {
    case TYPE_VERSION:
        // The argument is not stored with the id, so it is fetched again.
        SetText(m_textID, VersionArgument());
        break;
    case TYPE_TITLE:
        SetText(m_textID, lang::String());
        break;
    case TYPE_TEXT:
        // A text set by SetNonLocalizedText has no id and stays as it is; translating the empty id
        // would replace it.
        if (m_textID.length() > 0)
        {
            SetText(m_textID, lang::String());
        }
        break;
    }
}

// ---- Settings of the text

void LabelView::SetFont(const lang::String& name)
{
    m_fontName = name;
}

void LabelView::SetAnchor(const game::Anchor& anchor)
{
    m_anchor = anchor;
}

void LabelView::SetText(const char* id)
{
    // A null pointer is treated as an empty id.
    SetText(lang::String(id ? id : ""), lang::String());
}

void LabelView::SetText(const lang::String& id, const lang::String& argument)
{
    m_textID = id;
    const lang::String translation = Localization::Instance()->GetLocalizedString(id);
    // Without an argument the translation skips the formatter, so it is stored unchanged.
    m_text = argument.length() > 0 ? lang::Format(translation, argument).format() : translation;
    WrapText(m_text);
}

void LabelView::SetNonLocalizedText(const lang::String& text)
{
    // Clearing the id keeps a later change of language from bringing back the earlier translated
    // text.
    m_textID.clear();
    m_text = text;
    WrapText(m_text);
}

void LabelView::SetWordWrapping(bool wrapping)
{
    m_wordWrapping = wrapping;
}

void LabelView::SetMaxLetters(int letters)
{
    m_maxLetters = letters;
}

void LabelView::SetMaxRows(int rows)
{
    m_maxRows = rows;
}

void LabelView::SetAutoResize(bool width, bool height)
{
    m_autoWidth = width;
    m_autoHeight = height;
}

void LabelView::ReWrap()
{
    // With wrapping off, Draw uses m_text itself, so the rows need no update.
    if (m_wordWrapping)
    {
        WrapText(m_text);
    }
}

// ---- Wrapping

void LabelView::Tokenize(const lang::String& text, std::vector<Token>& tokens)
{
    lang::String word;
    bool escaped = false;
    // "a b" becomes the word a, a space and the word b. The loop goes byte by byte, which suits
    // UTF-8, as its multi-byte characters contain no byte equal to a space, a line feed or a
    // backslash.
    for (int i = 0; i < text.length(); ++i)
    {
        const char c = text.charAt(i);
        // A backslash is dropped and marks the next character: followed by n it makes a line
        // break, and two in a row leave one backslash in the word.
        if (c == '\\' && !escaped)
        {
            escaped = true;
            continue;
        }
        if ((escaped && c == 'n') || c == '\n' || c == ' ')
        {
            // The word is added even when empty, so two spaces in a row give an empty word between
            // them, and the layout keeps both spaces.
            tokens.push_back({Token::WORD, word});
            tokens.push_back({c == ' ' ? Token::SPACE : Token::NEWLINE, lang::String()});
            word.clear();
        }
        else
        {
            word.append(1, c);
        }
        escaped = false;
    }
    if (word.length() > 0)
    {
        tokens.push_back({Token::WORD, word});
    }
}

int LabelView::WidthOf(const game::BitmapFont& font, const lang::String& text)
{
    return font.getStringWidth(text, 0, INT_MAX);
}

bool LabelView::TooWide(const game::BitmapFont& font, const lang::String& text, float width)
{
    return static_cast<float>(WidthOf(font, text)) > width;
}

void LabelView::TrimRows(lang::Array<lang::String>& rows)
{
    for (lang::String& row : rows)
    {
        // Removes at most one space, the one LayOut puts after a word. Left in, it would shift
        // centred and right-aligned rows.
        if (row.length() > 0 && row.charAt(row.length() - 1) == ' ')
        {
            row.erase(row.length() - 1, 1);
        }
    }
}

void LabelView::WrapText(const lang::String& text)
{
    m_rows.clear();
    m_textScale = 1.0f;
    // A text without content, font name or room skips the font lookup and takes the same way out
    // as a missing font.
    const game::BitmapFont* const font = text.length() == 0 || m_fontName.length() == 0 ||
                                                 (!m_autoWidth && GetSize().width <= 0) ||
                                                 (!m_autoHeight && GetSize().height <= 0)
                                             ? nullptr
                                             : ResourceProxy::Instance()->GetFont(m_fontName);
    if (!font)
    {
        // The rows are never left empty, as FirstRowY subtracts one from their count.
        m_rows.add(lang::String());
        return;
    }
    std::vector<Token> tokens;
    Tokenize(text, tokens);
    // Each call starts from no rows, as FitRows may lay the text out a second time.
    const auto layOut = [this, font, &tokens](float width)
    {
        m_rows.clear();
        LayOut(*font, tokens, width);
        TrimRows(m_rows);
        int widest = 0;
        for (const lang::String& row : m_rows)
        {
            widest = std::max(widest, WidthOf(*font, row));
        }
        return static_cast<float>(widest);
    };
    if (m_autoWidth)
    {
        // With automatic width LayOut does not break at a width, so the zero is not used, and the
        // scale stays 1.
        layOut(0.0f);
    }
    else
    {
        FitRows(GetSize().width, layOut);
    }
    if (m_autoWidth || m_autoHeight)
    {
        const game::BitmapFont* const sized = ResourceProxy::Instance()->GetFont(m_fontName);
        int width = 0;
        for (const lang::String& row : m_rows)
        {
            width = std::max(width, WidthOf(*sized, row));
        }
        const int height = sized->getMaxDescending() + sized->getLeading() * m_rows.size();
        // Only the height is scaled, because the text can shrink only when the width is fixed. A
        // descent of 4, a leading of 20 and 2 rows give 44, or 22 at a scale of 0.5.
        ResizeToText(m_autoWidth, m_autoHeight, static_cast<float>(width),
                     static_cast<float>(height) * m_textScale);
    }
}

// The callback must refill m_rows and return the widest row. Callers pass a width above zero, so
// the scale stays above zero and Draw can divide by it.
void LabelView::FitRows(float width, const std::function<float(float)>& layOut)
{
    const float widest = layOut(width);
    if (widest <= width)
    {
        return;
    }
    // Laid out again at the widest row's width, as the shrunk text measures the frame.
    m_textScale = width / widest;
    const float wider = layOut(widest);
    // Should the second layout come out wider still, say 250, the scale drops to 0.4 so that this
    // row fits as well.
    if (wider > widest)
    {
        m_textScale = width / wider;
    }
}

void LabelView::ResizeToText(bool width, bool height, float textWidth, float textHeight)
{
    const UISize& size = GetSize();
    // The position is kept, so the frame grows or shrinks from there; a dimension whose flag is
    // false is kept too.
    SetFrame({GetPosition().x, GetPosition().y, width ? textWidth : size.width,
              height ? textHeight : size.height});
}

void LabelView::LayOut(const game::BitmapFont& font, const std::vector<Token>& tokens, float width)
{
    // Every character counts for the tracking, so the width of two texts joined is their widths and one
    // tracking: the row's width is kept as it grows instead of measured again for every word.
    const int tracking = font.getTracking();
    const auto joinedWidth = [tracking](int first, int second, bool firstEmpty, bool secondEmpty) {
        // With a tracking of 2, texts of 30 and 20 join to 52. An empty side adds no tracking.
        return firstEmpty ? second : secondEmpty ? first : first + second + tracking;
    };
    const int spaceWidth = WidthOf(font, " ");
    lang::String row;
    int rowWidth = 0;
    for (size_t k = 0; k < tokens.size(); ++k)
    {
        if (tokens[k].kind == Token::NEWLINE)
        {
            // The row is added even when nothing is in it, so blank lines in the text keep their
            // height.
            m_rows.add(row);
            row.clear();
            rowWidth = 0;
            continue;
        }
        if (tokens[k].kind == Token::SPACE)
        {
            continue;
        }
        const lang::String& word = tokens[k].text;
        const int wordWidth = WidthOf(font, word);
        // A word that does not fit beside the row starts the next one before the letters are counted, so
        // that a limit of letters never runs a row past the width where it could have broken.
        if (!m_autoWidth && row.length() > 0 &&
            static_cast<float>(joinedWidth(rowWidth, wordWidth, false, word.length() == 0)) > width)
        {
            // With a limit of 2 and one row stored, 2 <= 1 + 1 holds: the current row is the last
            // one allowed, so it gets the dots and the remaining words are dropped.
            if (m_maxRows > 0 && m_maxRows <= m_rows.size() + 1)
            {
                m_rows.add(Ellipsized(font, row, width));
                // Emptied so that the code after the loop does not add the same row twice.
                row.clear();
                break;
            }
            m_rows.add(row);
            row.clear();
            rowWidth = 0;
        }
        // The limit is in bytes and applies to each row on its own. With a limit of 10, "hello "
        // and "world" make 11, so 7 bytes are kept and the row becomes "hello w...".
        if (m_maxLetters > 0 && row.length() + word.length() > m_maxLetters)
        {
            row = characterPrefixOf(row + word, m_maxLetters - 3) + Ellipsis;
            break;
        }
        rowWidth = joinedWidth(rowWidth, wordWidth, row.length() == 0, word.length() == 0);
        row.append(word);
        if (k + 1 < tokens.size())
        {
            row.append(1, ' ');
            // A length of 1 means that the row holds nothing but this space, so there is no
            // earlier text to add tracking for.
            rowWidth = joinedWidth(rowWidth, spaceWidth, row.length() == 1, false);
        }
    }
    // A text that ends in a line break therefore gets no extra empty row.
    if (row.length() > 0)
    {
        m_rows.add(row);
    }
}

lang::String LabelView::Ellipsized(const game::BitmapFont& font, const lang::String& row, float width)
{
    // Whole characters are dropped from the end until the row with "..." fits.
    int kept = row.length();
    lang::String candidate = row + Ellipsis;
    while (kept > 0 && TooWide(font, candidate, width))
    {
        // Asking for one byte less than before makes the prefix shorter each time, so the loop
        // ends.
        kept = lang::UTF8::cutLength(row.c_str(), row.length(), kept - 1);
        candidate = prefixOf(row, kept) + Ellipsis;
    }
    // Even "..." alone is too wide: what of it fits.
    while (candidate.length() > 0 && TooWide(font, candidate, width))
    {
        // Only dots can be left here, so removing single bytes cannot split a character.
        candidate.erase(candidate.length() - 1, 1);
    }
    return candidate;
}

// ---- Drawing

float LabelView::AnchorX(float width) const
{
    // The result is the point that the drawing call aligns a row to: its middle when centred, its
    // right end when right-aligned.
    switch (m_anchor.horizontal)
    {
    case game::Anchor::HCENTER:
        return width * 0.5f;
    case game::Anchor::RIGHT:
        return width;
    default:
        return 0;
    }
}

float LabelView::FirstRowY(float height, int leading) const
{
    // The distance from the first row to the last. With a height of 100, a leading of 20 and 3
    // rows it is 40: centred rows go to 30, 50 and 70, bottom-aligned ones to 60, 80 and 100. Text
    // without wrapping counts as one row.
    const int spread = m_wordWrapping ? leading * (m_rows.size() - 1) : 0;
    switch (m_anchor.vertical)
    {
    case game::Anchor::VCENTER:
        return height * 0.5f - static_cast<float>(spread / 2);
    case game::Anchor::BOTTOM:
        return height - static_cast<float>(spread);
    default:
        return 0;
    }
}

LabelView::ShrunkDrawing::ShrunkDrawing(gr::Context& context, float scale)
    : m_context(context), m_saved(context.getRenderState2D())
{
    // A point p of the view lands at (p + translation) x scale: dividing the translation and the pivot by
    // the extra factor keeps the frame's top left corner where it was.
    gr::RenderState2D& state = context.getRenderState2D();
    // At a factor of 0.5 a translation of 100 becomes 200, which the halved scale brings back to
    // 100.
    state.translation = state.translation / scale;
    state.pivot = state.pivot / scale;
    state.secondPivot = state.secondPivot / scale;
    state.scale = state.scale * scale;
}

LabelView::ShrunkDrawing::~ShrunkDrawing()
{
    // Puts the whole state back when the object leaves its scope, so later drawing is not shrunk.
    m_context.getRenderState2D() = m_saved;
}

void LabelView::Draw(gr::Context* context, UIRect screenRect)
{
    // Without a font name the label shows nothing, not the last font another label chose.
    const game::BitmapFont* const font =
        m_fontName.length() > 0 ? ResourceProxy::Instance()->GetFont(m_fontName) : nullptr;
    // Runs before the font check, so the base view is drawn even when the text cannot be.
    View::Draw(context, screenRect);
    if (!font)
    {
        return;
    }
    const int leading = font->getLeading();
    if (!m_wordWrapping)
    {
        // Draws the text as one string; neither the rows nor the shrink factor apply without
        // wrapping.
        font->drawString(context, m_text, AnchorX(screenRect.width), FirstRowY(screenRect.height, leading),
                         m_anchor);
        return;
    }
    // The rows were laid out for the frame as the shrunk text measures it.
    const ShrunkDrawing shrunk(*context, m_textScale);
    // A right-aligned row in a frame of 100 at a scale of 0.5 is placed at 200, which lands on the
    // frame's right edge once shrunk.
    const float x = AnchorX(screenRect.width / m_textScale);
    float y = FirstRowY(screenRect.height / m_textScale, leading);
    for (const lang::String& row : m_rows)
    {
        font->drawString(context, row, x, y, m_anchor);
        // The leading is not scaled here, because the shrunk drawing state already scales the
        // distance between rows.
        y += static_cast<float>(leading);
    }
}

} // namespace UI
