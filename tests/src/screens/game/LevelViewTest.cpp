#include "screens/game/LevelView.h"

#include "play/GameScreenController.h"
#include "play/input/TouchUtils.h"
#include "shell/GameParams.h"
#include "ui/scenes/Event.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The base as it stands, without the widgets of the in-game view or the editor.
class BareLevelView : public UI::LevelView
{
};

TEST(LevelView, EachTouchNoWidgetTookReachesTheLevelAsItsKindOfEvent)
{
    zq::deriveScreenParameters(1024, 768, 0);
    UI::Event touch;
    touch.touchId = 3;
    touch.kind = UI::Event::KindTouch;
    touch.position = {100.0f, 200.0f};
    touch.tapCount = 1;
    const std::unique_ptr<GameScreenController> controller = std::make_unique<GameScreenController>();
    BareLevelView view;
    view.SetGame(controller.get());
    zq::Touches& touches = controller->getTouches();

    const struct
    {
        const char* what;
        void (UI::LevelView::*step)(const UI::Event&);
        int type;
    } cases[] = {
        {"moved inside", &UI::LevelView::TouchesMovedInside, zq::TouchEvent::Moved},
        {"moved outside", &UI::LevelView::TouchesMovedOutside, zq::TouchEvent::Moved},
        {"finished inside", &UI::LevelView::TouchesFinishedInside, zq::TouchEvent::Ended},
        {"finished outside", &UI::LevelView::TouchesFinishedOutside, zq::TouchEvent::Ended},
        {"cancelled", &UI::LevelView::TouchesCancel, zq::TouchEvent::Cancelled},
    };
    for (const auto& c : cases)
    {
        view.TouchesStarted(touch);
        ASSERT_EQ(touches.count, 1) << c.what;
        EXPECT_EQ(zq::TouchUtils::GetEvent(touches, 0).type, zq::TouchEvent::Began) << c.what;
        (view.*c.step)(touch);
        ASSERT_EQ(touches.count, 2) << c.what;
        EXPECT_EQ(zq::TouchUtils::GetEvent(touches, 1).type, c.type) << c.what;
        // The finger lifts before the next case, which starts with a fresh queue.
        view.TouchesCancel(touch);
        zq::TouchUtils::ClearEvents(touches);
    }
}

} // namespace
