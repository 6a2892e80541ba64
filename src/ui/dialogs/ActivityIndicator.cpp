/*
 * Turns a picture by adding to an angle on each Update while the spinning flag is set. Showing and
 * hiding go to View and leave that flag alone, so the owner starts and stops the animation
 * separately.
 */
#include "ui/dialogs/ActivityIndicator.h"

#include "ui/dialogs/DialogBackground.h"

namespace UI
{

namespace
{

constexpr float Pi = 3.1415927f;

} // namespace

ActivityIndicator::ActivityIndicator() : m_spinning(false), m_angle(0) {}

void ActivityIndicator::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    if (Containers::DataDictionary* const image = DialogBackground::Part(settings, "ImageIndicator"))
    {
        m_image.Init(image);
    }
    // The picture must be initialised by now, since its centre becomes the turning point.
    m_image.SetPivot(m_image.GetCenter());
    SetSize(m_image.GetSize());
    AddSubview(m_image);
}

void ActivityIndicator::Update(float dt)
{
    View::Update(dt);
    if (m_spinning)
    {
        // Kept within one turn so that hours of spinning lose no precision.
        m_angle += dt * Pi;
        // One subtraction is enough for steps of up to two seconds, which add at most one turn.
        // From 6.0, a step of 0.1 reaches 6.314 and wraps to about 0.031.
        if (m_angle > 2 * Pi)
        {
            m_angle -= 2 * Pi;
        }
        m_image.SetAngle(m_angle);
    }
}

void ActivityIndicator::Show()
{
    View::Show(true);
}

void ActivityIndicator::Hide()
{
    View::Hide(true);
}

void ActivityIndicator::StartAnimation()
{
    m_angle = 0;
    m_spinning = true;
}

void ActivityIndicator::StopAnimation()
{
    m_angle = 0;
    m_spinning = false;
}

} // namespace UI
