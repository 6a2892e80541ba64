#include "GalleryClass.h"

#include "TappableWidget.h"
#include "Containers/DataDictionary.h"
#include "ui/Checkbox.h"
#include "ui/HighlightLabelView.h"
#include "ui/ImageView.h"
#include "ui/LabelView.h"
#include "ui/OutlineLabelView.h"
#include "ui/View.h"

namespace gallery
{

namespace
{

// ---- The keys of UI::View

const KeyRule Channels[] = {{"R", KeyRule::INTEGER, nullptr},
                            {"G", KeyRule::INTEGER, nullptr},
                            {"B", KeyRule::INTEGER, nullptr},
                            {"A", KeyRule::INTEGER, nullptr},
                            {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule RelativePadding[] = {{"Left", KeyRule::NUMBER, nullptr},
                                   {"Right", KeyRule::NUMBER, nullptr},
                                   {"Top", KeyRule::NUMBER, nullptr},
                                   {"Bottom", KeyRule::NUMBER, nullptr},
                                   {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Relative[] = {{"X", KeyRule::NUMBER, nullptr},
                            {"Y", KeyRule::NUMBER, nullptr},
                            {"W", KeyRule::NUMBER, nullptr},
                            {"H", KeyRule::NUMBER, nullptr},
                            {"Padding", KeyRule::DICTIONARY, RelativePadding},
                            {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Padding[] = {{"Left", KeyRule::INTEGER, nullptr},
                           {"Right", KeyRule::INTEGER, nullptr},
                           {"Top", KeyRule::INTEGER, nullptr},
                           {"Bottom", KeyRule::INTEGER, nullptr},
                           {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule HorizontalTarget[] = {{"Name", KeyRule::STRING, nullptr},
                                    {"Target", KeyRule::HORIZONTAL_ANCHOR, nullptr},
                                    {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule VerticalTarget[] = {{"Name", KeyRule::STRING, nullptr},
                                  {"Target", KeyRule::VERTICAL_ANCHOR, nullptr},
                                  {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Horizontal[] = {{"Self", KeyRule::HORIZONTAL_ANCHOR, nullptr},
                              {"View", KeyRule::DICTIONARY, HorizontalTarget},
                              {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Vertical[] = {{"Self", KeyRule::VERTICAL_ANCHOR, nullptr},
                            {"View", KeyRule::DICTIONARY, VerticalTarget},
                            {nullptr, KeyRule::INTEGER, nullptr}};
const KeyRule Anchor[] = {{"H", KeyRule::DICTIONARY, Horizontal},
                          {"V", KeyRule::DICTIONARY, Vertical},
                          {nullptr, KeyRule::INTEGER, nullptr}};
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

const KeyRule ImageViewKeys[] = {{"Background", KeyRule::STRING, nullptr},
                                 {"Image", KeyRule::STRING, nullptr},
                                 {"LocalizedImage", KeyRule::STRING, nullptr},
                                 {"AutoResize", KeyRule::BOOL, nullptr},
                                 {"AutoResizeW", KeyRule::BOOL, nullptr},
                                 {"AutoResizeH", KeyRule::BOOL, nullptr},
                                 {"DrawMode", KeyRule::STRING, nullptr},
                                 {"Angle", KeyRule::NUMBER, nullptr},
                                 {nullptr, KeyRule::INTEGER, ViewKeys}};
const KeyRule CheckboxKeys[] = {{"CheckedImage", KeyRule::STRING, nullptr},
                                {"UncheckedImage", KeyRule::STRING, nullptr},
                                {nullptr, KeyRule::INTEGER, ImageViewKeys}};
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
const KeyRule HighlightLabelKeys[] = {{"HilightFont", KeyRule::STRING, nullptr},
                                      {nullptr, KeyRule::INTEGER, LabelKeys}};

// A checkbox whose two pictures come from its settings.
class GalleryCheckbox : public UI::Checkbox
{
public:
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

template <class Widget> UI::View* create(GalleryScene& scene)
{
    return new TappableWidget<Widget>(scene);
}

// Every class a layout may name; the toolkit's widgets join as they come.
const GalleryClass Classes[] = {{"View", ViewKeys, create<UI::View>},
                                {"ImageView", ImageViewKeys, create<UI::ImageView>},
                                {"Checkbox", CheckboxKeys, create<GalleryCheckbox>},
                                {"LabelView", LabelKeys, create<UI::LabelView>},
                                {"OutlineLabelView", LabelKeys, create<UI::OutlineLabelView>},
                                {"HighlightLabelView", HighlightLabelKeys, create<UI::HighlightLabelView>}};

} // namespace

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

lang::String GalleryClass::Names()
{
    lang::String names;
    for (const GalleryClass& type : Classes)
    {
        names = names.length() > 0 ? names + ", " + type.name : lang::String(type.name);
    }
    return names;
}

} // namespace gallery
