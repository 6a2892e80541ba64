/*
 * Lets the user edit one line of text in a label with a blinking cursor beside it. A touch hands
 * the label's text to m_textInput; acceptInput then judges each candidate it is asked about, and
 * inputChanged writes the result back to the label, which is where the typed text is kept. Update
 * polls whether input is active, brings back the default text in a blank idle field, and blinks
 * and places the cursor. Init must run first, because it takes the default text from the label and
 * adds both parts to the view.
 */
#include "ui/widgets/TextFieldView.h"

#include "Containers/DataDictionary.h"
#include "game/BitmapFont.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/ViewEnvironment.h"

#include <algorithm>
#include <vector>

namespace UI
{

namespace
{

constexpr unsigned int CursorColor = 0xffaa783a;
constexpr float CursorWidth = 6.0f;

} // namespace

TextFieldView::TextFieldView() : m_inputActive(false), m_maxCharacters(20), m_blinkClock(0)
{
    SetInteraction(true);
}

void TextFieldView::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    if (Containers::DataDictionary* const label =
            settings->ContainsKey("Label") ? settings->GetValueDictionary("Label") : nullptr)
    {
        m_label.Init(label);
    }
    // The label must keep the frame that LayOutLabel gives it, whatever its text.
    m_label.SetAutoResize(false, false);
    if (settings->ContainsKey("InvalidChars"))
    {
        m_invalidChars = settings->GetValueString("InvalidChars");
    }
    LayOutLabel();
    m_defaultText = m_label.GetText();
    // Comes after LayOutLabel, since the cursor is placed from the label's frame.
    InitCursor();
    AddSubview(m_label);
    AddSubview(m_cursor);
    UpdateViewAnchors(true, true);
    m_label.SetMaxRows(1);
}

void TextFieldView::SetSize(const UISize& size)
{
    View::SetSize(size);
    LayOutLabel();
}

// The label sits in the field's own coordinates, slightly higher and narrower than the field. The
// field's position is not added: the label moves with the field already.
void TextFieldView::LayOutLabel()
{
    const UISize screen = ViewEnvironment::Get().NativeScreenSize();
    const float screenWidth = screen.width;
    const float screenHeight = screen.height;
    const UISize& size = GetSize();
    // The top goes up by as much as the height grows, so the bottom edge stays on the field's. On
    // a 1000 by 500 screen a field of 200 by 40 gets a label at y -5, 182 wide and 45 high.
    m_label.SetFrame({0, -0.01f * screenHeight, size.width + screenWidth * -0.01f * 1.8f,
                      size.height + 0.01f * screenHeight});
}

void TextFieldView::InitCursor()
{
    const game::BitmapFont* const font = ResourceProxy::Instance()->GetFont(m_label.GetFontName());
    const float leading = font ? static_cast<float>(font->getLeading()) : 0.0f;
    const UIRect label = m_label.GetFrame();
    // The cursor is as tall as the font's leading and takes half the height left over as its y: 45
    // and 25 give 10. Without a font its height is 0.
    m_cursor.Init(UIRect{label.x, (label.height - leading) * 0.5f, CursorWidth, leading});
    m_cursor.SetBackgroundColor(CursorColor);
    m_cursor.SetVisible(false);
}

void TextFieldView::TouchesStarted(const Event&)
{
    // The default text is cleared before activate reads the label, so typing starts empty; other
    // text is passed on for further editing.
    if (m_label.GetText() == m_defaultText)
    {
        m_label.SetNonLocalizedText(lang::String());
    }
    m_textInput.activate(m_label.GetText(), this);
}

bool TextFieldView::acceptInput(const lang::String& candidate, short character)
{
    const game::BitmapFont* const font = ResourceProxy::Instance()->GetFont(m_label.GetFontName());
    // The length must stay below the limit: with 20, a candidate of 19 passes and one of 20 is
    // refused. Without a font nothing is accepted.
    return candidate.length() < m_maxCharacters && font && font->isCharacterSupported(character) &&
           !InvalidChar(character);
}

// Shown as typed, never as a text ID: a name equal to an ID must not turn into its translation.
void TextFieldView::inputChanged(const lang::String& text)
{
    m_label.SetNonLocalizedText(text);
}

bool TextFieldView::InvalidChar(short code) const
{
    if (m_invalidChars.length() == 0)
    {
        return false;
    }
    std::vector<short> units(static_cast<size_t>(m_invalidChars.length()) + 1);
    // getUTF16's result marks the end of the search, so the zeros left in the buffer are not
    // matched.
    const auto end = units.begin() + m_invalidChars.getUTF16(units.data(), static_cast<int>(units.size()));
    return std::find(units.begin(), end, code) != end;
}

void TextFieldView::Update(float dt)
{
    View::Update(dt);
    m_inputActive = m_textInput.isActive();
    if (!m_inputActive && m_label.GetText().trim().length() == 0)
    {
        m_label.SetNonLocalizedText(m_defaultText);
    }
    m_blinkClock += dt;
    m_cursor.SetVisible(false);
    // A field that has reached its limit shows no cursor, even while input is active.
    if (m_inputActive && m_label.GetText().length() < m_maxCharacters)
    {
        const unsigned int milliseconds = static_cast<unsigned int>(m_blinkClock * 1000.0f);
        // Shown in the odd half seconds: 300 ms gives 0 and hides it, 700 ms gives 1 and shows it.
        m_cursor.SetVisible(((milliseconds / 500) & 1u) != 0);
    }
    const game::BitmapFont* const font = ResourceProxy::Instance()->GetFont(m_label.GetFontName());
    if (font)
    {
        const UIRect label = m_label.GetFrame();
        const lang::String& text = m_label.GetText();
        // Half a space after the text, but no farther than the label's right edge.
        const float textEnd = label.x + static_cast<float>(font->getStringWidth(text, 0, text.length())) +
                              static_cast<float>(font->getStringWidth(" ", 0, 1)) * 0.5f;
        m_cursor.SetPosition({std::min(label.x + label.width, textEnd), m_cursor.GetPosition().y});
    }
}

void TextFieldView::Show(bool animated)
{
    View::Show(animated);
    // Text typed before is dropped whenever the field is shown.
    m_label.SetNonLocalizedText(m_defaultText);
}

void TextFieldView::Hide(bool animated)
{
    View::Hide(animated);
    m_textInput.deactivate();
}

void TextFieldView::SetFont(const lang::String& name)
{
    m_label.SetFont(name);
    // A new font may have another leading, which sets the cursor's height.
    InitCursor();
}

void TextFieldView::SetAnchor(const game::Anchor& anchor)
{
    m_label.SetAnchor(anchor);
}

void TextFieldView::SetWordWrapping(bool wrapping)
{
    m_label.SetWordWrapping(wrapping);
}

void TextFieldView::SetMaxCharacters(int characters)
{
    // Text already in the label is not cut to the new limit.
    m_maxCharacters = characters;
}

} // namespace UI
