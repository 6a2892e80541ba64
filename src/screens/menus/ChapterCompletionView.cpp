#include "screens/menus/ChapterCompletionView.h"

#include "Containers/DataDictionary.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "play/GameServices.h"
#include "screens/ScreenWidgets.h"
#include "ui/resources/ResourceProxy.h"
#include "ui/scenes/Event.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"

namespace UI
{

namespace
{

// The books of the chapter selection name the pictures, one per chapter.
const char* const ChapterKeys[] = {"CLASSROOM", "BACKYARD", "BEDROOM", "TREEHOUSE"};

Containers::DataDictionary* Settings(const char* scene, const char* view)
{
    return ResourceProxy::Instance()->GetSettings(scene, view);
}

// The widget's entry of the view's settings.
Containers::DataDictionary* Entry(Containers::DataDictionary* settings, const char* name)
{
    return settings ? settings->GetValueDictionary(name) : nullptr;
}

} // namespace

ChapterCompletionView::ChapterCompletionView(const char* sceneName, const char* viewName)
    : m_sceneName(sceneName), m_viewName(viewName)
{
}

void ChapterCompletionView::Init(const UIRect& frame)
{
    View::Init(frame);
    Containers::DataDictionary* const settings = Settings(m_sceneName, m_viewName);
    ScreenWidgets::Configure(m_background, "Background", settings);
    ScreenWidgets::Configure(m_buttonNext, "ButtonNext", Entry(settings, "ButtonNext"));
    m_buttonNext.SetDelegate(this);
    ScreenWidgets::Configure(m_imageUnlockedItems, "ImageUnlockedItems",
                             Entry(settings, "ImageUnlockedItems"));
    ScreenWidgets::Configure(m_labelCongratulations, "LabelCongratulations",
                             Entry(settings, "LabelCongratulations"));
    ScreenWidgets::Configure(m_labelUnlockedItems, "LabelUnlockedItems",
                             Entry(settings, "LabelUnlockedItems"));
    for (View* child :
         std::initializer_list<View*>{&m_background, &m_imageUnlockedItems, &m_labelUnlockedItems,
                                      &m_labelCongratulations, &m_buttonNext})
    {
        AddSubview(*child);
    }
    UpdateViewAnchors(true, true);
}

void ChapterCompletionView::Show(bool)
{
    const Containers::DataDictionary* const items =
        Entry(Settings(m_sceneName, m_viewName), "ImageUnlockedItems");
    const zq::GameState* const state = GameServices::Get().getGameState();
    const int chapter = state ? state->location.index : -1;
    if (items && chapter >= 0 && chapter < zq::LocationInfoUtils::ChapterCount)
    {
        m_imageUnlockedItems.SetImage(
            lang::Format(items->GetValueString("ItemsImage"), ChapterKeys[chapter]).format(), false);
        m_imageUnlockedItems.ResizeFrameToImage(true, true);
    }
    UpdateViewAnchors(true, ResolvesTargetsOnShow());
    SetInteraction(true);
}

bool ChapterCompletionView::KeyDown(const Event& event)
{
    if (View::KeyDown(event))
    {
        return true;
    }
    if (event.keyCode == framework::App::KEY_BACK || event.keyCode == framework::App::ESCAPE)
    {
        ButtonPressed(NextId());
        return true;
    }
    return false;
}

lang::String ChapterCompletionView::GetName() const
{
    return m_viewName;
}

void ChapterCompletionView::AnimationFinished(int) {}

} // namespace UI
