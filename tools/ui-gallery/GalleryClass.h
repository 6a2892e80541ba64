#pragma once

#include "lang/String.h"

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
        // Holds only the keys of the nested rules.
        DICTIONARY
    };

    const char* key;
    Kind kind;
    // For DICTIONARY: its keys' rules, ended by a rule without a key.
    const KeyRule* nested;
};

// A class of widget that layouts may name: its settings keys and how one is made for a scene, which
// hears of its taps.
struct GalleryClass
{
    const char* name;
    // Ended by a rule without a key, whose nested rules, when given, go on with the keys of the class
    // the widget builds on.
    const KeyRule* keys;
    UI::View* (*create)(GalleryScene& scene);

    // The class of the name, or null.
    static const GalleryClass* Find(const lang::String& name);
    // The names of every class, for messages.
    static lang::String Names();
};

} // namespace gallery
