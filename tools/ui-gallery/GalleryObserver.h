#pragma once

#include "lang/Array.h"
#include "lang/String.h"

namespace gallery
{

// What the gallery tells its front end as it runs.
class GalleryObserver
{
public:
    virtual ~GalleryObserver() = default;

    // The stack changed: its scenes' names, the root first.
    virtual void StackChanged(const lang::Array<lang::String>& scenes) = 0;
    // A finger went down and up on the widget of this name.
    virtual void Tapped(const lang::String& view) = 0;
    // The widget of this name told its delegate: "pressed", "aboutToPress", "confirmed" or "canceled".
    virtual void Reported(const char* event, const lang::String& view) = 0;
    // The scroll view of this name came to rest on another page.
    virtual void PageTurned(const lang::String& view, int page) = 0;
    // The text field of this name shows a newly typed text.
    virtual void TextTyped(const lang::String& view, const lang::String& text) = 0;
};

} // namespace gallery
