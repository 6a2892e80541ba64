/*
 * Builds the three-picture panel and provides the static helpers with which dialogs find their
 * settings and set up their parts. Lookups go from Entry or EntryOfType through Part, which turns
 * a gap into null and a diagnostic, and InitPart accepts that null for the next level down. Init
 * also derives the art scale, which a dialog then passes to ScaleToArt for parts laid out in art
 * pixels. SetWide must therefore come before Init, and GetArtScale and FitMessage after it.
 */
#include "ui/dialogs/DialogBackground.h"

#include "Containers/DataDictionary.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "ui/resources/ResourceProxy.h"

#include <algorithm>
#include <cmath>

namespace UI
{

DialogBackground::DialogBackground() : m_wide(false), m_artScale(1.0f) {}

Containers::DataDictionary* DialogBackground::Part(Containers::DataDictionary* settings, const char* key)
{
    if (settings && settings->ContainsKey(key))
    {
        return settings->GetValueDictionary(key);
    }
    lang::Debug::printf("Dialog settings lack \"%s\"\n", key);
    return nullptr;
}

Containers::DataDictionary* DialogBackground::InitPart(View& part, const char* name,
                                                       Containers::DataDictionary* settings, const char* key)
{
    // Named before the lookup, so the part has its name even when its dictionary is missing.
    part.SetViewName(name);
    Containers::DataDictionary* const own = Part(settings, key ? key : name);
    if (own)
    {
        part.Init(own);
    }
    return own;
}

Containers::DataDictionary* DialogBackground::Entry(const char* type)
{
    return Part(ResourceProxy::Instance()->GetSettings("Dialogs", "Dialogs"), type);
}

Containers::DataDictionary* DialogBackground::EntryOfType(Containers::DataDictionary* settings)
{
    // Unlike Part, this does not accept null settings.
    if (!settings->ContainsKey("DialogType"))
    {
        lang::Debug::printf("Dialog settings lack \"DialogType\"\n");
        return nullptr;
    }
    return Entry(settings->GetValueString("DialogType").c_str());
}

void DialogBackground::InitInvisibleBackground(View& background, const UISize& dialogSize)
{
    background.SetViewName("InvisibleBackground");
    background.Init(UIRect{0, 0, dialogSize.width, dialogSize.height});
    background.SetInteraction(false);
}

// Multiplies the current values, so it must run once per layout; a second call would scale again.
// At scale 0.5 a position of 200 becomes 100 and a width of 300 becomes 150, while a relative
// width stays.
void DialogBackground::ScaleToArt(View& part, float artScale, bool withSize)
{
    const UIPoint at = part.GetPosition();
    part.SetPosition(
        {part.IsRelativeX() ? at.x : at.x * artScale, part.IsRelativeY() ? at.y : at.y * artScale});
    if (!withSize)
    {
        return;
    }
    // All three are read before SetSize, so that the new values come from the unscaled ones.
    const UISize size = part.GetSize();
    const UISize relativeSize = part.GetRelativeSize();
    const UIPadding padding = part.GetPadding();
    part.SetSize({relativeSize.width > 0.0f ? size.width : size.width * artScale,
                  relativeSize.height > 0.0f ? size.height : size.height * artScale});
    part.SetPadding({padding.left * artScale, padding.right * artScale, padding.top * artScale,
                     padding.bottom * artScale});
    // A label's line breaks depend on its width, so they are computed again; for other views the
    // cast gives null.
    if (auto* const label = dynamic_cast<LabelView*>(&part))
    {
        label->ReWrap();
    }
}

void DialogBackground::FitMessage(LabelView& message) const
{
    const UIPadding& padding = message.GetPadding();
    // Uses the panel's width at the time of the call: 500 with side paddings of 20 and 30 gives
    // 450.
    message.SetSize({GetSize().width - padding.left - padding.right, message.GetSize().height});
    message.ReWrap();
}

void DialogBackground::Init(Containers::DataDictionary* settings)
{
    View::Init(settings);
    const struct
    {
        const char* name;
        ImageView& image;
    } parts[] = {{"ImageTop", m_top}, {"ImageMiddle", m_middle}, {"ImageBottom", m_bottom}};
    for (const auto& part : parts)
    {
        const lang::String key = lang::Format("{0}{1}", part.name, m_wide ? "Wide" : "").format();
        InitPart(part.image, key.c_str(), settings);
    }
    AddSubview(m_middle);
    AddSubview(m_bottom);
    AddSubview(m_top);
    // The layout gives the panel in the pixels of the 1024 x 768 art ("W", "H"); other profiles draw the
    // art at their own scale, which the panel's height and the dialogs' contents follow.
    const float layoutWidth =
        settings && settings->ContainsKey("W") ? static_cast<float>(settings->GetValueInteger("W")) : 0.0f;
    const float artWidth = m_top.GetSize().width;
    // A layout width of 600 and a top picture 300 wide give 0.5, so a height of 400 becomes 200.
    // The test on the layout width also prevents a division by zero.
    m_artScale = layoutWidth > 0.0f && artWidth > 0.0f ? artWidth / layoutWidth : 1.0f;
    const float height = GetSize().height * m_artScale;
    SetSize({artWidth, height});
    // Whole pixels, so that every joint falls on the same pixel row for each piece whatever rounding
    // places the panel; a panel shorter than its ends keeps them both, the bottom under the top.
    const float middle = std::round(height - m_top.GetSize().height - m_bottom.GetSize().height);
    // A height of 200 with ends of 60 and 50 leaves 90; a height of 100 would leave -10 and is
    // held at 0.
    m_middle.SetSize({m_middle.GetSize().width, std::max(middle, 0.0f)});
    // Comes last, once the panel and its pieces have their final sizes.
    UpdateViewAnchors(true, false);
}

void DialogBackground::Show()
{
    SetVisible(true);
}

void DialogBackground::Hide()
{
    SetVisible(false);
}

void DialogBackground::SetWide(bool wide)
{
    m_wide = wide;
}

} // namespace UI
