#pragma once

#include "game/Anchor.h"
#include "lang/String.h"
#include "pf/TextInput.h"
#include "pf/TextInputObserver.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// One line of text entry: a touch opens the host's keyboard, typed characters are filtered (length,
// characters the font cannot draw, characters the screen forbids) and shown as typed, a cursor blinks
// after the text while the keyboard is open, and an empty field falls back to its default text.
class TextFieldView : public View, public pf::TextInputObserver
{
public:
    TextFieldView();

    // Empties a field that shows its default text, then opens the keyboard on the shown text.
    void TouchesStarted(const Event& event) override;
    using View::Init;
    // The view's keys, then "Label" (the label's settings, whose text becomes the default text) and
    // "InvalidChars".
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;
    // Shows the default text.
    void Show(bool animated) override;
    // Closes the keyboard.
    void Hide(bool animated) override;
    void SetSize(const UISize& size) override;

    virtual void SetFont(const lang::String& name);
    virtual void SetAnchor(const game::Anchor& anchor);
    virtual void SetWordWrapping(bool wrapping);
    // Typed texts stay shorter than this many bytes.
    virtual void SetMaxCharacters(int characters);
    bool acceptInput(const lang::String& candidate, short character) override;
    void inputChanged(const lang::String& text) override;

    void SetDefaulText(const lang::String& text) { m_defaultText = text; }
    bool InvalidChar(short code) const;

    const lang::String& GetText() const { return m_label.GetText(); }
    const lang::String& GetFontName() const { return m_label.GetFontName(); }
    bool IsWordWrapping() const { return m_label.IsWordWrapping(); }
    game::Anchor GetAnchor() const { return m_label.GetAnchor(); }
    const LabelView& GetLabel() const { return m_label; }
    const View& GetCursor() const { return m_cursor; }
    bool IsInputActive() const { return m_inputActive; }

private:
    void LayOutLabel();
    void InitCursor();

    bool m_inputActive;
    LabelView m_label;
    int m_maxCharacters;
    lang::String m_defaultText;
    lang::String m_invalidChars;
    View m_cursor;
    float m_blinkClock;
    pf::TextInput m_textInput;
};

} // namespace UI
