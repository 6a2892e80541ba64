#pragma once

#include "lang/String.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/View.h"

namespace UI
{

// The panel of every dialog: a top, a middle and a bottom picture, the middle stretched to fill the
// panel's height between the ends (in whole pixels), in a normal or a wide variant. Showing and hiding
// only switch visibility.
class DialogBackground : public View
{
public:
    DialogBackground();

    using View::Hide;
    using View::Init;
    using View::Show;
    // The view's keys, then "ImageTop", "ImageMiddle" and "ImageBottom" (with "Wide" appended in the wide
    // variant), which also name the parts for anchors. A missing part stays empty. The panel takes the top
    // picture's width, and "H" at the scale of the art to the layout's width "W".
    void Init(Containers::DataDictionary* settings) override;
    virtual void Show();
    virtual void Hide();
    // Takes effect at the next Init.
    virtual void SetWide(bool wide);

    // The dictionary under key, or null with a diagnostic naming what is missing: the dialogs' settings
    // are shipped content, and a gap in them leaves that part of a dialog empty.
    static Containers::DataDictionary* Part(Containers::DataDictionary* settings, const char* key);
    // Names the part and initialises it from the dictionary under key (name when null), which it answers;
    // a missing dictionary leaves the part empty.
    static Containers::DataDictionary*
    InitPart(View& part, const char* name, Containers::DataDictionary* settings, const char* key = nullptr);
    // The entry of a dialog type in the "Dialogs" settings, or null with a diagnostic.
    static Containers::DataDictionary* Entry(const char* type);
    // The dialog's own "DialogType" entry, or null with a diagnostic.
    static Containers::DataDictionary* EntryOfType(Containers::DataDictionary* settings);
    // Prepares a dialog's invisible background: named "InvisibleBackground", covering the dialog from its
    // own origin, non-interactive. Panels may be anchored to it to sit in the dialog's middle.
    static void InitInvisibleBackground(View& background, const UISize& dialogSize);

    // The label sized to the panel's width within its own padding, its height kept, and wrapped again.
    void FitMessage(LabelView& message) const;
    // A part laid out in the pixels of the 1024 x 768 art, its position, size and padding brought to the
    // art's scale (a label wrapped again); values relative to the screen stay as they are. A part that
    // takes its size from its picture has only its position scaled.
    static void ScaleToArt(View& part, float artScale, bool withSize = true);

    const ImageView& GetTop() const { return m_top; }
    const ImageView& GetMiddle() const { return m_middle; }
    const ImageView& GetBottom() const { return m_bottom; }
    bool IsWide() const { return m_wide; }
    // The width of the top picture over the layout's width of the panel ("W"), 1 without either.
    float GetArtScale() const { return m_artScale; }

private:
    ImageView m_top;
    ImageView m_middle;
    ImageView m_bottom;
    bool m_wide;
    float m_artScale;
};

} // namespace UI
