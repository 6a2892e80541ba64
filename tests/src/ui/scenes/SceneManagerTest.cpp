/*
 * Drives a scene manager by hand, one update at a time, and checks the scene stack, the order of
 * the hooks, what is drawn and which input gets through. Scenes and views write to one shared log,
 * and taking it also empties it, so a test takes it before the step it wants to observe. A push or
 * pop changes the stack at once, while its transition normally needs two updates: the first runs
 * the activation hooks, the second the completions. Until then keys and new touches are refused,
 * which is why most steps are followed by two frames.
 */
#include "ui/scenes/SceneManager.h"

#include "../UiRecorders.h"
#include "framework/App.h"
#include "pf/TextInput.h"
#include "support/ActivityFixture.h"
#include "support/HostLog.h"
#include "ui/scenes/Scene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using uitest::key;
using uitest::Lines;
using uitest::RecordingContext;
using uitest::RecordingScene;
using uitest::RecordingView;
using uitest::touch;

const float Dt = 1.0f / 60.0f;

// Scenes with names, initialised over a recording context and registered, each with a full-screen
// recording view; the manager and its log start empty.
class SceneManagerTest : public uitest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        context = new RecordingContext(Width, Height);
        manager = UI::SceneManager::Instance();
        manager->Init(context.ptr());
    }

    // The manager deletes a registered scene, while the view stays owned by the fixture. Both log
    // under the same name: "A cancel 2" comes from the view of A and "A touch cancel 2" from the
    // scene. The scene is initialised before its view is used as a parent.
    RecordingScene& add(const char* name)
    {
        auto* scene = new RecordingScene(log, name);
        scene->Init(context.ptr(), nullptr);
        auto* view = new RecordingView(log, name, {0.0f, 0.0f, float(Width), float(Height)});
        views.emplace_back(view);
        scene->GetView()->AddSubview(*view);
        manager->RegisterScene(*scene);
        return *scene;
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            manager->Update(Dt);
        }
    }

    // The scene's names from the root up.
    Lines stack() const
    {
        Lines names;
        for (const UI::Scene* scene : manager->GetSceneStack())
        {
            names.push_back(scene->GetName().c_str());
        }
        return names;
    }

    // Earlier calls are cleared first, so the result holds this one draw and nothing from set-up
    // or previous draws.
    Lines drawn()
    {
        context->calls.clear();
        manager->Draw();
        return context->calls;
    }

    // Roots A and finishes its entrance.
    void showRoot(const char* name)
    {
        manager->SetRootScene(name);
        // One update activates the scene and the next completes its entrance; with fewer, the
        // tests that follow would start inside a transition.
        frames(2);
        log.take();
    }

    lang::Ptr<RecordingContext> context;
    UI::SceneManager* manager = nullptr;
    // Destroyed after the scenes, which the manager deletes in the fixture's tear-down.
    std::vector<std::unique_ptr<RecordingView>> views;
};

TEST_F(SceneManagerTest, APushRunsItsHooksOverTwoFrames)
{
    RecordingScene& a = add("A");
    RecordingScene& b = add("B");
    showRoot("A");
    EXPECT_EQ(a.GetState(), UI::SCENE_ACTIVE);

    // The push itself only changes the stack and prepares the transition. The outgoing scene's
    // hooks come before the incoming one's in both frames.
    EXPECT_TRUE(manager->PushScene("B"));
    frames(1);
    EXPECT_EQ(log.take(),
              (Lines{"A about to inactivate", "A inactivate", "B about to activate", "B activate"}));
    EXPECT_EQ(a.GetState(), UI::SCENE_INACTIVE);
    EXPECT_EQ(b.GetState(), UI::SCENE_ACTIVE);
    // Taken after the first frame, in which the outgoing scene may still be updated; from the
    // second frame on its count must stand still.
    const int aUpdates = a.updates;
    frames(1);
    EXPECT_EQ(log.take(), (Lines{"A inactivation complete", "B activation complete"}));
    EXPECT_EQ(a.updates, aUpdates) << "the new top is updated alone";
    frames(1);
    EXPECT_EQ(a.updates, aUpdates);
    EXPECT_EQ(stack(), (Lines{"A", "B"}));
    EXPECT_EQ(manager->GetActiveScene(), &b);
    // A name that was never registered is refused.
    EXPECT_FALSE(manager->PushScene("Z"));
}

TEST_F(SceneManagerTest, APushDrawsTheOldSceneFirstAndAPopTheNewOne)
{
    add("A");
    add("B");
    showRoot("A");
    EXPECT_EQ(drawn(), Lines{"draw A"});
    manager->PushScene("B");
    // Drawn before any update, so the transition's two scenes are already known to the draw
    // directly after the push.
    EXPECT_EQ(drawn(), (Lines{"draw A", "clear", "draw B"}));
    frames(1);
    EXPECT_EQ(drawn(), (Lines{"draw A", "clear", "draw B"}));
    frames(1);
    EXPECT_EQ(drawn(), Lines{"draw B"});

    manager->PopScene();
    frames(1);
    // The order is the same as for the push, but for the opposite reason: here A is the scene
    // coming in and B the one leaving, and the leaving scene is drawn on top.
    EXPECT_EQ(drawn(), (Lines{"draw A", "clear", "draw B"}));
    frames(1);
    EXPECT_EQ(drawn(), Lines{"draw A"});
    EXPECT_EQ(log.take(), (Lines{"A about to inactivate", "A inactivate", "B about to activate", "B activate",
                                 "A inactivation complete", "B activation complete", "B about to inactivate",
                                 "B inactivate", "A about to activate", "A activate",
                                 "B inactivation complete", "A activation complete"}));
}

TEST_F(SceneManagerTest, TheBackKeyIsConsumedWithOneSceneAndPopsWithTwo)
{
    add("A");
    add("B");
    showRoot("A");
    // With a single scene the key reports true although nothing is popped, so the caller treats it
    // as handled and the root stays.
    EXPECT_TRUE(manager->KeyPressed(key(framework::App::KEY_BACK)));
    frames(2);
    EXPECT_EQ(stack(), Lines{"A"});
    EXPECT_EQ(log.take(), Lines{"A key 86"}) << "offered to the views, then consumed";
    EXPECT_FALSE(manager->KeyPressed(key(framework::App::KEY_MENU)));

    manager->PushScene("B");
    frames(2);
    log.take();
    EXPECT_TRUE(manager->KeyPressed(key(framework::App::ESCAPE)));
    // The stack shrinks inside the key call, before any frame; only the hooks and the drawing
    // follow later.
    EXPECT_EQ(stack(), Lines{"A"});
    EXPECT_FALSE(manager->KeyPressed(key(framework::App::KEY_BACK))) << "no key while the scene comes in";
    frames(2);
    EXPECT_EQ(manager->GetActiveScene()->GetName(), "A");
    EXPECT_EQ(log.take(), (Lines{"B key 40", "B about to inactivate", "B inactivate", "A about to activate",
                                 "A activate", "B inactivation complete", "A activation complete"}))
        << "the views are asked first";
}

TEST_F(SceneManagerTest, ViewsThatTakeTheBackKeyKeepTheScene)
{
    add("A");
    add("B");
    showRoot("A");
    manager->PushScene("B");
    frames(2);
    // Views are stored in the order of the add calls, so index 1 is the view of B, the top scene.
    // Once it takes the key, the pop is skipped.
    views[1]->takesKeys = true;
    EXPECT_TRUE(manager->KeyPressed(key(framework::App::KEY_BACK)));
    EXPECT_EQ(stack(), (Lines{"A", "B"}));
}

TEST_F(SceneManagerTest, InsertingBuildsTheStackBelowWithoutHooks)
{
    add("MainMenuScene");
    add("ChapterSelectionScene");
    add("LevelScene");
    showRoot("LevelScene");
    EXPECT_TRUE(manager->InsertScene(0, "MainMenuScene"));
    EXPECT_TRUE(manager->InsertScene(1, "ChapterSelectionScene"));
    EXPECT_EQ(stack(), (Lines{"MainMenuScene", "ChapterSelectionScene", "LevelScene"}));
    // Index 4 lies past the end of a stack of three. An index equal to the size is accepted, as
    // the next test shows by inserting at 1 into a stack of one.
    EXPECT_FALSE(manager->InsertScene(4, "MainMenuScene"));
    EXPECT_FALSE(manager->InsertScene(0, "Nowhere"));
    frames(1);
    EXPECT_TRUE(log.take().empty());
}

TEST_F(SceneManagerTest, PopUntilRemoveAndPopToRootWorkOnTheStack)
{
    add("A");
    add("B");
    add("C");
    showRoot("A");
    manager->InsertScene(1, "B");
    // Inserting at the end puts C on top without a transition, so it needs no frames to settle.
    manager->InsertScene(2, "C");
    EXPECT_TRUE(manager->PopScenesUntil("C"));
    EXPECT_FALSE(manager->PopScenesUntil("Z"));
    frames(1);
    EXPECT_TRUE(log.take().empty()) << "the top named: no transition";

    EXPECT_FALSE(manager->RemoveScene("A"));
    EXPECT_FALSE(manager->RemoveScene("C"));
    // B is neither the root nor the top, so it can leave the stack without a transition.
    EXPECT_TRUE(manager->RemoveScene("B"));
    EXPECT_EQ(stack(), (Lines{"A", "C"}));
    EXPECT_FALSE(manager->RemoveScene("A")) << "two scenes: neither the root nor the top goes";

    manager->InsertScene(1, "B");
    EXPECT_TRUE(manager->PopScenesUntil("B"));
    EXPECT_EQ(stack(), (Lines{"A", "B"}));
    // C was on top and leaves, so it is drawn over B, the scene that was named.
    EXPECT_EQ(drawn(), (Lines{"draw B", "clear", "draw C"}));
    // Ends the transition from C to B before the stack is built up again for the next pop.
    frames(2);
    manager->InsertScene(2, "C");
    manager->PopToRoot();
    EXPECT_EQ(stack(), Lines{"A"});
    // The transition goes straight from the top to the root; B, in between, leaves the stack
    // without being drawn.
    EXPECT_EQ(drawn(), (Lines{"draw A", "clear", "draw C"}));
}

TEST_F(SceneManagerTest, PoppingTheLastSceneLeavesItGoingUntilTheNextPush)
{
    RecordingScene& a = add("A");
    add("B");
    EXPECT_FALSE(manager->PopScene());
    showRoot("A");
    // With nothing to replace it, A begins to leave but cannot complete: it is updated and no
    // longer drawn, and its completion hook waits for the next push.
    EXPECT_TRUE(manager->PopScene());
    EXPECT_TRUE(stack().empty());
    frames(3);
    EXPECT_TRUE(drawn().empty());
    const int updates = a.updates;
    frames(2);
    EXPECT_EQ(a.updates, updates + 2) << "the outgoing scene is still updated";
    EXPECT_EQ(log.take(), (Lines{"A about to inactivate", "A inactivate"}));
    manager->PushScene("B");
    // The completion comes from the push itself, as no frame has run since.
    EXPECT_EQ(log.take(), Lines{"A inactivation complete"});
    EXPECT_EQ(drawn(), Lines{"draw B"}) << "no outgoing scene any more";
}

TEST_F(SceneManagerTest, APushUndoneAtOnceLeavesNoTransitionHanging)
{
    RecordingScene& a = add("A");
    add("B");
    log.take();
    manager->PushScene("A");
    // No update runs between push and pop, so A is told to leave before its entrance completes.
    // The log below therefore has no "A activation complete".
    manager->PopScene();
    frames(3);
    EXPECT_EQ(a.GetState(), UI::SCENE_INACTIVE);
    manager->PushScene("B");
    frames(2);
    EXPECT_TRUE(manager->KeyPressed(key(framework::App::KEY_BACK))) << "no transition blocks the key";
    EXPECT_EQ(log.take(), (Lines{"A about to activate", "A activate", "A about to inactivate", "A inactivate",
                                 "A inactivation complete", "B about to activate", "B activate",
                                 "B activation complete", "B key 86"}));
}

TEST_F(SceneManagerTest, AnEntranceThatHoldsKeepsInputBlocked)
{
    add("A");
    RecordingScene& b = add("B");
    showRoot("A");
    // Keeps B from finishing its entrance, so the transition lasts as long as the test wants
    // instead of two frames.
    b.holdState = true;
    manager->PushScene("B");
    frames(5);
    EXPECT_EQ(b.GetState(), UI::SCENE_ACTIVATING);
    manager->TouchesStarted(touch(1, 10.0f, 10.0f));
    EXPECT_FALSE(manager->KeyPressed(key(framework::App::KEY_BACK)));
    log.take();
    b.holdState = false;
    frames(2);
    manager->TouchesStarted(touch(2, 10.0f, 10.0f));
    // The completion of A waits for B as well: neither hook had run during the five held frames.
    // Touch 2 arrives because the transition has ended by then.
    EXPECT_EQ(log.take(), (Lines{"A inactivation complete", "B activation complete", "B started 2"}));
}

TEST_F(SceneManagerTest, TouchesReachTheTopScenesViewsUnlessSwallowed)
{
    add("A");
    log.take();
    manager->TouchesStarted(touch(1, 10.0f, 10.0f));
    EXPECT_TRUE(log.take().empty()) << "no scene stacked";
    showRoot("A");
    manager->TouchesStarted(touch(1, 10.0f, 10.0f));
    manager->TouchesMoved(touch(1, 20.0f, 10.0f));
    manager->TouchesFinished(touch(1, 20.0f, 10.0f));
    manager->TouchesStarted(touch(2, 10.0f, 10.0f));
    manager->TouchesCancel(touch(2, 10.0f, 10.0f));
    EXPECT_EQ(log.take(), (Lines{"A started 1", "A inside 1", "A finished inside 1", "A started 2",
                                 "A cancel 2", "A cancel 2", "A touch cancel 2"}));

    // Touch 3 starts while interaction is off, and its id is remembered beyond that. After
    // switching interaction back on, its move and first end are still held back, so a view never
    // hears the end of a touch whose start it missed. That end clears the memory, and a second end
    // with the same id goes through.
    manager->SetUserInteractionEnabled(false);
    EXPECT_FALSE(manager->IsUserInteractionEnabled());
    manager->TouchesStarted(touch(3, 10.0f, 10.0f));
    EXPECT_FALSE(manager->KeyPressed(key(framework::App::KEY_BACK)));
    manager->SetUserInteractionEnabled(true);
    manager->TouchesMoved(touch(3, 12.0f, 10.0f));
    manager->TouchesFinished(touch(3, 12.0f, 10.0f));
    manager->TouchesFinished(touch(3, 12.0f, 10.0f));
    EXPECT_EQ(log.take(), Lines{"A finished inside 3"})
        << "only the swallowed touch's first end is kept back";
}

TEST_F(SceneManagerTest, PauseReachesTheTransitionsScenesAndTheTop)
{
    add("A");
    add("B");
    showRoot("A");
    manager->PushScene("B");
    manager->Pause(true);
    // B is paused twice, once as the incoming scene of the transition and once as the top of the
    // stack, so a scene's pause handler must bear being called again.
    EXPECT_EQ(log.take(), (Lines{"A paused", "B paused", "B paused"}));
}

TEST_F(SceneManagerTest, UnregisteringGivesTheSceneBackAndDestroyingDeletesTheRest)
{
    add("A");
    add("B");
    RecordingScene& c = add("C");
    log.take();
    manager->PushScene("C");
    // Unregistering hands ownership back to the caller, so the test has to delete C itself. It
    // does so after the manager is gone, because C is still on the manager's stack until then.
    EXPECT_TRUE(manager->UnregisterScene("C"));
    EXPECT_FALSE(manager->UnregisterScene("C"));
    EXPECT_EQ(manager->GetScene("C"), nullptr);
    EXPECT_EQ(drawn(), Lines{"draw C"}) << "it stays on the stack";
    delete manager;
    EXPECT_EQ(log.take(), (Lines{"B destroyed", "A destroyed"}));
    delete &c;
    log.take();
    // Instance creates a manager when there is none, and the new one knows no scenes.
    EXPECT_EQ(UI::SceneManager::Instance()->GetScene("A"), nullptr) << "a new manager";
}

// The keyboard is the host's: the real JVM records what the library asks of it.
class SceneManagerKeyboardTest : public test::ActivityFixture
{
protected:
    void TearDown() override
    {
        // A test that has deleted its manager already gets a fresh one from Instance here, and
        // that one is deleted instead.
        delete UI::SceneManager::Instance();
        ActivityFixture::TearDown();
    }
};

TEST_F(SceneManagerKeyboardTest, ATouchWhileTheKeyboardShowsOnlyHidesIt)
{
    uitest::Log log;
    lang::Ptr<RecordingContext> context = new RecordingContext(800, 600);
    UI::SceneManager* const manager = UI::SceneManager::Instance();
    manager->Init(context.ptr());
    auto* scene = new RecordingScene(log, "A");
    scene->Init(context.ptr(), nullptr);
    RecordingView view(log, "V", {0.0f, 0.0f, 800.0f, 600.0f});
    scene->GetView()->AddSubview(view);
    manager->RegisterScene(*scene);
    manager->SetRootScene("A");
    manager->Update(Dt);
    manager->Update(Dt);
    log.take();

    pf::TextInput input;
    // Activating the input shows the keyboard, the first of the two host calls expected below.
    input.activate("name", nullptr);
    manager->TouchesStarted(touch(4, 10.0f, 10.0f));
    EXPECT_FALSE(pf::TextInput::isVirtualKeyboardVisible());
    EXPECT_EQ(test::hostLog(), (Lines{"enableTextInput true", "enableTextInput false"}));
    manager->TouchesMoved(touch(4, 20.0f, 10.0f));
    manager->TouchesFinished(touch(4, 20.0f, 10.0f));
    EXPECT_TRUE(log.take().empty()) << "its moves and its end are swallowed too";
    // The swallowing belongs to touch 4 alone; with the keyboard hidden, a new touch reaches the
    // view as usual.
    manager->TouchesStarted(touch(5, 10.0f, 10.0f));
    EXPECT_EQ(log.take(), Lines{"V started 5"});
    // The scene writes to the local log and holds the local view, so it has to go before they do.
    // Leaving it to the tear-down would be too late, as that runs after the test body's locals are
    // destroyed.
    delete manager;
}

} // namespace
