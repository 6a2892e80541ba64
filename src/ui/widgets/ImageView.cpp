/*
 * Finds a picture by name and draws it into the view's frame. SetImage stores the name and, when
 * the proxy has the picture, Load copies its size and pivot; otherwise m_pending is set and Draw
 * tries again. Draw hands composite sprites their own drawing and sends plain ones to DrawSprite,
 * where the draw mode decides size and place. The name is stored untranslated and goes through
 * LookupName before a lookup, which lets UpdateLocale set the same name again after a change of
 * language.
 */
#include "ui/widgets/ImageView.h"

#include "Containers/DataDictionary.h"
#include "game/Anchor.h"
#include "game/CompoSprite.h"
#include "game/Sprite.h"
#include "gr/Context.h"
#include "gr/Rect.h"
#include "gr/RenderState2D.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/widgets/ViewEnvironment.h"

#include <algorithm>
#include <cmath>

namespace UI
{

namespace
{

const game::Anchor TopLeft = {game::Anchor::TOP, game::Anchor::LEFT};

// A missing key counts as false.
bool flagOf(const Containers::DataDictionary& settings, const char* key)
{
    return settings.ContainsKey(key) && settings.GetValueBool(key);
}

} // namespace

ImageView::ImageView()
    : m_composite(false), m_localized(false), m_pending(false), m_imageSize{0, 0}, m_drawMode(DRAW_MODE_SCALE)
{
}

void ImageView::Init(const UIPoint& position)
{
    View::Init(UIRect{position.x, position.y, 0, 0});
}

void ImageView::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    if (!settings)
    {
        return;
    }
    if (settings->ContainsKey("Background"))
    {
        SetImage(settings->GetValueString("Background"), false);
        const UISize screen = ViewEnvironment::Get().NativeScreenSize();
        // Replaces the frame read by the base Init, so the picture covers the screen whatever
        // frame the settings gave.
        SetFrame({0, 0, screen.width, screen.height});
        m_drawMode = DRAW_MODE_FILL;
    }
    // A name found here replaces the "Background" picture but keeps its screen-sized frame and
    // fill mode, unless the keys below change them. "LocalizedImage" wins when both names are
    // present.
    lang::String name;
    bool localized = false;
    if (settings->ContainsKey("LocalizedImage"))
    {
        name = settings->GetValueString("LocalizedImage");
        localized = true;
    }
    else if (settings->ContainsKey("Image"))
    {
        name = settings->GetValueString("Image");
    }
    if (name.length() == 0)
    {
        // Without a name the keys below are not read, so a lone "Background" ignores "DrawMode"
        // and "Angle".
        return;
    }
    SetImage(name, localized);
    const bool both = flagOf(*settings, "AutoResize");
    const bool width = both || flagOf(*settings, "AutoResizeW");
    const bool height = both || flagOf(*settings, "AutoResizeH");
    if (width || height)
    {
        // Must come after SetImage, because the frame takes the stored picture size. A picture
        // still pending has not updated that size, which is zero on a new view.
        ResizeFrameToImage(width, height);
    }
    if (settings->ContainsKey("DrawMode"))
    {
        // An unknown word leaves the mode unchanged. There is no word for the fill mode, which the
        // settings reach only through "Background".
        const lang::String mode = settings->GetValueString("DrawMode");
        if (mode == "TILE")
        {
            m_drawMode = DRAW_MODE_TILE;
        }
        else if (mode == "FIT")
        {
            m_drawMode = DRAW_MODE_FIT;
        }
        else if (mode == "SCALE")
        {
            m_drawMode = DRAW_MODE_SCALE;
        }
        else if (mode == "CENTER")
        {
            m_drawMode = DRAW_MODE_CENTER;
        }
    }
    if (settings->ContainsKey("Angle"))
    {
        SetAngle(settings->GetValueFloat("Angle"));
    }
}

void ImageView::UpdateLocale()
{
    View::UpdateLocale();
    if (m_imageName.length() > 0)
    {
        // The pivot and size are taken again too, since another region's picture may differ in
        // both.
        SetImage(m_imageName, m_localized);
    }
}

lang::String ImageView::LookupName()
{
    return m_localized ? Localization::Instance()->GetLocalizedImageString(m_imageName) : m_imageName;
}

void ImageView::SetImage(const lang::String& name, bool localized)
{
    if (name.length() == 0)
    {
        m_localized = false;
        m_imageName.clear();
        m_imageSize = {0, 0};
        // The pivot came from the picture, so it is reset along with it.
        View::SetPivot({0, 0});
        m_pending = false;
        m_composite = false;
        return;
    }
    m_localized = localized;
    m_imageName = name;
    // LookupName reads the name and the localized flag, so both must be stored first.
    const lang::String lookup = LookupName();
    const ResourceProxy* const proxy = ResourceProxy::Instance();
    if (proxy->GetCompoSprite(lookup) || proxy->GetSprite(lookup))
    {
        Load(lookup);
    }
    else
    {
        // Until Load runs, the size and the composite flag still describe the previous picture;
        // Draw uses neither while the view is pending.
        m_pending = true;
    }
}

// A name the proxy does not find ends with zero size and pivot, not with the values of the picture
// before.
void ImageView::Load(const lang::String& name)
{
    m_pending = false;
    const ResourceProxy* const proxy = ResourceProxy::Instance();
    int pivotX = 0;
    int pivotY = 0;
    int width = 0;
    int height = 0;
    m_composite = proxy->IsCompoSprite(name);
    if (m_composite)
    {
        const game::CompoSprite* const sprite = proxy->GetCompoSprite(name);
        if (sprite)
        {
            pivotX = sprite->getPivotX();
            pivotY = sprite->getPivotY();
            width = sprite->getWidth();
            height = sprite->getHeight();
        }
    }
    else if (const game::Sprite* const sprite = proxy->GetSprite(name))
    {
        pivotX = sprite->getPivotX();
        pivotY = sprite->getPivotY();
        width = sprite->getWidth();
        height = sprite->getHeight();
    }
    // The base's setter, not a subclass's: the picture's pivot is whole pixels already.
    View::SetPivot({static_cast<float>(pivotX), static_cast<float>(pivotY)});
    m_imageSize = {static_cast<float>(width), static_cast<float>(height)};
}

void ImageView::ResizeFrameToImage(bool width, bool height)
{
    // A dimension whose flag is false keeps its present value.
    SetSize({width ? m_imageSize.width : GetSize().width, height ? m_imageSize.height : GetSize().height});
}

void ImageView::ResizeFrameToImage(float widthFactor, float heightFactor)
{
    // A picture of 100 by 40 with factors 0.5 and 2 gives a frame of 50 by 80.
    SetSize({m_imageSize.width * widthFactor, m_imageSize.height * heightFactor});
}

void ImageView::Draw(gr::Context* context, UIRect screenRect)
{
    View::Draw(context, screenRect);
    if (m_imageName.length() == 0)
    {
        return;
    }
    const lang::String lookup = LookupName();
    const ResourceProxy* const proxy = ResourceProxy::Instance();
    if (m_pending)
    {
        // Still not loaded: nothing is drawn in this frame and the next draw asks again.
        if (!proxy->GetCompoSprite(lookup) && !proxy->GetSprite(lookup))
        {
            return;
        }
        Load(lookup);
    }
    if (m_composite)
    {
        const game::CompoSprite* const sprite = proxy->GetCompoSprite(lookup);
        if (sprite && sprite->getSpriteCount() >= 1)
        {
            // No size is passed, so neither the draw mode nor the frame's size affects a composite
            // sprite.
            sprite->draw(context, 0, 0, TopLeft);
        }
        return;
    }
    DrawSprite(context, lookup);
}

void ImageView::DrawSprite(gr::Context* context, const lang::String& name) const
{
    const game::Sprite* const sprite = ResourceProxy::Instance()->GetSprite(name);
    // The sprite can be gone although its size is still stored, so it is checked at every draw.
    if (!sprite || !sprite->getSheet())
    {
        return;
    }
    const float W = GetSize().width;
    const float H = GetSize().height;
    const float w = m_imageSize.width;
    const float h = m_imageSize.height;
    // A picture without pixels (an empty image file) has no scale to fit or tile by.
    if (m_drawMode != DRAW_MODE_SCALE && (w <= 0 || h <= 0))
    {
        return;
    }
    switch (m_drawMode)
    {
    case DRAW_MODE_SCALE:
        // Rounded up, so a frame 10.2 wide is covered by 11 pixels instead of leaving a gap at the
        // edge.
        sprite->draw(context, 0, 0, std::ceil(W), std::ceil(H), TopLeft);
        break;
    case DRAW_MODE_FIT:
    case DRAW_MODE_FILL:
    {
        // For a frame of 200 by 100 and a picture of 50 by 50 the factors are 4 and 2. Fit takes 2
        // and draws 100 by 100 at x 50; fill takes 4 and draws 200 by 200 at y -50, so equal parts
        // stick out above and below.
        const float s = m_drawMode == DRAW_MODE_FIT ? std::min(W / w, H / h) : std::max(W / w, H / h);
        const int dw = static_cast<int>(std::ceil(w * s));
        const int dh = static_cast<int>(std::ceil(h * s));
        const float x = std::ceil((W - static_cast<float>(dw)) * 0.5f);
        const float y = std::ceil((H - static_cast<float>(dh)) * 0.5f);
        sprite->draw(context, x, y, static_cast<float>(dw), static_cast<float>(dh), TopLeft);
        break;
    }
    case DRAW_MODE_TILE:
    {
        // A frame 100 wide and a picture 30 wide need 4 columns; the last reaches 120 and is cut
        // at the frame's edge by the clip.
        const int columns = static_cast<int>(std::ceil(W / w));
        const int rows = static_cast<int>(std::ceil(H / h));
        gr::RenderState2D& state = context->getRenderState2D();
        const gr::Rect saved = state.clipRect;
        const float tx = state.translation.x;
        const float ty = state.translation.y;
        // The clip is rounded outwards to whole pixels, so a frame at a fractional position does
        // not lose its border pixels.
        state.clipRect = gr::Rect(static_cast<int>(std::floor(tx)), static_cast<int>(std::floor(ty)),
                                  static_cast<int>(std::ceil(tx + W)), static_cast<int>(std::ceil(ty + H)));
        for (int i = 0; i < columns; ++i)
        {
            for (int j = 0; j < rows; ++j)
            {
                sprite->draw(context, w * static_cast<float>(i), h * static_cast<float>(j), w, h, TopLeft);
            }
        }
        // Without this, whatever is drawn next would be clipped to this view's frame.
        state.clipRect = saved;
        break;
    }
    case DRAW_MODE_CENTER:
        // A picture larger than the frame gets a negative offset: 100 wide in a frame of 40 starts
        // at -30 and overflows both sides equally.
        sprite->draw(context, std::ceil((W - w) * 0.5f), std::ceil((H - h) * 0.5f), w, h, TopLeft);
        break;
    }
}

} // namespace UI
