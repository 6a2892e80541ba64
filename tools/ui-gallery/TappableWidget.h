#pragma once

#include "GalleryScene.h"
#include "ui/scenes/Event.h"

namespace gallery
{

// A widget of a gallery class that tells its scene when a finger goes down and up on it.
template <class Base> class TappableWidget : public Base
{
public:
    explicit TappableWidget(GalleryScene& scene) : m_scene(scene), m_touch(-1) {}

    void TouchesStarted(const UI::Event& event) override
    {
        Base::TouchesStarted(event);
        m_touch = event.touchId;
    }
    void TouchesFinishedInside(const UI::Event& event) override
    {
        Base::TouchesFinishedInside(event);
        if (event.touchId == m_touch)
        {
            m_touch = -1;
            m_scene.Tapped(*this);
        }
    }
    void TouchesCancel(const UI::Event& event) override
    {
        Base::TouchesCancel(event);
        if (event.touchId == m_touch)
        {
            m_touch = -1;
        }
    }

private:
    GalleryScene& m_scene;
    // The touch that went down on this widget, -1 when none.
    int m_touch;
};

} // namespace gallery
