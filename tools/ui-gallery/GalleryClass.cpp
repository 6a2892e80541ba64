#include "GalleryClass.h"

#include "TappableWidget.h"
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

template <class Widget> UI::View* create(GalleryScene& scene)
{
    return new TappableWidget<Widget>(scene);
}

// Every class a layout may name; the toolkit's widgets join as they come.
const GalleryClass Classes[] = {{"View", ViewKeys, create<UI::View>}};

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
