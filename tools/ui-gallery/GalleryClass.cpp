/*
 * Lists the widget classes a gallery layout may name, each with the settings keys it takes and the
 * function that makes it. A key table ends in a row with a null name, whose last field leads on to
 * the table of the base class or is null at the end of the chain; in a DICTIONARY row the same
 * field gives the rules for the nested keys. Find looks up the entry for a class name, and its
 * maker builds the widget, tied to the scene where it has events to report. The small subclasses
 * here add settings their bases do not apply, or pass events to the scene.
 */
#include "GalleryClass.h"

#include "Containers/DataDictionary.h"
#include "TappableWidget.h"
#include "ui/dialogs/ActivityIndicator.h"
#include "ui/dialogs/InfoDialog.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/Checkbox.h"
#include "ui/widgets/HighlightLabelView.h"
#include "ui/widgets/ImageView.h"
#include "ui/widgets/LabelView.h"
#include "ui/widgets/OutlineLabelView.h"
#include "ui/widgets/PageControl.h"
#include "ui/widgets/ScrollView.h"
#include "ui/widgets/SlidingButton.h"
#include "ui/widgets/TextFieldView.h"
#include "ui/widgets/ToggleButton.h"
#include "ui/widgets/View.h"

namespace gallery
{

namespace
{

using Containers::DataDictionary;

// ---- The keys of UI::View

const KeyRule Channels[] = {{"R", KeyRule::INTEGER, nullptr},
                            {"G", KeyRule::INTEGER, nullptr},
                            {"B", KeyRule::INTEGER, nullptr},
                            {"A", KeyRule::INTEGER, nullptr},
                            {nullptr, KeyRule::INTEGER, nullptr}};
// The same four sides as Padding below, but as NUMBER, so fractions are allowed here and not
// there.
const KeyRule RelativePadding[] = {{"Left", KeyRule::NUMBER, nullptr},
                                   {"Right", KeyRule::NUMBER, nullptr},
                                   {"Top", KeyRule::NUMBER, nullptr},
                                   {"Bottom", KeyRule::NUMBER, nullptr},
                                   {nullptr, KeyRule::INTEGER, nullptr}};
// Its "Padding" leads to RelativePadding, so the key means a different list inside "Relative" than
// at the top level of a view.
const KeyRule Relative[] = {{"X", KeyRule::NUMBER, nullptr},
                            {"Y", KeyRule::NUMBER, nullptr},
                            {"W", KeyRule::NUMBER, nullptr},
                            {"H", KeyRule::NUMBER, nullptr},
                            {"Padding", KeyRule::DICTIONARY, RelativePadding},
                            {nullptr, KeyRule::INTEGER, nullptr}};
// For the "Padding" directly in a view's settings, in whole numbers.
const KeyRule Padding[] = {{"Left", KeyRule::INTEGER, nullptr},
                           {"Right", KeyRule::INTEGER, nullptr},
                           {"Top", KeyRule::INTEGER, nullptr},
                           {"Bottom", KeyRule::INTEGER, nullptr},
                           {nullptr, KeyRule::INTEGER, nullptr}};
// Kept apart from VerticalTarget, though the keys are the same, because "Target" takes a different
// kind of anchor on each axis.
const KeyRule HorizontalTarget[] = {{"Name", KeyRule::STRING, nullptr},
                                    {"Target", KeyRule::HORIZONTAL_ANCHOR, nullptr},
                                    {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule VerticalTarget[] = {{"Name", KeyRule::STRING, nullptr},
                                  {"Target", KeyRule::VERTICAL_ANCHOR, nullptr},
                                  {nullptr, KeyRule::INTEGER, nullptr}};
// One axis of an anchor: "Self" is a point of this view, and "View" names another view and the
// point on it. The full path to that name is "Anchor", "H", "View", "Name".
const KeyRule Horizontal[] = {{"Self", KeyRule::HORIZONTAL_ANCHOR, nullptr},
                              {"View", KeyRule::DICTIONARY, HorizontalTarget},
                              {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Vertical[] = {{"Self", KeyRule::VERTICAL_ANCHOR, nullptr},
                            {"View", KeyRule::DICTIONARY, VerticalTarget},
                            {nullptr, KeyRule::INTEGER, nullptr}};
// The two axes are separate dictionaries, each with its own kind of anchor.
const KeyRule Anchor[] = {{"H", KeyRule::DICTIONARY, Horizontal},
                          {"V", KeyRule::DICTIONARY, Vertical},
                          {nullptr, KeyRule::INTEGER, nullptr}};
// The end of every chain in this file: its last row leads nowhere. A key added here becomes valid
// for all the classes, and also in the nested label and image dictionaries, whose tables end up
// here too.
const KeyRule ViewKeys[] = {{"BackgroundColor", KeyRule::DICTIONARY, Channels},
                            {"X", KeyRule::INTEGER, nullptr},
                            {"Y", KeyRule::INTEGER, nullptr},
                            {"W", KeyRule::INTEGER, nullptr},
                            {"H", KeyRule::INTEGER, nullptr},
                            {"Relative", KeyRule::DICTIONARY, Relative},
                            {"Padding", KeyRule::DICTIONARY, Padding},
                            {"Anchor", KeyRule::DICTIONARY, Anchor},
                            {nullptr, KeyRule::INTEGER, nullptr}};

// ---- The keys of the image view, the checkbox and the labels, each list going on with its base's

const KeyRule ImageViewKeys[] = {
    {"Background", KeyRule::STRING, nullptr},     {"Image", KeyRule::STRING, nullptr},
    {"LocalizedImage", KeyRule::STRING, nullptr}, {"AutoResize", KeyRule::BOOL, nullptr},
    {"AutoResizeW", KeyRule::BOOL, nullptr},      {"AutoResizeH", KeyRule::BOOL, nullptr},
    {"DrawMode", KeyRule::STRING, nullptr},       {"Angle", KeyRule::NUMBER, nullptr},
    {nullptr, KeyRule::INTEGER, ViewKeys}};
// Goes on through ImageViewKeys to ViewKeys, so a checkbox may give "Image" and "X" beside its own
// two pictures.
const KeyRule CheckboxKeys[] = {{"CheckedImage", KeyRule::STRING, nullptr},
                                {"UncheckedImage", KeyRule::STRING, nullptr},
                                {nullptr, KeyRule::INTEGER, ImageViewKeys}};
// The AutoResize keys are repeated from the image view because labels go on with ViewKeys directly
// and would not get them otherwise.
const KeyRule LabelKeys[] = {{"Font", KeyRule::STRING, nullptr},
                             {"FontAnchorH", KeyRule::FONT_ANCHOR, nullptr},
                             {"FontAnchorV", KeyRule::FONT_ANCHOR, nullptr},
                             {"AutoResize", KeyRule::BOOL, nullptr},
                             {"AutoResizeW", KeyRule::BOOL, nullptr},
                             {"AutoResizeH", KeyRule::BOOL, nullptr},
                             {"Text", KeyRule::STRING, nullptr},
                             {"VersionText", KeyRule::STRING, nullptr},
                             {"TitleText", KeyRule::STRING, nullptr},
                             {"Wrapping", KeyRule::BOOL, nullptr},
                             {nullptr, KeyRule::INTEGER, ViewKeys}};
// Adds one font to everything a label takes; the plain "Font" stays valid through the chain.
const KeyRule HighlightLabelKeys[] = {{"HilightFont", KeyRule::STRING, nullptr},
                                      {nullptr, KeyRule::INTEGER, LabelKeys}};

// ---- The keys of the buttons, the scroll view, the page control, the text field and the dialogs

const KeyRule StateImageKeys[] = {{"ImageBackground", KeyRule::STRING, nullptr},
                                  {"ImageStateNormal", KeyRule::STRING, nullptr},
                                  {"ImageStateSelected", KeyRule::STRING, nullptr},
                                  {"ImageStateHighlighted", KeyRule::STRING, nullptr},
                                  {"ImageStateDisabled", KeyRule::STRING, nullptr},
                                  {"LocalizedImageStateNormal", KeyRule::STRING, nullptr},
                                  {"LocalizedImageStateSelected", KeyRule::STRING, nullptr},
                                  {"LocalizedImageStateHighlighted", KeyRule::STRING, nullptr},
                                  {"LocalizedImageStateDisabled", KeyRule::STRING, nullptr},
                                  {nullptr, KeyRule::INTEGER, ViewKeys}};
// Text keys on top of the state images. A button does not pass through ImageViewKeys, so "Image"
// and "DrawMode" are not among its keys.
const KeyRule ButtonKeys[] = {
    {"ResizeParent", KeyRule::BOOL, nullptr},           {"TextFont", KeyRule::STRING, nullptr},
    {"TextStateNormal", KeyRule::STRING, nullptr},      {"TextStateSelected", KeyRule::STRING, nullptr},
    {"TextStateHighlighted", KeyRule::STRING, nullptr}, {"TextStateDisabled", KeyRule::STRING, nullptr},
    {nullptr, KeyRule::INTEGER, StateImageKeys}};
// The longest chain here: toggle, button, state images, view. Both "ImageStateNormalOn" and the
// plain "ImageStateNormal" are therefore accepted.
const KeyRule ToggleButtonKeys[] = {{"ImageStateNormalOn", KeyRule::STRING, nullptr},
                                    {"ImageStateNormalOff", KeyRule::STRING, nullptr},
                                    {"ImageStateSelectedOn", KeyRule::STRING, nullptr},
                                    {"ImageStateSelectedOff", KeyRule::STRING, nullptr},
                                    {"ImageStateHighlightedOn", KeyRule::STRING, nullptr},
                                    {"ImageStateHighlightedOff", KeyRule::STRING, nullptr},
                                    {"ImageStateDisabledOn", KeyRule::STRING, nullptr},
                                    {"ImageStateDisabledOff", KeyRule::STRING, nullptr},
                                    {nullptr, KeyRule::INTEGER, ButtonKeys}};
// Goes on with StateImageKeys and not ButtonKeys, so a sliding button has no text keys and no
// "ResizeParent".
const KeyRule SlidingButtonKeys[] = {{"Direction", KeyRule::STRING, nullptr},
                                     {nullptr, KeyRule::INTEGER, StateImageKeys}};
// "ContentW" and "ContentH" are read by GalleryScrollView::Init below, and either may be given
// alone.
const KeyRule ScrollViewKeys[] = {{"VerticalScrolling", KeyRule::BOOL, nullptr},
                                  {"HorizontalScrolling", KeyRule::BOOL, nullptr},
                                  {"Paging", KeyRule::BOOL, nullptr},
                                  {"ContentW", KeyRule::NUMBER, nullptr},
                                  {"ContentH", KeyRule::NUMBER, nullptr},
                                  {nullptr, KeyRule::INTEGER, ViewKeys}};
// The nested "Label" takes the full label chain, its own frame and anchor included.
const KeyRule PageControlKeys[] = {{"ImageActive", KeyRule::STRING, nullptr},
                                   {"ImageInactive", KeyRule::STRING, nullptr},
                                   {"ImageNewContentActive", KeyRule::STRING, nullptr},
                                   {"ImageNewContentInactive", KeyRule::STRING, nullptr},
                                   {"ImagePadding", KeyRule::NUMBER, nullptr},
                                   {"Label", KeyRule::DICTIONARY, LabelKeys},
                                   {"ShowPageNumber", KeyRule::BOOL, nullptr},
                                   {"Follows", KeyRule::WIDGET, nullptr},
                                   {nullptr, KeyRule::INTEGER, ViewKeys}};
// "MaxCharacters" is applied by GalleryTextField::Init below.
const KeyRule TextFieldKeys[] = {{"Label", KeyRule::DICTIONARY, LabelKeys},
                                 {"InvalidChars", KeyRule::STRING, nullptr},
                                 {"MaxCharacters", KeyRule::INTEGER, nullptr},
                                 {nullptr, KeyRule::INTEGER, ViewKeys}};
// The indicator's picture is a nested dictionary with all the keys of an image view, not just a
// file name.
const KeyRule ActivityIndicatorKeys[] = {{"ImageIndicator", KeyRule::DICTIONARY, ImageViewKeys},
                                         {nullptr, KeyRule::INTEGER, ViewKeys}};
// "Message" is plain text here and in the message dialog, but a label dictionary in the info
// dialog.
const KeyRule LoadingDialogKeys[] = {{"Message", KeyRule::STRING, nullptr},
                                     {nullptr, KeyRule::INTEGER, ViewKeys}};
// "SingleConfirm" is used by messageDialog when the dialog is constructed, not by an Init in this
// file.
const KeyRule MessageDialogKeys[] = {{"DialogType", KeyRule::STRING, nullptr},
                                     {"Title", KeyRule::STRING, nullptr},
                                     {"Message", KeyRule::STRING, nullptr},
                                     {"SingleConfirm", KeyRule::BOOL, nullptr},
                                     {nullptr, KeyRule::INTEGER, ViewKeys}};
// "Message" is a dictionary of label keys, so its font and place can be set along with its text.
const KeyRule InfoDialogKeys[] = {{"DialogType", KeyRule::STRING, nullptr},
                                  {"Message", KeyRule::DICTIONARY, LabelKeys},
                                  {nullptr, KeyRule::INTEGER, ViewKeys}};

// A checkbox whose two pictures come from its settings.
class GalleryCheckbox : public UI::Checkbox
{
public:
    // The base goes first, so the pictures given here replace what it set. Null settings are
    // allowed, and a missing key leaves that state's picture alone.
    void Init(Containers::DataDictionary* settings) override
    {
        Checkbox::Init(settings);
        for (const bool checked : {true, false})
        {
            const char* const key = checked ? "CheckedImage" : "UncheckedImage";
            if (settings && settings->ContainsKey(key))
            {
                SetImageForState(settings->GetValueString(key), checked);
            }
        }
    }
};

// A sliding button whose own presses the scene hears as its, and whose menu buttons are the scene's.
class GallerySlidingButton : public UI::SlidingButton
{
public:
    // The scene is kept by reference and must outlive the button.
    explicit GallerySlidingButton(GalleryScene& scene) : m_scene(scene) {}

    // The number passed in is ignored and the button's own ID used instead, both for the base and
    // for the scene. The base comes first, so the scene reacts after the button has handled the
    // press.
    void ButtonPressed(int) override
    {
        SlidingButton::ButtonPressed(GetID());
        m_scene.ButtonPressed(GetID());
    }
    // Goes to the scene only; the base class's handling is not called.
    void ButtonAboutToBePressed(int) override { m_scene.ButtonAboutToBePressed(GetID()); }

private:
    GalleryScene& m_scene;
};

// A scroll view of the content size its settings give, showing its content inside its frame only.
class GalleryScrollView : public UI::ScrollView
{
public:
    void Init(Containers::DataDictionary* settings) override
    {
        // Must come before the content size is worked out, because a missing dimension is taken
        // from the frame through GetSize.
        ScrollView::Init(settings);
        SetClipSubviews(true);
        // With only "ContentW" 900 on a frame of 300 by 200, the content becomes 900 by 200, which
        // leaves nothing extra to scroll vertically. With neither key the base's content size
        // stays.
        if (settings->ContainsKey("ContentW") || settings->ContainsKey("ContentH"))
        {
            SetContentSize(
                {settings->ContainsKey("ContentW") ? settings->GetValueFloat("ContentW") : GetSize().width,
                 settings->ContainsKey("ContentH") ? settings->GetValueFloat("ContentH") : GetSize().height});
        }
    }
};

// A text field of the length its settings give, whose typed texts the scene hears.
class GalleryTextField : public UI::TextFieldView
{
public:
    // The scene is kept by reference and must outlive the field.
    explicit GalleryTextField(GalleryScene& scene) : m_scene(scene) {}

    void Init(Containers::DataDictionary* settings) override
    {
        TextFieldView::Init(settings);
        // Without the key the limit stays whatever the base has.
        if (settings->ContainsKey("MaxCharacters"))
        {
            SetMaxCharacters(settings->GetValueInteger("MaxCharacters"));
        }
    }
    void inputChanged(const lang::String& text) override
    {
        TextFieldView::inputChanged(text);
        // Sends the text the field holds once the base has dealt with the change, which need not
        // equal the argument, as the field has a length limit and a list of invalid characters.
        m_scene.TextTyped(*this, GetText());
    }

private:
    GalleryScene& m_scene;
};

// A spinner that turns from the start.
class GalleryActivityIndicator : public UI::ActivityIndicator
{
public:
    // The animation starts only after the base has read the settings, among them the indicator's
    // picture.
    void Init(Containers::DataDictionary* settings) override
    {
        ActivityIndicator::Init(settings);
        StartAnimation();
    }
};

// A dialog that "show" and "hide" and the "Visible" key show and hide as the dialog does itself.
template <class Dialog> class GalleryDialog : public Dialog
{
public:
    using Dialog::Dialog;
    using Dialog::Hide;
    using Dialog::Show;
    // The flag is dropped, so both forms take the dialog's own way of showing. The using lines
    // above keep the other overloads reachable, which these overrides would hide, and the
    // inherited constructors let messageDialog pass its argument.
    void Show(bool) override { Dialog::Show(); }
    // The counterpart of Show: the flag is dropped here too.
    void Hide(bool) override { Dialog::Hide(); }
};

// A loading dialog shown, and so spinning, from the start.
class GalleryLoadingDialog : public GalleryDialog<UI::LoadingDialog>
{
public:
    // Shown once the settings are in place. The qualified call goes straight to the dialog's own
    // Show, past the override that takes a flag.
    void Init(Containers::DataDictionary* settings) override
    {
        LoadingDialog::Init(settings);
        LoadingDialog::Show();
    }
};

// The usual maker for widgets without a delegate: TappableWidget wraps the class and is given the
// scene. The settings go unused, but all makers share one signature so that they fit the same
// column of the table.
template <class Widget> UI::View* create(GalleryScene& scene, const DataDictionary&)
{
    return new TappableWidget<Widget>(scene);
}

// For widgets that are given no link to the scene: neither a wrapper nor a delegate is set.
template <class Widget> UI::View* plain(GalleryScene&, const DataDictionary&)
{
    return new Widget();
}

// For the classes above whose constructor takes the scene; they pass their events on themselves
// and need no wrapper.
template <class Widget> UI::View* ofScene(GalleryScene& scene, const DataDictionary&)
{
    return new Widget(scene);
}

// A widget that reports to the scene as its delegate.
template <class Widget> UI::View* delegating(GalleryScene& scene, const DataDictionary&)
{
    // Held by its own type first, because SetDelegate is called on the concrete class before the
    // widget is returned as a plain view. The delegate is a bare pointer to the scene.
    Widget* const widget = new Widget();
    widget->SetDelegate(&scene);
    return widget;
}

// A single-button message dialog unless its settings say "SingleConfirm" false.
UI::View* messageDialog(GalleryScene& scene, const DataDictionary& settings)
{
    // The value is read only when the key is there: no key gives true, "SingleConfirm" true gives
    // true, and only an explicit false gives false. It has to be known now because it is a
    // constructor argument.
    auto* const dialog = new GalleryDialog<UI::MessageDialog>(!settings.ContainsKey("SingleConfirm") ||
                                                              settings.GetValueBool("SingleConfirm"));
    dialog->SetDelegate(&scene);
    return dialog;
}

// Neither cast is checked at run time, so the caller must pass a slider made from the
// "SlidingButton" entry and a view that really is a UI::Button; anything else is undefined
// behaviour. It is set for that entry alone.
void addMenuButton(UI::View& slider, UI::View& button)
{
    static_cast<UI::SlidingButton&>(slider).AddMenuButton(static_cast<UI::Button&>(button));
}

// Every class a layout may name.
const GalleryClass Classes[] = {
    {"View", ViewKeys, create<UI::View>, false, nullptr, false},
    {"ImageView", ImageViewKeys, create<UI::ImageView>, false, nullptr, false},
    {"Checkbox", CheckboxKeys, create<GalleryCheckbox>, false, nullptr, false},
    {"LabelView", LabelKeys, create<UI::LabelView>, false, nullptr, false},
    {"OutlineLabelView", LabelKeys, create<UI::OutlineLabelView>, false, nullptr, false},
    {"HighlightLabelView", HighlightLabelKeys, create<UI::HighlightLabelView>, false, nullptr, false},
    {"Button", ButtonKeys, delegating<UI::Button>, true, nullptr, false},
    {"ToggleButton", ToggleButtonKeys, delegating<UI::ToggleButton>, true, nullptr, false},
    {"SlidingButton", SlidingButtonKeys, ofScene<GallerySlidingButton>, true, addMenuButton, true},
    {"ScrollView", ScrollViewKeys, delegating<GalleryScrollView>, false, nullptr, false},
    {"PageControl", PageControlKeys, plain<UI::PageControl>, false, nullptr, false},
    {"TextField", TextFieldKeys, ofScene<GalleryTextField>, false, nullptr, false},
    {"ActivityIndicator", ActivityIndicatorKeys, plain<GalleryActivityIndicator>, false, nullptr, false},
    {"LoadingDialog", LoadingDialogKeys, create<GalleryLoadingDialog>, false, nullptr, false},
    {"MessageDialog", MessageDialogKeys, messageDialog, false, nullptr, false},
    {"InfoDialog", InfoDialogKeys, delegating<GalleryDialog<UI::InfoDialog>>, false, nullptr, false}};

} // namespace

// Searches the table in order and returns null for an unknown name. The entry is part of a
// constant table that lasts as long as the program, so the caller may keep the pointer and must
// not delete it.
const GalleryClass* GalleryClass::Find(const lang::String& name)
{
    for (const GalleryClass& type : Classes)
    {
        if (name == type.name)
        {
            return &type;
        }
    }
    return nullptr;
}

// Joins the names in table order, so the text begins "View, ImageView, Checkbox" and a new entry
// in Classes appears in it without further work.
lang::String GalleryClass::Names()
{
    lang::String names;
    for (const GalleryClass& type : Classes)
    {
        // The first name goes in alone, so there is no comma at the front.
        names = names.length() > 0 ? names + ", " + type.name : lang::String(type.name);
    }
    return names;
}

} // namespace gallery
