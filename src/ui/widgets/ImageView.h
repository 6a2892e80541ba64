#pragma once

#include "lang/String.h"
#include "ui/widgets/View.h"

namespace UI
{

// How an image view fits a plain sprite into its frame.
enum ImageViewDrawMode
{
    // Stretched to the whole frame.
    DRAW_MODE_SCALE = 0,
    // Uniformly scaled to fit inside the frame, centred.
    DRAW_MODE_FIT = 1,
    // Uniformly scaled to cover the frame, centred, overflowing it.
    DRAW_MODE_FILL = 2,
    // Repeated at its own size from the top-left corner, clipped to the frame.
    DRAW_MODE_TILE = 3,
    // At its own size, centred.
    DRAW_MODE_CENTER = 4
};

// The widget that shows one picture: a sprite, a composite sprite or a loose sprite, looked up by name
// through the resource proxy at every draw, so that a released picture disappears instead of dangling.
// A localised picture's name takes the active language's region part. The view's pivot is the
// picture's.
class ImageView : public View
{
public:
    ImageView();

    using View::Init;
    // A frame of zero size at the point.
    virtual void Init(const UIPoint& position);
    // "Background" (a full-screen picture filling the screen), or "LocalizedImage" / "Image" with
    // "AutoResize", "AutoResizeW", "AutoResizeH", "DrawMode" and "Angle".
    void Init(Containers::DataDictionary* settings) override;
    void UpdateLocale() override;
    void Draw(gr::Context* context, UIRect screenRect) override;

    // An empty name clears the picture; a name not loaded yet is looked up again at the next draw.
    void SetImage(const lang::String& name, bool localized);
    // Takes the size and pivot of the loaded picture of that (translated) name.
    void Load(const lang::String& name);
    void SetDrawMode(ImageViewDrawMode mode) { m_drawMode = mode; }
    ImageViewDrawMode GetDrawMode() const { return m_drawMode; }
    UISize GetImageSize() const { return m_imageSize; }
    const lang::String& GetImageName() const { return m_imageName; }
    bool IsPending() const { return m_pending; }
    void ResizeFrameToImage(bool width, bool height);
    void ResizeFrameToImage(float widthFactor, float heightFactor);

private:
    // The name the proxy knows the picture by.
    lang::String LookupName();
    void DrawSprite(gr::Context* context, const lang::String& name) const;

    lang::String m_imageName;
    bool m_composite;
    bool m_localized;
    bool m_pending;
    UISize m_imageSize;
    ImageViewDrawMode m_drawMode;
};

} // namespace UI
