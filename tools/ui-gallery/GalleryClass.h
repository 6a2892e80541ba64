#pragma once

#include "lang/String.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{
class View;
}

namespace gallery
{

class GalleryScene;

// One settings key a widget class reads, and what its value must be.
struct KeyRule
{
    enum Kind
    {
        INTEGER,
        // An integer or a finite real.
        NUMBER,
        STRING,
        // A horizontal or a vertical anchor word.
        HORIZONTAL_ANCHOR,
        VERTICAL_ANCHOR,
        // A word of a text anchor ("TOP" .. "VPIVOT", "LEFT" .. "HPIVOT").
        FONT_ANCHOR,
        BOOL,
        // An array of strings.
        STRINGS,
        // The name of a widget of the same scene.
        WIDGET,
        // Holds only the keys of the nested rules.
        DICTIONARY
    };

    const char* key;
    Kind kind;
    // For DICTIONARY: its keys' rules, ended by a rule without a key.
    const KeyRule* nested;
};

// A class of widget that layouts may name: its settings keys and how one is made for a scene, which
// hears of its taps and is its delegate.
struct GalleryClass
{
    const char* name;
    // Ended by a rule without a key, whose nested rules, when given, go on with the keys of the class
    // the widget builds on.
    const KeyRule* keys;
    UI::View* (*create)(GalleryScene& scene, const Containers::DataDictionary& settings);
    // Its presses complete, so that "OnPress" applies.
    bool presses;
    // Takes a widget of its "Subviews"; null adds it as a subview. A class that takes only widgets that
    // press says so in takesPressing.
    void (*adopt)(UI::View& parent, UI::View& child);
    bool takesPressing;

    // The class of the name, or null.
    static const GalleryClass* Find(const lang::String& name);
    // The names of every class, for messages.
    static lang::String Names();
};

} // namespace gallery
