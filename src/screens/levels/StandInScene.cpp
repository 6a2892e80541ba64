/*
 * Fills the scene's root view with one colour and lays a single label over all of it, centred both
 * ways, that spells out what GetName returns.
 */
#include "screens/levels/StandInScene.h"

#include "game/Anchor.h"
#include "ui/View.h"

namespace UI
{

namespace
{

// The registry name of the default label font of the asset tree.
const char* const NameFont = "FONT_3";

} // namespace

StandInScene::StandInScene(unsigned int colour) : m_colour(colour) {}

void StandInScene::Init(gr::Context* context, zq::AudioSystem* audio)
{
    // Without this, a repeated Init would add the same label to the root a second time.
    if (IsInitialised())
    {
        return;
    }
    Scene::Init(context, audio);
    View& root = *GetView();
    root.SetBackgroundColor(m_colour);
    const UIRect frame = root.GetFrame();
    m_name.Init(UIRect{0.0f, 0.0f, frame.width, frame.height});
    m_name.SetViewName("Name");
    m_name.SetFont(NameFont);
    game::Anchor centre;
    centre.vertical = game::Anchor::VCENTER;
    centre.horizontal = game::Anchor::HCENTER;
    m_name.SetAnchor(centre);
    // The scene's name is shown as it is, not looked up as a text to translate.
    m_name.SetNonLocalizedText(GetName());
    m_name.SetVisible(true);
    root.AddSubview(m_name);
}

} // namespace UI
