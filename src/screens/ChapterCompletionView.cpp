/*
 * Builds a chapter's closing view from the settings of a named scene and view, and picks the
 * unlocked-items picture for the current chapter each time it is shown. Init sets up the five
 * child views and has to run before Show, which changes the picture and then places the children
 * again. The back and escape keys go through ButtonPressed with the next button's id, so a key
 * leaves the view in the same way as that button.
 */
#include "screens/ChapterCompletionView.h"

#include "Containers/DataDictionary.h"
#include "GameApp/GameApp.h"
#include "framework/App.h"
#include "lang/Format.h"
#include "ui/Event.h"
#include "ui/ResourceProxy.h"
#include "world/GameState.h"
#include "world/progress/LocationInfoUtils.h"

namespace UI
{

namespace
{

// The books of the chapter selection name the pictures, one per chapter.
const char* const ChapterKeys[] = {"CLASSROOM", "BACKYARD", "BEDROOM", "TREEHOUSE"};

const int KeyBack = 86;
const int KeyEscape = 40;

Containers::DataDictionary* Settings(const char* scene, const char* view)
{
    return ResourceProxy::Instance()->GetSettings(scene, view);
}

void Build(View& widget, const char* name, Containers::DataDictionary* settings)
{
    widget.SetViewName(name);
    widget.Init(settings);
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
    Build(m_background, "Background", settings);
    Containers::DataDictionary* const next = settings ? settings->GetValueDictionary("ButtonNext") : nullptr;
    // Without settings the button still exists, with an empty frame, so the delegate and the child
    // list below need no special case.
    if (next)
    {
        Build(m_buttonNext, "ButtonNext", next);
    }
    else
    {
        m_buttonNext.SetViewName("ButtonNext");
        m_buttonNext.Init(UIRect{0.0f, 0.0f, 0.0f, 0.0f});
    }
    m_buttonNext.SetDelegate(this);
    Build(m_imageUnlockedItems, "ImageUnlockedItems",
          settings ? settings->GetValueDictionary("ImageUnlockedItems") : nullptr);
    Build(m_labelCongratulations, "LabelCongratulations",
          settings ? settings->GetValueDictionary("LabelCongratulations") : nullptr);
    Build(m_labelUnlockedItems, "LabelUnlockedItems",
          settings ? settings->GetValueDictionary("LabelUnlockedItems") : nullptr);
    for (View* child : std::initializer_list<View*>{&m_background, &m_imageUnlockedItems, &m_labelUnlockedItems,
                                                    &m_labelCongratulations, &m_buttonNext})
    {
        AddSubview(*child);
    }
    UpdateViewAnchors(true, true);
}

void ChapterCompletionView::Show(bool)
{
    const Containers::DataDictionary* const settings = Settings(m_sceneName, m_viewName);
    const Containers::DataDictionary* const items =
        settings ? settings->GetValueDictionary("ImageUnlockedItems") : nullptr;
    const zq::GameState* const state = static_cast<GameApp*>(framework::App::get())->getGameState();
    // No game state gives -1, which fails the range test below and leaves the picture as it was.
    const int chapter = state ? state->location.index : -1;
    // ChapterCount must not exceed the number of entries in ChapterKeys, as the chapter indexes
    // that table directly.
    if (items && chapter >= 0 && chapter < zq::LocationInfoUtils::ChapterCount)
    {
        // The settings hold a name pattern that the chapter's key completes: chapter 1 puts in
        // BACKYARD.
        m_imageUnlockedItems.SetImage(lang::Format(items->GetValueString("ItemsImage"), ChapterKeys[chapter]).format(),
                                      false);
        // The new picture may have another size, so the frame is fitted first and the anchors are
        // worked out afterwards.
        m_imageUnlockedItems.ResizeFrameToImage(true, true);
    }
    UpdateViewAnchors(true, ResolvesTargetsOnShow());
    SetInteraction(true);
}

bool ChapterCompletionView::KeyDown(const Event& event)
{
    // The base goes first, and a key it has used up does not also press the next button.
    if (View::KeyDown(event))
    {
        return true;
    }
    if (event.keyCode == KeyBack || event.keyCode == KeyEscape)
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
