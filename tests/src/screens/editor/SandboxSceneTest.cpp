/*
 * Runs the level editor as a scene pushed over the browser of own levels and checks its buttons,
 * its guidance line, its saving and its layout. The fixture builds a sandbox of two books in
 * memory and a level file on disk; open() then takes the scene manager through the entrance until
 * the editor is active. Tests act by pressing buttons on the view or by handing single actions to
 * the controller. Updating and drawing are separate steps here, because the controller advances
 * its own frames when the scene is drawn. Derived fixtures repeat the layout checks at several
 * screen sizes.
 */
#include "screens/editor/SandboxScene.h"

#include "framework/App.h"
#include "game/BitmapFont.h"
#include "play/GameMode.h"
#include "play/transitions/ToolboxPositions.h"
#include "screens/game/LevelView.h"
#include "screens/levels/MyContraptionsScene.h"
#include "shell/GameParams.h"
#include "src/screens/LetterBoxedScreen.h"
#include "src/screens/ScreenFixture.h"
#include "src/screens/ScreenLayout.h"
#include "support/Picture.h"
#include "support/TempDir.h"
#include "ui/resources/ResourceProxy.h"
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
#include "world/records/Toolbox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using screentest::Apart;
using screentest::Describe;
using screentest::Inside;
using screentest::OnScreen;
using screentest::ScreenSize;
using UI::Button;
using UI::SandboxScene;
using UI::SandboxView;

// The row of text a label draws, centred in its frame both ways, one leading high, at the label's scale
// from its frame's top left corner.
UIRect TextRow(const UI::OutlineLabelView& label)
{
    const UI::LabelView& inner = label.GetInnerLabel();
    const game::BitmapFont* const font = UI::ResourceProxy::Instance()->GetFont(inner.GetFontName());
    const UIRect frame = OnScreen(label);
    // Without the font there is nothing to measure. The empty row makes expectLaidOut() fail on
    // its width check instead of passing by accident.
    if (font == nullptr)
    {
        return {frame.x, frame.y, 0.0f, 0.0f};
    }
    const float k = label.GetScale();
    const float width = static_cast<float>(font->getStringWidth(inner.GetText(), 0, INT_MAX));
    const float height = static_cast<float>(font->getLeading());
    // The scale is applied from the frame's corner, to the margin as well as to the text. With x =
    // 100, a frame width of 400, a text width of 200 and a scale of 0.5, the row starts at 100 +
    // 0.5 * 200 / 2 = 150 and is 100 wide. Text wider than the frame gives a negative margin and
    // starts left of it.
    return {frame.x + k * (frame.width - width) / 2.0f, frame.y + k * (frame.height - height) / 2.0f,
            k * width, k * height};
}

// The toolbox's button where it rests on the screen.
UIRect ToolboxButton()
{
    const float width = zq::ToolboxSpriteSizes::ButtonWidth;
    const float height = zq::ToolboxSpriteSizes::ButtonHeight;
    // The toolbox position is its centre, with y counted up from the bottom of the screen, while
    // the views count down from the top. On a screen 768 high, a centre at 50 and a height of 80
    // give a top edge of 768 - 50 - 40 = 678.
    return {zq::toolboxOnscreenX() - width / 2.0f,
            static_cast<float>(zq::GameParams::NativeScreenHeight) - zq::toolboxY() - height / 2.0f, width,
            height};
}

// The editor entered over the own-levels browser, on the resource groups of the game screens, for an own
// level "mine" of two books.
class SandboxSceneTest : public screentest::ScreenFixture
{
protected:
    // The screen the groups are loaded for.
    virtual ScreenSize screen() const { return {1024, 768}; }

    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Virtual, so the parameterized fixtures choose their size here, before the groups are
        // loaded for it.
        screentest::UseScreen(screen());
        for (const UI::ResourceProxy::LoadingGroup group :
             {UI::ResourceProxy::LOAD_COMMON, UI::ResourceProxy::LOAD_MENUS, UI::ResourceProxy::LOAD_GAME})
        {
            proxy->Load(group);
        }
        browser = new UI::MyContraptionsScene();
        browser->Init(context.ptr(), &audio);
        UI::SceneManager::Instance()->RegisterScene(*browser);
        // The editor is not built here but fetched from the manager by name. The cast gives null
        // for a missing scene as well as for one of another type, and the check below stops the
        // set-up in both cases.
        editor = dynamic_cast<SandboxScene*>(UI::SceneManager::Instance()->GetScene("SandboxScene"));
        ASSERT_NE(editor, nullptr);

        zq::GameStateUtils::CreateNewSandbox(*state, queue);
        // The two books end up as physics objects 1 and 2, in this order, and book() relies on
        // that.
        for (const float x : {2.0f, 3.0f})
        {
            zq::GameItem* const item = zq::WorldStateUtils::AddNewItem(state->world, zq::ItemType::Book,
                                                                       zq::Vec2{x, 1.0f}, 0.0f, false);
            ASSERT_NE(item, nullptr);
            zq::PhysicsObject& object = state->world.physicsObjects.objects[item->physicsObjectIndex];
            // The item was added without being given a body here, so its physics are created
            // separately, in the mode used for setting up a level.
            zq::PhysicsObjectUtils::CreatePhysics(object, *state->world.physicsWorld,
                                                  state->world.handleManager, zq::PhysicsMode::SetUp);
        }
        ASSERT_TRUE(zq::LocationInfoUtils::AddLevel(state->location, "mine"));
        // Relies on the new level being the last entry of the list.
        state->levelInfo.levelIndex = zq::LocationInfoUtils::GetLevelCount(state->location) - 1;
        // The browser below lists what the folder holds and can read.
        ASSERT_TRUE(zq::LocationInfoUtils::Save(state->location, zq::AppConfig::SandboxDir));
        // The file on disk holds a level of the first chapter, while the two books exist in the
        // state in memory.
        data.write("Sandbox/mine.plist", test::TempDir::read(std::string(LU4M_CHAPTER_LEVELS_DIR) +
                                                             "/00_Classroom/classroom_bank_shot.plist"));
    }

    // The editor pushed over the browser and faded in.
    void open(bool tested)
    {
        // Set before the scene is pushed, because the entrance chooses the guidance text and the
        // state of Ready by it.
        state->levelInfo.tested = tested ? 1 : 0;
        UI::SceneManager& manager = *UI::SceneManager::Instance();
        manager.SetRootScene("MyContraptionsScene");
        frames(2);
        // The browser let the game's art go as it arrived; the loading scene brings it back.
        proxy->Load(UI::ResourceProxy::LOAD_GAME);
        // The mode has to be known before the push, so that the editor comes up in construction.
        editor->SetGameMode(GameMode::SandboxEdit);
        manager.PushScene("SandboxScene");
        // Waits for the fade at most 120 frames and stops as soon as the scene is active.
        for (int i = 0; i < 120 && editor->GetState() != UI::SCENE_ACTIVE; ++i)
        {
            run(1);
        }
        // An ASSERT leaves just this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_EQ(editor->GetState(), UI::SCENE_ACTIVE);
        run(30);
    }

    // Frames of the scene manager that also draw, so that the controller runs its frames.
    void run(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // frames() by itself updates the scenes without drawing them. Tests use it alone where
            // they want to see the effect of an update before the controller moves on.
            frames(1);
            UI::SceneManager::Instance()->Draw();
        }
    }

    SandboxView& view() { return editor->GetSandboxView(); }
    // Reaches the view's handler directly, without touch handling, so a button's look or toggle
    // state does not change through the press itself.
    void press(const Button& button) { view().ButtonPressed(button.GetID()); }
    bool exists(const char* name) const
    {
        return std::filesystem::exists(std::filesystem::path(data.path()) / name);
    }

    void process(const zq::Action& action)
    {
        // Resets the queue, so whatever was waiting in it is dropped and this action is the only
        // one. The controller handles it within the call and not at the next frame.
        queue.count = 0;
        queue.actions[queue.count++] = action;
        controller->processActions(queue);
    }

    // Takes 0 for the book at x = 2 and 1 for the one at x = 3. It returns a handle because that
    // is how actions name their object.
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
    // Both cases run in one test, so the second also shows that a repeated entrance picks up the
    // changed flag.
    for (const Case& c : {Case{true, "EDITOR_THREE_STARS", Button::STATE_NORMAL},
                          Case{false, "EDITOR_WORKING_CONTRAPTION", Button::STATE_DISABLED}})
    {
        open(c.tested);
        EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene", "SandboxScene"}));
        // The expected values are text keys, so the check does not depend on the wording of any
        // language.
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
            // Compares centres, as the global position is the top left corner. Play lies at 904
            // with a width of 120, and 904 + 60 = 964.
            EXPECT_NEAR(at.x + p.view.GetSize().width / 2, p.x, 8) << p.view.GetViewName().c_str();
            EXPECT_NEAR(at.y + p.view.GetSize().height / 2, p.y, 8) << p.view.GetViewName().c_str();
        }
        UI::SceneManager::Instance()->PopScene();
        // Leaves the closing transition time to finish before the art is taken away.
        run(60);
        // As the browser does when it is back: the editor is built again at its next entrance.
        proxy->Unload(UI::ResourceProxy::LOAD_GAME);
        proxy->Load(UI::ResourceProxy::LOAD_GAME);
    }
}

TEST_F(SandboxSceneTest, TheBarsBesideTheFrameExistOnlyOnALetterBoxedScreenAndAreDrawnFirst)
{
    // The fixture's screen has the proportions of the design, so no bars are needed and neither
    // view may exist.
    EXPECT_EQ(editor->FindView("BorderLeft"), nullptr);
    EXPECT_EQ(editor->FindView("BorderRight"), nullptr);

    SandboxView boxed;
    screentest::InitLetterBoxed(boxed);
    const auto& subviews = boxed.GetSubviews();
    ASSERT_GE(subviews.size(), 2u);
    // Subviews are drawn in list order, so the bars have to hold the first two places to lie
    // behind everything else. The size check above keeps the two index accesses in range.
    screentest::ExpectBarsBesideFrame(*subviews[0], *subviews[1]);
}

TEST_F(SandboxSceneTest, TheBackgroundButtonCyclesFourBackgroundsAndUntestsTheLevel)
{
    open(true);
    // Five presses over four backgrounds pass through 1, 2, 3, 0 and 1, so the final index shows
    // both the step and the wrap from the last to the first.
    for (int i = 0; i < 5; ++i)
    {
        // Set again in each round; otherwise only the first press could show that a new background
        // clears the flag.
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
    // One update without drawing is enough for the view to notice the empty toolbox.
    frames(1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_DISABLED);
    // Disabled is only the look here: the button still takes presses.
    EXPECT_TRUE(view().GetReadyButton().IsInteractable());

    run(30);
    // The book has to be selected before it can be sent back, and each action is handled
    // completely before the next is given.
    process(zq::Action(zq::ActionType::SelectItem, book(0)));
    process(zq::Action(zq::ActionType::ReturnToToolbox, book(0)));
    // Each update shows the count that the controller's last frame left.
    for (int i = 0; i < 30; ++i)
    {
        // The order inside the loop matters: read the count, update the view, compare, then draw.
        // Drawing lets the controller run and perhaps change the count, which the view may show
        // only after the next update. Read after the draw, the count would be one frame ahead of
        // the button.
        const int count = controller->getNumItemsInToolbox();
        frames(1);
        EXPECT_EQ(view().GetReadyButton().GetState(),
                  count < 1 ? Button::STATE_DISABLED : Button::STATE_NORMAL)
            << i;
        UI::SceneManager::Instance()->Draw();
    }
    ASSERT_EQ(controller->getNumItemsInToolbox(), 1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_NORMAL);

    // No finger is involved, so the touch state that taking an item out starts from is filled in
    // by hand.
    state->touchState.mode = zq::TouchMode::TakingFromToolbox;
    state->touchState.objectStart = zq::Vec2{1.5f, 1.0f};
    zq::Action takeOut(zq::ActionType::TakeFromToolbox);
    // The first word of the action carries the type of the item to take.
    takeOut.words[0].intValue = zq::ItemType::Book;
    process(takeOut);
    ASSERT_EQ(controller->getNumItemsInToolbox(), 0);
    // The toolbox is already empty at this point. The button follows with the next update, not
    // with the action.
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_NORMAL) << "not before the frame";
    frames(1);
    EXPECT_EQ(view().GetReadyButton().GetState(), Button::STATE_DISABLED);
}

TEST_F(SandboxSceneTest, BackFromConstructionSavesAndLeaves)
{
    for (const bool tested : {false, true})
    {
        open(tested);
        // Removed after the entrance, so any of these files found later must have been written by
        // the press on Back.
        for (const char* file : {"Sandbox/mine.plist", "Sandbox/mine_175.jpg", "Sandbox/mine_solution.plist"})
        {
            std::filesystem::remove(std::filesystem::path(data.path()) / file);
        }
        press(view().GetBackButton());
        frames(60);
        EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene"})) << tested;
        EXPECT_TRUE(exists("Sandbox/mine.plist")) << tested;
        EXPECT_TRUE(exists("Sandbox/mine_175.jpg")) << tested;
        // The solution is written for the untested level alone. For the tested one the removed
        // file has to stay away, or a solution would be replaced without need.
        EXPECT_EQ(exists("Sandbox/mine_solution.plist"), !tested)
            << "the author's solution of an untested level";
    }
}

TEST_F(SandboxSceneTest, TheBackKeyDuringATestRunStopsIt)
{
    open(false);
    press(view().GetPlayButton());
    // The press arrives without a touch, so the toggle is set by hand before the press that has to
    // leave the controller in the test run.
    const_cast<UI::ToggleButton&>(view().GetPlayButton()).SetChecked(true);
    press(view().GetPlayButton());
    ASSERT_EQ(controller->getMode(), GameMode::SandboxTest);
    // The overlay belonging to a running simulation is requested here directly; it is what hides
    // the left panel.
    editor->ShowOverlay(GameOverlayType::SimulationControls);
    EXPECT_TRUE(view().IsLeftPanelHidden());
    ASSERT_TRUE(view().GetPlayButton().IsChecked());

    UI::Event back;
    back.kind = UI::Event::KindKey;
    back.keyCode = framework::App::KEY_BACK;
    // In construction Back leaves the editor. During a run the key is consumed by stopping the
    // run, and Play has to lose its checked state along with it.
    EXPECT_TRUE(view().KeyDown(back));
    EXPECT_EQ(controller->getMode(), GameMode::SandboxEdit);
    EXPECT_FALSE(view().GetPlayButton().IsChecked());
    EXPECT_STREQ(view().GetInstructionsText().c_str(), "EDITOR_COMPLETE_DESIGN");
    // A few more frames would bring out a departure that was merely delayed.
    frames(10);
    EXPECT_EQ(stack().back(), "SandboxScene") << "the editor stays";
}

TEST_F(SandboxSceneTest, BackWhileAnItemIsBeingAddedIsRepeatedUntilTheControllerIsIdle)
{
    open(false);
    // Prepares the touch that the action below takes the book out with.
    state->touchState.mode = zq::TouchMode::TakingFromToolbox;
    state->touchState.objectStart = zq::Vec2{1.5f, 1.0f};
    zq::Action takeOut(zq::ActionType::TakeFromToolbox);
    takeOut.words[0].intValue = zq::ItemType::Book;
    process(takeOut);
    // The controller is busy from here on, which is the condition this test is about.
    ASSERT_TRUE(controller->isAddingOrRemovingItems());
    press(view().GetBackButton());
    // Back must neither leave now nor be forgotten.
    frames(3);
    EXPECT_EQ(stack().back(), "SandboxScene");

    // The item just taken out is the newest object and so the last one in the array.
    const int last = state->world.physicsObjects.count - 1;
    process(
        zq::Action(zq::ActionType::RemovalAnimationEnded, state->world.physicsObjects.objects[last].handle));
    ASSERT_FALSE(controller->isAddingOrRemovingItems());
    // Back is not pressed a second time: the editor has to repeat the earlier request by itself
    // once the controller is idle.
    frames(60);
    EXPECT_EQ(stack(), (std::vector<std::string>{"MyContraptionsScene"}));
}

TEST_F(SandboxSceneTest, TheOpenToolboxIsDrawnOverTheGuidanceLine)
{
    open(true);
    // The fixture's surface is small: the frames are drawn offscreen at the screen's size.
    ASSERT_GE(device.CreateFrameBuffer(1024, 768), 0);
    press(view().GetReadyButton());
    run(30);
    process(zq::Action(zq::ActionType::SelectItem, book(0)));
    process(zq::Action(zq::ActionType::ReturnToToolbox, book(0)));
    run(30);
    ASSERT_EQ(controller->getNumItemsInToolbox(), 1);
    // Back from the sharing screen, the line asks for the pieces again beside the open toolbox.
    press(view().GetReadyButton());
    ASSERT_TRUE(editor->IsSharing());
    // Closes the sharing form directly, which leaves the editor in the puzzle step with the
    // toolbox filled.
    editor->GetSharingView().Hide(false);
    run(90);
    ASSERT_STREQ(view().GetInstructionsText().c_str(), "EDITOR_PIECES_TO_TOOLBOX");
    ASSERT_TRUE(view().GetInstructions().IsVisible());

    // The rows of the line across the tray, from the end of its rounded cap to the button's right edge.
    const zq::Toolbox& toolbox = controller->getCurrentToolbox();
    const zq::Rect tray = toolbox.getToolboxRectangle();
    const UIRect row = TextRow(view().GetInstructions());
    // Skips the padding at the tray's left end, where the rounded cap lets the background show,
    // and rounds up so that no partly covered column is counted.
    const int trayLeft = static_cast<int>(std::ceil(tray.left + toolbox.getPaddingAroundItems()));
    const int trayRight = static_cast<int>(tray.right);
    const int rowTop = static_cast<int>(row.y);
    const int rowBottom = static_cast<int>(std::ceil(row.y + row.height));
    // These four checks secure the premise: the row has to begin left of the tray, reach under it
    // and lie within its height. Otherwise the comparison of pixels below would prove nothing. The
    // tray is measured from the bottom of the screen, hence 768 minus its edges.
    ASSERT_LT(trayLeft, row.x + row.width) << "the line reaches under the open tray";
    ASSERT_LT(row.x, trayLeft);
    ASSERT_GT(rowTop, 768.0f - tray.top);
    ASSERT_LT(rowBottom, 768.0f - tray.bottom);

    // Two pictures are taken with no update between them, one with the line and one after hiding
    // it, so a pixel that differs marks where the line could be seen.
    UI::SceneManager::Instance()->Draw();
    const test::Picture shown = test::Picture::fromFrame(1024, 768);
    view().HideInstructions();
    UI::SceneManager::Instance()->Draw();
    const test::Picture hidden = test::Picture::fromFrame(1024, 768);
    // Counts the differing pixels in the columns from left up to but not including right, over the
    // rows of the text.
    const auto changed = [&](int left, int right)
    {
        int count = 0;
        for (int y = rowTop; y < rowBottom; ++y)
        {
            for (int x = left; x < right; ++x)
            {
                count += shown.at(x, y) == hidden.at(x, y) ? 0 : 1;
            }
        }
        return count;
    };
    EXPECT_EQ(changed(trayLeft, trayRight), 0) << "nothing of the line shows over the toolbox";
    // Guards the check before it: a line that was not drawn at all would also leave the tray
    // unchanged.
    EXPECT_GT(changed(static_cast<int>(row.x), trayLeft), 0) << "the line is drawn beside it";
}

// The editor at each screen size the game ships art for.
class SandboxLayoutTest : public SandboxSceneTest, public ::testing::WithParamInterface<ScreenSize>
{
protected:
    ScreenSize screen() const override { return GetParam(); }

    // Everything the editor shows lies on the screen, the panels against its edges with Back in one and
    // Play and Ready in the other, the panels, the background button, the guidance line and the toolbox's
    // button apart, and the line in the floor band below the level's working area.
    void expectLaidOut(const char* step)
    {
        const float width = static_cast<float>(zq::GameParams::NativeScreenWidth);
        const float height = static_cast<float>(zq::GameParams::NativeScreenHeight);
        const UIRect screenFrame{0.0f, 0.0f, width, height};
        UI::View* const root = &view();
        // Both panels are dereferenced without a check, so their names have to exist in the view
        // tree.
        const UIRect leftPanel = OnScreen(*UI::FindViewByName(root, "SidebarLeft"));
        const UIRect rightPanel = OnScreen(*UI::FindViewByName(root, "SidebarRight"));
        const UIRect back = OnScreen(view().GetBackButton());
        const UIRect play = OnScreen(view().GetPlayButton());
        const UIRect ready = OnScreen(view().GetReadyButton());
        const UIRect line = TextRow(view().GetInstructions());
        ASSERT_TRUE(view().GetInstructions().IsVisible()) << step;
        // A missing font or an empty text gives a row without width, which would count as apart
        // from everything.
        ASSERT_GT(line.width, 0.0f) << step;
        struct Named
        {
            const char* name;
            UIRect frame;
        };
        std::vector<Named> apart = {{"left panel", leftPanel},
                                    {"right panel", rightPanel},
                                    {"guidance line", line},
                                    {"toolbox button", ToolboxButton()}};
        // The puzzle step hides this button, and a hidden one may share its place with others.
        if (view().GetBackgroundButton().IsVisible())
        {
            apart.push_back({"background button", OnScreen(view().GetBackgroundButton())});
        }
        for (const Named& n : apart)
        {
            EXPECT_TRUE(Inside(n.frame, screenFrame)) << step << ": " << n.name << " " << Describe(n.frame);
        }
        for (size_t i = 0; i < apart.size(); ++i)
        {
            // Each pair is compared once: four parts give 6 pairs, and with the background button
            // there are 10.
            for (size_t j = i + 1; j < apart.size(); ++j)
            {
                EXPECT_TRUE(Apart(apart[i].frame, apart[j].frame))
                    << step << ": " << apart[i].name << " " << Describe(apart[i].frame) << " and "
                    << apart[j].name << " " << Describe(apart[j].frame);
            }
        }
        // Compared exactly, since even one pixel of distance would leave a visible gap at the edge
        // of the screen.
        EXPECT_EQ(leftPanel.x, 0.0f) << step << ": the left panel against the screen's left edge";
        EXPECT_EQ(rightPanel.x + rightPanel.width, width)
            << step << ": the right panel against its right edge";
        EXPECT_TRUE(Inside(back, leftPanel)) << step << ": Back " << Describe(back);
        EXPECT_TRUE(Inside(play, rightPanel)) << step << ": Play " << Describe(play);
        EXPECT_TRUE(Inside(ready, rightPanel)) << step << ": Ready " << Describe(ready);
        EXPECT_TRUE(Apart(play, ready)) << step;
        // The world's origin lies on the floor, so its height on the screen is where the band
        // below the working area starts.
        const float bandTop = UI::LevelView::ScreenPointOf({0.0f, 0.0f}).y;
        // Only the middle of the row has to be in the band; a tall line may rise above it by less
        // than half its height.
        const float middle = line.y + line.height / 2.0f;
        EXPECT_GE(middle, bandTop) << step << ": the line's middle in the floor band";
        EXPECT_LE(middle, height) << step;
    }
};

TEST_P(SandboxLayoutTest, ThePanelsTheButtonsAndTheGuidanceLineFitTheScreenApart)
{
    open(true);
    expectLaidOut("construction");
    press(view().GetReadyButton());
    ASSERT_STREQ(view().GetInstructionsText().c_str(), "EDITOR_PIECES_TO_TOOLBOX");
    // Checked straight after the press, with no frame in between, so the new text has to fit as
    // soon as it is set.
    expectLaidOut("puzzle step");
}

TEST_P(SandboxLayoutTest, TheConstructionBordersMarkTheWorldsEdges)
{
    open(true);
    // The width of the strip beside the level's frame in screen pixels. The outer edges of the two
    // borders have to lie this far from the edges of the screen; in the 1024 by 768 design they
    // lie at 0 and 1016 + 8 = 1024.
    const float frameWidth = zq::GameParams::PixelScale * zq::GameParams::LetterBoxFrameWidth;
    const UIRect left = OnScreen(*UI::FindViewByName(&view(), "ConstructionBorderLeft"));
    const UIRect right = OnScreen(*UI::FindViewByName(&view(), "ConstructionBorderRight"));
    EXPECT_NEAR(left.x, frameWidth, 1.0f);
    EXPECT_NEAR(right.x + right.width, static_cast<float>(zq::GameParams::NativeScreenWidth) - frameWidth,
                1.0f);
    for (const UIRect& border : {left, right})
    {
        // Each border runs over the full height of the screen, without rounding.
        EXPECT_EQ(border.y, 0.0f);
        EXPECT_EQ(border.height, static_cast<float>(zq::GameParams::NativeScreenHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxLayoutTest, ::testing::ValuesIn(screentest::ScreenSizes),
                         screentest::SizeName);

// The editor at 1024 by 768 and at twice that, where the art is twice the size: the design's frames, and
// twice them.
class SandboxDesignTest : public SandboxLayoutTest
{
};

TEST_P(SandboxDesignTest, TheWidgetsLieOnTheDesignsPixelsAtItsScale)
{
    open(true);
    // Both sizes have the same proportions, so one factor is enough. At 2048 by 1536 it is 2, and
    // Play's {904, 160, 120, 120} becomes {1808, 320, 240, 240}.
    const float k = static_cast<float>(GetParam().width) / 1024.0f;
    struct Place
    {
        const char* name;
        UIRect design;
    };
    for (const Place& p :
         {Place{"ButtonBack", {2, 12, 96, 96}}, Place{"SidebarLeft", {0, 0, 100, 124}},
          Place{"ButtonBackground", {468, 6, 88, 88}}, Place{"SidebarRight", {904, 150, 120, 260}},
          Place{"ButtonPlay", {904, 160, 120, 120}}, Place{"ButtonReady", {920, 296, 88, 88}},
          Place{"ConstructionBorderLeft", {0, 0, 8, 768}},
          Place{"ConstructionBorderRight", {1016, 0, 8, 768}}})
    {
        const UI::View* const found = UI::FindViewByName(&view(), p.name);
        // Stops the test with the name of the missing widget before the pointer is used.
        ASSERT_NE(found, nullptr) << p.name;
        const UIRect at = OnScreen(*found);
        // Comparing the descriptions makes a failure print both frames in full.
        EXPECT_EQ(Describe(at),
                  Describe({p.design.x * k, p.design.y * k, p.design.width * k, p.design.height * k}))
            << p.name;
    }
    const UIRect line = OnScreen(view().GetInstructions());
    // Only the vertical place of the line is fixed here: 676 and 60 in the design, 1352 and 120 at
    // twice the size.
    EXPECT_EQ(line.y, 676 * k);
    EXPECT_EQ(line.height, 60 * k);
}

INSTANTIATE_TEST_SUITE_P(Screens, SandboxDesignTest,
                         ::testing::Values(ScreenSize{1024, 768}, ScreenSize{2048, 1536}),
                         screentest::SizeName);

} // namespace
