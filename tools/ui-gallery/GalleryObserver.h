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
};

} // namespace gallery
