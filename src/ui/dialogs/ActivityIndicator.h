#pragma once

#include "ui/widgets/ImageView.h"
#include "ui/widgets/View.h"

namespace UI
{

// A picture that turns half a turn a second about its centre while animating.
class ActivityIndicator : public View
{
public:
    ActivityIndicator();

    using View::Hide;
    using View::Init;
    using View::Show;
    // The view's keys, then "ImageIndicator" (the picture's settings), whose size the indicator takes.
    void Init(Containers::DataDictionary* settings) override;
    void Update(float dt) override;
    virtual void Show();
    virtual void Hide();

    // Both start from angle 0; a stopped picture keeps the angle it had.
    void StartAnimation();
    void StopAnimation();

    bool IsSpinning() const { return m_spinning; }
    const ImageView& GetImage() const { return m_image; }

private:
    bool m_spinning;
    float m_angle;
    ImageView m_image;
};

} // namespace UI
