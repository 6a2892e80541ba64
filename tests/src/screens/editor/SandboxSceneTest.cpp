#include "screens/editor/SandboxScene.h"

#include "framework/App.h"
#include "play/GameMode.h"
#include "screens/levels/MyContraptionsScene.h"
#include "src/screens/LetterBoxedScreen.h"
#include "src/screens/ScreenFixture.h"
#include "support/TempDir.h"
#include "ui/scenes/Event.h"
#include "ui/scenes/SceneManager.h"
#include "world/GameStateUtils.h"
#include "world/base/Action.h"
#include "world/base/ActionType.h"
#include "world/items/GameItem.h"
#include "world/items/ItemType.h"
#include "world/items/WorldStateUtils.h"
#include "world/items/bodies/PhysicsObjectUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/LocationInfoUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using UI::Button;
using UI::SandboxScene;
using UI::SandboxView;

// The editor entered over the own-levels browser, on the resource groups of the game screens, for an own
// level "mine" of two books.
class SandboxSceneTest : public screentest::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        for (const UI::ResourceProxy::LoadingGroup group :
             {UI::ResourceProxy::LOAD_COMMON, UI::ResourceProxy::LOAD_MENUS, UI::ResourceProxy::LOAD_GAME})
        {
            proxy->Load(group);
        }
        browser = new UI::MyContraptionsScene();
        browser->Init(context.ptr(), &audio);
        UI::SceneManager::Instance()->RegisterScene(*browser);
        editor = dynamic_cast<SandboxScene*>(UI::SceneManager::Instance()->GetScene("SandboxScene"));
        ASSERT_NE(editor, nullptr);

        zq::GameStateUtils::CreateNewSandbox(*state, queue);
        for (const float x : {2.0f, 3.0f})
        {
            zq::GameItem* const item = zq::WorldStateUtils::AddNewItem(state->world, zq::ItemType::Book,
                                                                       zq::Vec2{x, 1.0f}, 0.0f, false);
            ASSERT_NE(item, nullptr);
            zq::PhysicsObject& object = state->world.physicsObjects.objects[item->physicsObjectIndex];
            zq::PhysicsObjectUtils::CreatePhysics(object, *state->world.physicsWorld,
                                                  state->world.handleManager, zq::PhysicsMode::SetUp);
        }
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(state->location, "mine"));
        state->levelInfo.levelIndex = zq::LocationInfoUtils::GetLevelCount(state->location) - 1;
        // The browser below lists what the folder holds and can read.
        ASSERT_TRUE(zq::LocationInfoUtils::Save(state->location, zq::AppConfig::SandboxDir));
        data.write("Sandbox/mine.plist", test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) +
                                                             "/00_Classroom/classroom_bank_shot.plist"));
    }

    // The editor pushed over the browser and faded in.
    void open(bool tested)
    {
        state->levelInfo.tested = tested ? 1 : 0;
        UI::SceneManager& manager = *UI::SceneManager::Instance();
        manager.SetRootScene("MyContraptionsScene");
        frames(2);
        // The browser let the game's art go as it arrived; the loading scene brings it back.
        proxy->Load(UI::ResourceProxy::LOAD_GAME);
        editor->SetGameMode(GameMode::SandboxEdit);
        manager.PushScene("SandboxScene");
        for (int i = 0; i < 120 && editor->GetState() != UI::SCENE_ACTIVE; ++i)
        {
            run(1);
        }
        ASSERT_EQ(editor->GetState(), UI::SCENE_ACTIVE);
        run(30);
    }

    // Frames of the scene manager that also draw, so that the controller runs its frames.
    void run(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            frames(1);
            UI::SceneManager::Instance()->Draw();
        }
    }

    SandboxView& view() { return editor->GetSandboxView(); }
    void press(const Button& button) { view().ButtonPressed(button.GetID()); }
    bool exists(const char* name) const
    {
        return std::filesystem::exists(std::filesystem::path(data.path()) / name);
    }

    void process(const zq::Action& action)
    {
        queue.count = 0;
        queue.actions[queue.count++] = action;
        controller->processActions(queue);
    }

    zq::Handle book(int index) const
    {
        // Object 0 is the room's bound.
        return state->world.physicsObjects.objects[index + 1].handle;
    }

    UI::MyContraptionsScene* browser = nullptr;
    SandboxScene* editor = nullptr;
};

TEST_F(SandboxSceneTest, TheEntranceTellsATestedLevelFromAnUntestedOne)
{
    struct Case
    {
        bool tested;
        const char* text;
        Button::ButtonState ready;
    };
    for (const Case& c : {Case{true, "EDITOR_THREE_STARS", Button::STATE_NORMAL},
                          Case{false, "EDITOR_WORKING_CONTRAPTION", Button::STATE_DISABLED}})
    {
        open(c.tested);
        EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene", "SandboxScene"}));
        EXPECT_STREQ(view().GetInstructionsText().c_str(), c.text);
        EXPECT_TRUE(view().GetInstructions().IsVisible());
        EXPECT_EQ(view().GetReadyButton().GetState(), c.ready) << c.text;
        EXPECT_EQ(view().GetPlayButton().GetState(), Button::STATE_NORMAL);
        EXPECT_EQ(controller->getMode(), GameMode::SandboxEdit);
        EXPECT_FALSE(view().IsLeftPanelHidden());
        EXPECT_FALSE(editor->IsSharing());
        struct Place
        {
            const UI::View& view;
            float x;
            float y;
        };
        for (const Place& p :
             {Place{view().GetBackButton(), 50, 60}, Place{view().GetBackgroundButton(), 512, 50},
              Place{view().GetPlayButton(), 964, 220}, Place{view().GetReadyButton(), 964, 340}})
        {
            const UIPoint at = p.view.GetGlobalPosition();
            EXPECT_NEAR(at.x + p.view.GetSize().width / 2, p.x, 8) << p.view.GetViewName().c_str();
            EXPECT_NEAR(at.y + p.view.GetSize().height / 2, p.y, 8) << p.view.GetViewName().c_str();
        }
        UI::SceneManager::Instance()->PopScene();
        run(60);
        // As the browser does when it is back: the editor is built again at its next entrance.
        proxy->Unload(UI::ResourceProxy::LOAD_GAME);
        proxy->Load(UI::ResourceProxy::LOAD_GAME);
    }
}

TEST_F(SandboxSceneTest, TheBarsBesideTheFrameExistOnlyOnALetterBoxedScreenAndAreDrawnFirst)
{
    EXPECT_EQ(editor->FindView("BorderLeft"), nullptr);
    EXPECT_EQ(editor->FindView("BorderRight"), nullptr);

    SandboxView boxed;
    screentest::InitLetterBoxed(boxed);
    const auto& subviews = boxed.GetSubviews();
    ASSERT_GE(subviews.size(), 2u);
    screentest::ExpectBarsBesideFrame(*subviews[0], *subviews[1]);
}

TEST_F(SandboxSceneTest, TheBackgroundButtonCyclesFourBackgroundsAndUntestsTheLevel)
{
    open(true);
    for (int i = 0; i < 5; ++i)
    {
        state->levelInfo.tested = 1;
        press(view().GetBackgroundButton());
        EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_DISABLED) << i;
        EXPECT_EQ(state->levelInfo.tested, 0) << i;
    }
    EXPECT_EQ(state->levelInfo.backgroundIndex, 1);
}

TEST_F(SandboxSceneTest, ReadyInThePuzzleStepFollowsTheToolbox)
{
    open(true);
    press(view().GetReadyButton());
    ASSERT_EQ(controller->getMode(), GameMode::SandboxPuzzle);
    EXPECT_STREQ(view().GetInstructionsText().c_str(), "EDITOR_PIECES_TO_TOOLBOX");
    EXPECT_EQ(view().GetPlayButton().GetState(), Button::STATE_DISABLED);
    EXPECT_FALSE(view().GetBackgroundButton().IsVisible());
    EXPECT_EQ(events(), (std::vector<std::string>{"Move Forward in Own Level {}"}));
    frames(1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_DISABLED);
    EXPECT_TRUE(view().GetReadyButton().IsInteractable());

    run(30);
    process(zq::Action(zq::ActionType::SelectItem, book(0)));
    process(zq::Action(zq::ActionType::ReturnToToolbox, book(0)));
    // Each update shows the count that the controller's last frame left.
    for (int i = 0; i < 30; ++i)
    {
        const int count = controller->getNumItemsInToolbox();
        frames(1);
        EXPECT_EQ(view().GetReadyButton().GetState(),
                  count < 1 ? Button::STATE_DISABLED : Button::STATE_NORMAL)
            << i;
        UI::SceneManager::Instance()->Draw();
    }
    ASSERT_EQ(controller->getNumItemsInToolbox(), 1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_NORMAL);

    state->touchState.mode = zq::TouchMode::TakingFromToolbox;
    state->touchState.objectStart = zq::Vec2{1.5f, 1.0f};
    zq::Action takeOut(zq::ActionType::TakeFromToolbox);
    takeOut.words[0].intValue = zq::ItemType::Book;
    process(takeOut);
    ASSERT_EQ(controller->getNumItemsInToolbox(), 0);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_NORMAL) << "not before the frame";
    frames(1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_DISABLED);
}

TEST_F(SandboxSceneTest, BackFromConstructionSavesAndLeaves)
{
    for (const bool tested : {false, true})
    {
        open(tested);
        for (const char* file : {"Sandbox/mine.plist", "Sandbox/mine_175.jpg", "Sandbox/mine_solution.plist"})
        {
            std::filesystem::remove(std::filesystem::path(data.path()) / file);
        }
        press(view().GetBackButton());
        frames(60);
        EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene"})) << tested;
        EXPECT_TRUE(exists("Sandbox/mine.plist")) << tested;
        EXPECT_TRUE(exists("Sandbox/mine_175.jpg")) << tested;
        EXPECT_EQ(exists("Sandbox/mine_solution.plist"), !tested)
            << "the author's solution of an untested level";
    }
}

TEST_F(SandboxSceneTest, TheBackKeyDuringATestRunStopsIt)
{
    open(false);
    press(view().GetPlayButton());
    const_cast<UI::ToggleButton&>(view().GetPlayButton()).SetChecked(true);
    press(view().GetPlayButton());
    ASSERT_EQ(controller->getMode(), GameMode::SandboxTest);
    editor->ShowOverlay(GameOverlayType::SimulationControls);
    EXPECT_TRUE(view().IsLeftPanelHidden());
    ASSERT_TRUE(view().GetPlayButton().IsChecked());

    UI::Event back;
    back.kind = UI::Event::KindKey;
    back.keyCode = framework::App::KEY_BACK;
    EXPECT_TRUE(view().KeyDown(back));
    EXPECT_EQ(controller->getMode(), GameMode::SandboxEdit);
    EXPECT_FALSE(view().GetPlayButton().IsChecked());
    EXPECT_STREQ(view().GetInstructionsText().c_str(), "EDITOR_COMPLETE_DESIGN");
    frames(10);
    EXPECT_EQ(stack().back(), "SandboxScene") << "the editor stays";
}

TEST_F(SandboxSceneTest, BackWhileAnItemIsBeingAddedIsRepeatedUntilTheControllerIsIdle)
{
    open(false);
    state->touchState.mode = zq::TouchMode::TakingFromToolbox;
    state->touchState.objectStart = zq::Vec2{1.5f, 1.0f};
    zq::Action takeOut(zq::ActionType::TakeFromToolbox);
    takeOut.words[0].intValue = zq::ItemType::Book;
    process(takeOut);
    ASSERT_TRUE(controller->isAddingOrRemovingItems());
    press(view().GetBackButton());
    frames(3);
    EXPECT_EQ(stack().back(), "SandboxScene");

    const int last = state->world.physicsObjects.count - 1;
    process(
        zq::Action(zq::ActionType::RemovalAnimationEnded, state->world.physicsObjects.objects[last].handle));
    ASSERT_FALSE(controller->isAddingOrRemovingItems());
    frames(60);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene"}));
}

} // namespace
