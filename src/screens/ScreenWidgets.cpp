/*
 * Names a widget and initialises it from its settings, or with a zero-sized frame when it has
 * none.
 */
#include "screens/ScreenWidgets.h"

#include "ui/widgets/View.h"

namespace UI
{

void ScreenWidgets::Configure(View& widget, const lang::String& name, Containers::DataDictionary* settings)
{
    widget.SetViewName(name);
    if (settings)
    {
        widget.Init(settings);
    }
    else
    {
        widget.Init(UIRect{0.0f, 0.0f, 0.0f, 0.0f});
    }
}

} // namespace UI
