#pragma once

#include "lang/String.h"

namespace Containers
{
class DataDictionary;
}

namespace UI
{

class View;

// How the screens configure a widget from its layout entry.
class ScreenWidgets
{
public:
    // Names the widget and initialises it from its settings; without settings it stays empty, as a
    // widget whose entry a layout leaves out.
    static void Configure(View& widget, const lang::String& name, Containers::DataDictionary* settings);
};

} // namespace UI
