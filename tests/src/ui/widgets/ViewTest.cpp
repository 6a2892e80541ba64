/*
 * Checks the base view on a screen of 800 x 600: its rounding, tree, settings, anchors, drawing,
 * hits and keys. Layout tests build a tree, name the views that serve as targets, set anchors and
 * call UpdateViewAnchors, after which the positions hold the result. Drawing tests run BaseDraw
 * against a recording context and read the fills and the state noted with them. A placement
 * changes the position it starts from, so the number of layout calls matters.
 */
#include "ui/widgets/View.h"

#include "../UiRecorders.h"
#include "ui/geometry/UIAnchor.h"
#include "ui/scenes/Animator.h"
#include "ui/scenes/AnimatorDelegate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using uitest::RecordingContext;
using uitest::settings;

using ViewTest = uitest::ScreenFixture;

// A failure is reported at the lines in here, not at the caller's, so the test's name and the
// values have to tell which point was wrong.
void expectPoint(const UIPoint& point, float x, float y)
{
    EXPECT_FLOAT_EQ(point.x, x);
    EXPECT_FLOAT_EQ(point.y, y);
}

// ---- Values

TEST_F(ViewTest, PositionsAndPivotsRoundUpAndSizesToTheNearestPixel)
{
    UI::View view;
    view.SetSize({10.5f, 10.49f});
    EXPECT_FLOAT_EQ(view.GetSize().width, 11.0f);
    EXPECT_FLOAT_EQ(view.GetSize().height, 10.0f);
    // Positions go up to the next whole pixel also below zero: 3.2 becomes 4 and -3.7 becomes -3.
    // Sizes round to the nearest instead, so 10.49 above gives 10.
    view.SetPosition({3.2f, -3.7f});
    expectPoint(view.GetPosition(), 4.0f, -3.0f);
    view.SetPivot({3.2f, -3.7f});
    expectPoint(view.GetPivot(), 4.0f, -3.0f);

    view.SetSize({21.0f, 20.0f});
    // Half of 21 is 10.5, and 50 - 10.5 = 39.5 goes up to 40; vertically 50 - 10 is 40 already.
    view.SetCenter({50.0f, 50.0f});
    expectPoint(view.GetPosition(), 40.0f, 40.0f);
    view.SetSize({21.0f, 21.0f});
    // The centre is read in the view's own coordinates: 10.5 goes up to 11, and the position (40,
    // 40) is not part of it. SetCenter, in contrast, takes a point in the parent's coordinates.
    expectPoint(view.GetCenter(), 11.0f, 11.0f);
}

TEST_F(ViewTest, PointsOnTheEdgesAreInside)
{
    UI::View view;
    // The points below are in the view's own coordinates, so its position of (100, 100) does not
    // enter, and the far corner is (40, 30).
    view.Init(UIRect{100.0f, 100.0f, 40.0f, 30.0f});
    EXPECT_TRUE(view.IsPointInView({0.0f, 0.0f}));
    EXPECT_TRUE(view.IsPointInView({40.0f, 30.0f}));
    EXPECT_FALSE(view.IsPointInView({40.01f, 0.0f}));
    EXPECT_FALSE(view.IsPointInView({0.0f, -0.01f}));
}

TEST_F(ViewTest, RealFrameIsScaledAndPadded)
{
    UI::View view;
    view.Init(UIRect{10.0f, 20.0f, 15.0f, 10.0f});
    view.SetScale(1.5f);
    // The order is left, right, top, bottom. Left and top move the origin, while the size grows by
    // right and bottom alone: the height is 10 * 1.5 + 4 = 19, and the width 15 * 1.5 + 2 = 24.5,
    // rounded to 25.
    view.SetPadding({1.0f, 2.0f, 3.0f, 4.0f});
    const UIRect real = view.GetRealFrame();
    EXPECT_FLOAT_EQ(real.x, 11.0f);
    EXPECT_FLOAT_EQ(real.y, 23.0f);
    EXPECT_FLOAT_EQ(real.width, 25.0f);
    EXPECT_FLOAT_EQ(real.height, 19.0f);
    expectPoint(view.GetRealPivot(), 0.0f, 0.0f);
}

TEST_F(ViewTest, AnchorWordsMatchExactly)
{
    struct Case
    {
        const char* horizontal;
        const char* vertical;
        int h;
        int v;
    };
    // The two words are read independently: a wrong case or a trailing space turns that axis into
    // 0, no anchor, and leaves the other one as given.
    const Case cases[] = {{"HCENTER", "BOTTOM", UIAnchor::HCENTER, UIAnchor::BOTTOM},
                          {"HPIVOT", "BASELINE", UIAnchor::HPIVOT, UIAnchor::BASELINE},
                          {"hcenter", "Top", 0, 0},
                          {"", "VPIVOT", 0, UIAnchor::VPIVOT},
                          {"LEFT ", "TOP", 0, UIAnchor::TOP}};
    for (const Case& c : cases)
    {
        const UIAnchor anchor = UIAnchor::fromString(c.horizontal, c.vertical);
        EXPECT_EQ(anchor.horizontal, c.h) << c.horizontal;
        EXPECT_EQ(anchor.vertical, c.v) << c.vertical;
    }
}

// ---- The tree

TEST_F(ViewTest, AddingTwiceListsOnceAndAnotherParentDoesNotLetGo)
{
    UI::View first;
    UI::View second;
    UI::View child;
    first.AddSubview(child);
    first.AddSubview(child);
    EXPECT_EQ(first.GetSubviews().size(), 1);
    // Adding to a second parent changes the child's parent pointer but not the first parent's
    // list, so for a while two parents list the same view.
    second.AddSubview(child);
    EXPECT_EQ(child.GetParentView(), &second);
    EXPECT_EQ(first.GetSubviews().size(), 1) << "the old parent still lists it";
}

TEST_F(ViewTest, TheSceneFollowsSubtreesInAndOut)
{
    uitest::Log log;
    uitest::RecordingScene scene(log, "S");
    UI::View root(&scene);
    EXPECT_STREQ(root.GetViewName().c_str(), "DefaultName");
    UI::View child;
    UI::View grandchild;
    // The grandchild joins before its parent is in any scene, so the scene has to travel down the
    // subtree when the child is added to the root.
    child.AddSubview(grandchild);
    root.AddSubview(child);
    EXPECT_EQ(child.GetParentScene(), &scene);
    EXPECT_EQ(grandchild.GetParentScene(), &scene);

    root.RemoveSubview(child);
    EXPECT_EQ(child.GetParentView(), nullptr);
    EXPECT_EQ(grandchild.GetParentScene(), nullptr);

    root.AddSubview(child);
    // Differs from RemoveSubview above: clearing cuts the parent links all the way down but leaves
    // the scene pointers, whereas removing one child clears the scene of its whole subtree.
    root.ClearSubviews();
    EXPECT_EQ(root.GetSubviews().size(), 0);
    EXPECT_EQ(child.GetParentView(), nullptr);
    EXPECT_EQ(grandchild.GetParentView(), nullptr) << "the whole subtree is dismantled";
    EXPECT_EQ(grandchild.GetParentScene(), &scene) << "scenes are left as they were";

    UI::View stranger;
    UI::View strangersParent;
    strangersParent.AddSubview(stranger);
    root.RemoveSubview(stranger);
    EXPECT_EQ(stranger.GetParentView(), nullptr) << "removing a view that is no child still detaches it";
}

// The tree, the animator and the touch routing hold plain pointers: a destroyed view must leave none.
TEST_F(ViewTest, ADestroyedViewLeavesNoPointerBehind)
{
    struct Delegate : UI::AnimatorDelegate
    {
        void AnimationCanceled(int) override { ++cancels; }
        int cancels = 0;
    } delegate;

    UI::View parent;
    UI::View survivor;
    parent.AddSubview(survivor);
    // Made on the heap so that it can be destroyed in the middle of the test, while parents, a
    // child and a running animation still refer to it.
    auto* doomed = new UI::View();
    UI::View orphan;
    parent.AddSubview(*doomed);
    doomed->AddSubview(orphan);
    const int animation = UI::Animator::Instance()->Animate(doomed, {}, &delegate);
    UI::View earlier;
    // Goes to another parent and back, which leaves it listed by both; its destructor has to find
    // the list of the former parent too, not just the current one.
    earlier.AddSubview(*doomed);
    parent.AddSubview(*doomed);
    delete doomed;
    EXPECT_EQ(parent.GetSubviews().size(), 1);
    EXPECT_EQ(earlier.GetSubviews().size(), 0) << "an earlier parent that still listed it lets go too";
    EXPECT_EQ(orphan.GetParentView(), nullptr);
    // False means that the animation had already gone with its view, so there is nothing left to
    // cancel.
    EXPECT_FALSE(UI::Animator::Instance()->CancelAnimation(animation));
    EXPECT_EQ(delegate.cancels, 0) << "the delegate is often the dying view itself";
    // An animation that had stayed would write to the destroyed view in this step.
    UI::Animator::Instance()->Update(0.1f);

    {
        UI::View target;
        target.SetViewName("Target");
        target.Init(UIRect{100.0f, 0.0f, 50.0f, 10.0f});
        parent.AddSubview(target);
        // The survivor's left edge goes to the target's right edge, 100 + 50 = 150. The update
        // finds the target by name, and the view remembers it for the later one.
        survivor.SetViewAnchor({UIAnchor::LEFT, 0}, {UIAnchor::RIGHT, 0}, "Target", "");
        survivor.UpdateViewAnchors(false, true);
        EXPECT_FLOAT_EQ(survivor.GetPosition().x, 150.0f);
    }
    // The cached target died with its scope: the survivor is placed without one, against the screen.
    survivor.UpdateViewAnchors(false, false);
    EXPECT_FLOAT_EQ(survivor.GetPosition().x, 800.0f);
}

TEST_F(ViewTest, FindingByNameIsDepthFirstAndUsesTheClassName)
{
    struct ScrollView : UI::View
    {
        lang::String GetName() const override { return "ScrollView"; }
    };
    UI::View root;
    UI::View left;
    UI::View deep;
    UI::View right;
    ScrollView scroll;
    deep.SetViewName("Twin");
    right.SetViewName("Twin");
    scroll.SetViewName("List");
    root.AddSubview(left);
    left.AddSubview(deep);
    root.AddSubview(right);
    root.AddSubview(scroll);
    // Both twins carry the name. The one beneath the first child comes before the second child,
    // although it lies a level deeper.
    EXPECT_EQ(UI::FindViewByName(&root, "Twin"), &deep);
    EXPECT_EQ(UI::FindViewByName(&root, "ScrollView"), &scroll);
    // The search asks GetName, which this class overrides, so the name set with SetViewName is not
    // found.
    EXPECT_EQ(UI::FindViewByName(&root, "List"), nullptr);
    EXPECT_EQ(UI::FindViewByName(nullptr, "Twin"), nullptr);
}

// ---- Settings

TEST_F(ViewTest, SettingsSetColourFrameRelativeValuesPaddingAndAnchors)
{
    // Counts the calls of the virtual setter, to show that Init stores a frame from settings
    // without going through it. A subclass that reacts to SetPosition is therefore not told of X
    // and Y read here.
    struct Counting : UI::View
    {
        void SetPosition(const UIPoint& p) override
        {
            ++positions;
            View::SetPosition(p);
        }
        int positions = 0;
    } view;
    // Pixel and relative keys are mixed on purpose: X and H are in pixels, Y and W in percent of
    // the screen, and each value has to keep its own kind.
    const auto dictionary = settings(
        "<key>BackgroundColor</key><dict><key>R</key><integer>255</integer><key>G</key><integer>0</integer>"
        "<key>B</key><integer>16</integer><key>A</key><integer>128</integer></dict>"
        "<key>X</key><integer>7</integer><key>H</key><integer>30</integer>"
        "<key>Relative</key><dict><key>Y</key><real>10</real><key>W</key><real>25</real>"
        "<key>Padding</key><dict><key>Left</key><real>1</real></dict></dict>"
        "<key>Anchor</key><dict><key>H</key><dict><key>Self</key><string>RIGHT</string>"
        "<key>View</key><dict><key>Name</key><string>Logo</string><key>Target</key><string>LEFT</string>"
        "</dict></dict><key>V</key><dict><key>Self</key><string>BOTTOM</string></dict></dict>");
    view.Init(dictionary.get());
    // The channels are packed as alpha, red, green, blue: 128, 255, 0 and 16 give 0x80FF0010.
    EXPECT_EQ(view.GetBackgroundColor(), 0x80FF0010u);
    EXPECT_EQ(view.positions, 0) << "the frame keys are stored as they are";
    EXPECT_FLOAT_EQ(view.GetPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(view.GetPosition().y, 60.0f) << "10 % of 600";
    EXPECT_FLOAT_EQ(view.GetSize().width, 200.0f) << "25 % of 800";
    EXPECT_FLOAT_EQ(view.GetSize().height, 30.0f);
    EXPECT_FALSE(view.IsRelativeX());
    EXPECT_TRUE(view.IsRelativeY());
    EXPECT_FLOAT_EQ(view.GetPadding().left, 8.0f) << "1 % of 800";
    EXPECT_EQ(view.GetViewAnchor().horizontal, UIAnchor::RIGHT);
    EXPECT_EQ(view.GetViewAnchor().vertical, UIAnchor::BOTTOM);

    const auto more = settings("<key>BackgroundColor</key><dict><key>R</key><integer>1</integer></dict>"
                               "<key>Padding</key><dict><key>Top</key><integer>5</integer></dict>");
    // A second Init on the same view: the incomplete colour leaves the earlier one in place, while
    // the padding is replaced as a whole, so Left, which is not given, falls to zero.
    view.Init(more.get());
    EXPECT_EQ(view.GetBackgroundColor(), 0x80FF0010u) << "a colour without all four channels is ignored";
    EXPECT_FLOAT_EQ(view.GetPadding().left, 0.0f) << "pixel padding replaces the relative one";
    EXPECT_FLOAT_EQ(view.GetPadding().top, 5.0f);
}

TEST_F(ViewTest, NonFiniteRelativeValuesFromSettingsCountAsZero)
{
    UI::View view;
    // The number parser accepts "nan" and "inf", and either would spread through every later
    // layout sum; position and size come out as 0 instead.
    const auto dictionary = settings("<key>Relative</key><dict><key>X</key><real>nan</real>"
                                     "<key>W</key><real>inf</real></dict>");
    view.Init(dictionary.get());
    EXPECT_FLOAT_EQ(view.GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(view.GetSize().width, 0.0f);
}

// ---- Anchors

TEST_F(ViewTest, CentredWithoutTargetIsPlacedOnTheScreensMiddle)
{
    UI::View view;
    view.SetSize({100.0f, 40.0f});
    // Without a target name the screen is the target. The view is centred at 800 / 2 - 50 = 350
    // and 600 / 2 - 20 = 280.
    view.SetViewAnchor({UIAnchor::HCENTER, UIAnchor::VCENTER}, {0, 0}, "", "");
    view.UpdateViewAnchors(false, true);
    expectPoint(view.GetPosition(), 350.0f, 280.0f);
}

TEST_F(ViewTest, RightOfASiblingWithARelativeOffsetAppliesTheAspectFactor)
{
    UI::View parent;
    UI::View sibling;
    UI::View view;
    sibling.SetViewName("Panel");
    sibling.Init(UIRect{500.0f, 0.0f, 90.0f, 50.0f});
    // The right padding of 10 belongs to the edge that others are anchored to, which therefore
    // lies at 500 + 90 + 10 = 600.
    sibling.SetPadding({0.0f, 10.0f, 0.0f, 0.0f});
    view.SetSize({80.0f, 20.0f});
    view.SetRelative(true, false, false, false);
    // The relative offset is 5 % of 800 = 40, brought to 36 by the factor 0.9. For an anchor on
    // the right it is taken off, moving the view inwards.
    view.SetRelativePosition({5.0f, 0.0f});
    view.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::RIGHT, 0}, "Panel", "");
    parent.AddSubview(sibling);
    parent.AddSubview(view);
    view.UpdateViewAnchors(false, true);
    // The padded frame ends at 600: 600 - 80 - 800 / 100 * 5 * 0.9.
    EXPECT_FLOAT_EQ(view.GetPosition().x, 484.0f);
}

TEST_F(ViewTest, PlacementTable)
{
    struct Case
    {
        const char* name;
        UIAnchor own;
        UIAnchor target;
        // The target: "" none, "parent" the parent view, "uncle" a sibling of the parent.
        const char* targetView;
        float expectedX;
        float expectedY;
    };
    // The view: 40 x 20 at (5, 6) with pivot (10, 4); the parent: 300 x 200 at (100, 100); the uncle:
    // (20, 30, 60, 50) with padding left 2, top 3.
    const Case cases[] = {
        {"own anchors 0 keep the position", {0, 0}, {UIAnchor::RIGHT, UIAnchor::BOTTOM}, "uncle", 5.0f, 6.0f},
        {"left and top of the screen offset by x and y",
         {UIAnchor::LEFT, UIAnchor::TOP},
         {0, 0},
         "",
         5.0f,
         6.0f},
        {"right and bottom of the screen", {UIAnchor::RIGHT, UIAnchor::BOTTOM}, {0, 0}, "", 765.0f, 586.0f},
        {"pivot on the screen's origin", {UIAnchor::HPIVOT, UIAnchor::VPIVOT}, {0, 0}, "", -10.0f, -2.0f},
        {"centre of the parent",
         {UIAnchor::HCENTER, UIAnchor::VCENTER},
         {UIAnchor::HCENTER, UIAnchor::VCENTER},
         "parent",
         130.0f,
         90.0f},
        {"right and bottom of the parent",
         {UIAnchor::RIGHT, UIAnchor::BOTTOM},
         {UIAnchor::RIGHT, UIAnchor::BOTTOM},
         "parent",
         260.0f,
         180.0f},
        {"left of and below the uncle",
         {UIAnchor::RIGHT, UIAnchor::TOP},
         {UIAnchor::LEFT, UIAnchor::BOTTOM},
         "uncle",
         -18.0f,
         83.0f},
        {"on the uncle's pivot",
         {UIAnchor::LEFT, UIAnchor::TOP},
         {UIAnchor::HPIVOT, UIAnchor::BASELINE},
         "uncle",
         7.0f,
         8.0f},
    };
    for (const Case& c : cases)
    {
        // New views for each row, because a placement starts from the current position and would
        // carry the result of one row into the next.
        UI::View top;
        UI::View parent;
        UI::View uncle;
        UI::View view;
        top.AddSubview(uncle);
        top.AddSubview(parent);
        parent.AddSubview(view);
        parent.SetViewName("Parent");
        parent.Init(UIRect{100.0f, 100.0f, 300.0f, 200.0f});
        uncle.SetViewName("Uncle");
        uncle.Init(UIRect{20.0f, 30.0f, 60.0f, 50.0f});
        uncle.SetPadding({2.0f, 0.0f, 3.0f, 0.0f});
        uncle.SetPivot({7.0f, 8.0f});
        view.Init(UIRect{5.0f, 6.0f, 40.0f, 20.0f});
        view.SetPivot({10.0f, 4.0f});
        const std::string target = c.targetView;
        const char* name = target == "parent" ? "Parent" : target == "uncle" ? "Uncle" : "";
        // The same name serves both axes, although each axis could have a target of its own.
        view.SetViewAnchor(c.own, c.target, name, name);
        view.UpdateViewAnchors(false, true);
        EXPECT_FLOAT_EQ(view.GetPosition().x, c.expectedX) << c.name;
        EXPECT_FLOAT_EQ(view.GetPosition().y, c.expectedY) << c.name;
    }
}

TEST_F(ViewTest, RelativeFramesFollowTheScreenAndTopUsesTheVerticalFactor)
{
    UI::View parent;
    UI::View bar;
    UI::View view;
    bar.SetViewName("Bar");
    bar.Init(UIRect{0.0f, 100.0f, 800.0f, 40.0f});
    parent.AddSubview(bar);
    parent.AddSubview(view);
    view.SetRelative(true, true, true, true);
    view.SetRelativePosition({10.0f, 2.0f});
    view.SetRelativeSize({50.0f, 10.0f});
    // The setters work out pixels at once, before any layout: 10 % of 800 is 80, 50 % is 400, and
    // 10 % of 600 is 60.
    EXPECT_FLOAT_EQ(view.GetPosition().x, 80.0f);
    EXPECT_FLOAT_EQ(view.GetSize().width, 400.0f);
    EXPECT_FLOAT_EQ(view.GetSize().height, 60.0f);
    view.SetViewAnchor({UIAnchor::LEFT, UIAnchor::TOP}, {0, UIAnchor::BOTTOM}, "", "Bar");
    view.UpdateViewAnchors(false, true);
    // x: no horizontal target, so no factor; y: below the bar by 600 / 100 * 2 * 1.25.
    EXPECT_FLOAT_EQ(view.GetPosition().x, 80.0f);
    EXPECT_FLOAT_EQ(view.GetPosition().y, 155.0f);
}

TEST_F(ViewTest, TargetsArePlacedFirstAndSubviewsAfterwards)
{
    UI::View root;
    UI::View first;
    UI::View second;
    UI::View inner;
    root.AddSubview(first);
    root.AddSubview(second);
    second.AddSubview(inner);
    first.SetViewName("First");
    first.SetSize({100.0f, 10.0f});
    first.SetRelative(true, false, false, false);
    // A relative offset of zero puts the view flush with the screen's right edge, at 800 - 100 =
    // 700. The second view then ends where this one starts, at 700 - 50 = 650.
    first.SetRelativePosition({0.0f, 0.0f});
    first.SetViewAnchor({UIAnchor::RIGHT, 0}, {0, 0}, "", "");
    second.SetSize({50.0f, 10.0f});
    second.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::LEFT, 0}, "First", "");
    inner.SetSize({10.0f, 10.0f});
    // Names a view that receives its name on the next line. That works because names are looked up
    // during the update, not when the anchor is set.
    inner.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::RIGHT, 0}, "Second", "");
    second.SetViewName("Second");
    root.UpdateViewAnchors(true, true);
    EXPECT_FLOAT_EQ(first.GetPosition().x, 700.0f);
    EXPECT_FLOAT_EQ(second.GetPosition().x, 650.0f);
    // The target is the parent, so the position is counted from the parent's own left edge: 50 -
    // 10 = 40, not 690.
    EXPECT_FLOAT_EQ(inner.GetPosition().x, 40.0f) << "against its parent's width";
}

// A placement starts from the current position: a target placed again for each view anchored to it
// would drift further each time.
TEST_F(ViewTest, OneLayoutPassPlacesEachViewOnce)
{
    UI::View root;
    UI::View panel;
    UI::View close;
    UI::View caption;
    root.AddSubview(panel);
    root.AddSubview(caption);
    panel.AddSubview(close);
    panel.SetViewName("Panel");
    panel.SetSize({200.0f, 100.0f});
    panel.SetViewAnchor({UIAnchor::HCENTER, UIAnchor::VCENTER}, {0, 0}, "", "");
    close.SetSize({20.0f, 20.0f});
    // The panel is the target of this view, which lies inside it, and of the caption beside it, so
    // one pass comes across it several times.
    close.SetViewAnchor({UIAnchor::RIGHT, UIAnchor::TOP}, {UIAnchor::RIGHT, UIAnchor::TOP}, "Panel", "Panel");
    caption.SetSize({100.0f, 30.0f});
    caption.SetViewAnchor({UIAnchor::HCENTER, UIAnchor::TOP}, {UIAnchor::HCENTER, UIAnchor::BOTTOM}, "Panel",
                          "Panel");
    root.UpdateViewAnchors(true, true);
    // The panel is centred at 400 - 100 and 300 - 50. The close button ends at the panel's right
    // edge, 200 - 20 = 180, and the caption stands under its middle, at 300 + 100 - 50 = 350.
    expectPoint(panel.GetPosition(), 300.0f, 250.0f);
    expectPoint(close.GetPosition(), 180.0f, 0.0f);
    expectPoint(caption.GetPosition(), 350.0f, 350.0f);
    // The panel now starts from (300, 250), and the centred place of (300, 250) is added to that.
    // Callers that lay out again have to expect this.
    panel.UpdateViewAnchors(false, false);
    EXPECT_FLOAT_EQ(panel.GetPosition().x, 600.0f) << "a second layout moves it by the offset again";
    EXPECT_FLOAT_EQ(panel.GetPosition().y, 500.0f);
}

TEST_F(ViewTest, ACycleOfTargetsEndsWithoutATargetOnTheSideThatClosesIt)
{
    UI::View root;
    UI::View a;
    UI::View b;
    UI::View self;
    root.AddSubview(a);
    root.AddSubview(b);
    root.AddSubview(self);
    a.SetViewName("A");
    b.SetViewName("B");
    self.SetViewName("Self");
    a.SetSize({10.0f, 10.0f});
    b.SetSize({20.0f, 10.0f});
    self.SetSize({30.0f, 10.0f});
    // A and B name each other. Asking A to place itself places B first, and B's way back to A must
    // not start A again, or the calls would never end.
    a.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::LEFT, 0}, "B", "");
    b.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::LEFT, 0}, "A", "");
    self.SetViewAnchor({UIAnchor::RIGHT, 0}, {UIAnchor::RIGHT, 0}, "Self", "");
    a.UpdateViewAnchors(false, true);
    // B, met while A is placing itself, has no target: against the screen, LEFT is 0.
    EXPECT_FLOAT_EQ(b.GetPosition().x, -20.0f);
    // B's left edge is at -20 by now, so A, 10 wide, ends there and starts at -30.
    EXPECT_FLOAT_EQ(a.GetPosition().x, -30.0f);
    self.UpdateViewAnchors(false, true);
    EXPECT_FLOAT_EQ(self.GetPosition().x, 770.0f) << "a view naming itself has no target";
}

// ---- Drawing

struct DrawingView : UI::View
{
    // The log is kept by reference and has to outlive the view. The name given here is the one
    // that appears in the lines.
    explicit DrawingView(std::vector<std::string>& log, const char* name) : log(log) { SetViewName(name); }
    void Draw(gr::Context* context, UIRect screen) override
    {
        const gr::RenderState2D& state = context->getRenderState2D();
        // Coordinates are cut to whole numbers and the alpha to its first four characters, so 0.5
        // reads "0.50".
        log.push_back(std::string(GetViewName().c_str()) + " at " + std::to_string(int(screen.x)) + "," +
                      std::to_string(int(screen.y)) + " alpha " +
                      std::to_string(state.alphaFactor).substr(0, 4));
    }
    std::vector<std::string>& log;
};

TEST_F(ViewTest, BackgroundAlphaIsScaledByTheViewsOwnAlpha)
{
    lang::Ptr<RecordingContext> context = new RecordingContext(Width, Height);
    UI::View parent;
    UI::View view;
    parent.AddSubview(view);
    parent.SetAlpha(0.5f);
    // The frame comes from this Init and the colour from the next one, which has no frame keys and
    // so leaves the frame alone.
    view.Init(UIRect{10.0f, 20.0f, 30.4f, 40.9f});
    const auto dictionary = settings("<key>BackgroundColor</key><dict><key>R</key><integer>255</integer>"
                                     "<key>G</key><integer>0</integer><key>B</key><integer>0</integer>"
                                     "<key>A</key><integer>128</integer></dict>");
    view.Init(dictionary.get());
    view.SetAlpha(0.5f);
    parent.BaseDraw(context.ptr(), parent.GetFrame());
    ASSERT_EQ(context->fills.size(), 1u);
    const uitest::Fill& fill = context->fills[0];
    // Alpha 128 times the view's own 0.5 gives 64, or 0x40. The parent's 0.5 does not enter the
    // background; it shows in the factor checked last, 0.5 * 0.5 = 0.25.
    EXPECT_EQ(fill.color, 0x40FF0000u);
    // The fill starts at the view's own origin, since the translation carries the position. The
    // sizes are rounded: 30.4 to 30 and 40.9 to 41.
    EXPECT_EQ(fill.x, 0);
    EXPECT_EQ(fill.y, 0);
    EXPECT_EQ(fill.width, 30);
    EXPECT_EQ(fill.height, 41);
    EXPECT_FLOAT_EQ(fill.state.alphaFactor, 0.0f);
    EXPECT_FLOAT_EQ(fill.state.translation.x, 10.0f);
    EXPECT_FLOAT_EQ(fill.state.translation.y, 20.0f);
    EXPECT_FLOAT_EQ(context->getRenderState2D().alphaFactor, 0.25f) << "the ancestors' alpha applies to Draw";
}

TEST_F(ViewTest, HiddenOrUnscaledViewsSkipTheirSubtree)
{
    lang::Ptr<RecordingContext> context = new RecordingContext(Width, Height);
    std::vector<std::string> log;
    UI::View root;
    DrawingView shown(log, "Shown");
    DrawingView hidden(log, "Hidden");
    DrawingView flat(log, "Flat");
    DrawingView below(log, "Below");
    DrawingView belowFlat(log, "BelowFlat");
    root.AddSubview(shown);
    root.AddSubview(hidden);
    root.AddSubview(flat);
    // The children of the hidden and the flat view are themselves visible and at full scale, so
    // their absence from the log is due to the parent alone.
    hidden.AddSubview(below);
    flat.AddSubview(belowFlat);
    hidden.SetVisible(false);
    flat.SetScale(0.0f);
    // A negative scale skips the view just as zero does; it does not mirror it.
    shown.SetScale(-1.0f);
    root.BaseDraw(context.ptr(), root.GetFrame());
    EXPECT_TRUE(log.empty());
    shown.SetScale(1.0f);
    root.BaseDraw(context.ptr(), root.GetFrame());
    EXPECT_EQ(log, std::vector<std::string>{"Shown at 0,0 alpha 1.00"});
}

TEST_F(ViewTest, EachViewDrawsWithItsOwnTransformClipAndTheAncestorsAlpha)
{
    lang::Ptr<RecordingContext> context = new RecordingContext(Width, Height);
    std::vector<std::string> log;
    DrawingView root(log, "Root");
    DrawingView panel(log, "Panel");
    DrawingView first(log, "First");
    DrawingView second(log, "Second");
    root.AddSubview(panel);
    panel.AddSubview(first);
    panel.AddSubview(second);
    root.Init(UIRect{0.0f, 0.0f, 800.0f, 600.0f});
    panel.Init(UIRect{100.0f, 50.0f, 200.0f, 100.0f});
    panel.SetClipSubviews(true);
    panel.SetAlpha(0.5f);
    panel.SetAngle(0.25f);
    panel.SetScale(2.0f);
    first.Init(UIRect{10.0f, 20.0f, 30.0f, 30.0f});
    first.SetAngle(0.5f);
    first.SetPivot({15.0f, 15.0f});
    // Of the four views just this one and the second have a background, which is why two fills are
    // expected, in the order in which the views were added.
    first.SetBackgroundColor(0xFF00FF00u);
    second.Init(UIRect{150.0f, 80.0f, 80.0f, 40.0f});
    second.SetBackgroundColor(0xFF0000FFu);

    root.BaseDraw(context.ptr(), root.GetFrame());
    // Screen positions add up without the panel's scale of 2: the first view is at 100 + 10 and 50
    // + 20. The alpha of 0.5 is inherited, though neither child sets one.
    EXPECT_EQ(log, (std::vector<std::string>{"Root at 0,0 alpha 1.00", "Panel at 100,50 alpha 0.50",
                                             "First at 110,70 alpha 0.50", "Second at 250,130 alpha 0.50"}));
    ASSERT_EQ(context->fills.size(), 2u);
    const gr::RenderState2D& firstState = context->fills[0].state;
    // The panel's clip: its real frame (scale 2) placed on its screen position.
    EXPECT_EQ(firstState.clipRect, gr::Rect(100, 50, 500, 250));
    // Angles are inherited, 0.25 + 0.5 = 0.75, and the matrix entries below follow from that sum.
    EXPECT_FLOAT_EQ(firstState.rotationAngle, 0.75f);
    EXPECT_FLOAT_EQ(firstState.rotationA, std::cos(0.75f));
    EXPECT_FLOAT_EQ(firstState.rotationB, std::sin(0.75f));
    EXPECT_FLOAT_EQ(firstState.rotationC, -std::sin(0.75f));
    EXPECT_FLOAT_EQ(firstState.scale.x, 1.0f) << "the panel's scale is its own";
    EXPECT_FLOAT_EQ(firstState.translation.x, 110.0f);
    EXPECT_FLOAT_EQ(firstState.pivot.x, 15.0f);
    EXPECT_EQ(context->fills[1].state.clipRect, gr::Rect(100, 50, 500, 250));

    second.SetScale(2.0f);
    second.SetPivot({10.0f, 10.0f});
    // The fills of the first pass have to go, or index 1 below would still be the unscaled view.
    context->fills.clear();
    root.BaseDraw(context.ptr(), root.GetFrame());
    // ceil((10 + 250) / 2 - 10) and ceil((10 + 130) / 2 - 10): scaled about the pivot onto the screen.
    EXPECT_FLOAT_EQ(context->fills[1].state.translation.x, 120.0f);
    EXPECT_FLOAT_EQ(context->fills[1].state.translation.y, 60.0f);
    EXPECT_FLOAT_EQ(context->fills[1].state.scale.y, 2.0f);
}

TEST_F(ViewTest, WithoutClippingViewsNothingIsClipped)
{
    lang::Ptr<RecordingContext> context = new RecordingContext(Width, Height);
    UI::View root;
    UI::View child;
    root.AddSubview(child);
    child.Init(UIRect{5.0f, 5.0f, 10.0f, 10.0f});
    child.SetBackgroundColor(0xFFFFFFFFu);
    root.BaseDraw(context.ptr(), root.GetFrame());
    ASSERT_EQ(context->fills.size(), 1u);
    // Without a clipping ancestor the clip is a rectangle far larger than the screen, so drawing
    // code always gets a valid one.
    EXPECT_EQ(context->fills[0].state.clipRect, gr::Rect(-10000, -10000, 10000, 10000));
}

// ---- Hits and keys

TEST_F(ViewTest, HitsAndKeysGoTopmostFirstAndSkipNonInteractiveSubtrees)
{
    uitest::Log log;
    uitest::RecordingView root(log, "Root", {0.0f, 0.0f, 800.0f, 600.0f});
    uitest::RecordingView under(log, "Under", {0.0f, 0.0f, 200.0f, 200.0f});
    uitest::RecordingView over(log, "Over", {50.0f, 50.0f, 200.0f, 200.0f});
    uitest::RecordingView inner(log, "Inner", {10.0f, 10.0f, 50.0f, 50.0f});
    // Added last, so it lies on top of the whole screen. Every hit below has to pass through it,
    // and its child must stay out of reach although that child is interactive itself.
    uitest::RecordingView off(log, "Off", {0.0f, 0.0f, 800.0f, 600.0f});
    uitest::RecordingView offChild(log, "OffChild", {0.0f, 0.0f, 800.0f, 600.0f});
    root.AddSubview(under);
    root.AddSubview(over);
    over.AddSubview(inner);
    root.AddSubview(off);
    off.AddSubview(offChild);
    off.SetInteraction(false);

    EXPECT_EQ(UI::View::HitTest(root, {70.0f, 70.0f}), &inner) << "inner at (60, 60) in screen terms";
    // The point lies in both Under and Over; the later one is on top and takes it. Once Over is
    // hidden, the same point goes to Under.
    EXPECT_EQ(UI::View::HitTest(root, {150.0f, 150.0f}), &over);
    EXPECT_EQ(UI::View::HitTest(root, {20.0f, 20.0f}), &under);
    EXPECT_EQ(UI::View::HitTest(root, {700.0f, 500.0f}), &root) << "the non-interactive view hides its child";
    // A miss returns the root itself and not null, so a caller cannot tell it from a hit on the
    // root's empty area.
    EXPECT_EQ(UI::View::HitTest(root, {900.0f, 10.0f}), &root) << "outside the root";
    over.SetVisible(false);
    EXPECT_EQ(UI::View::HitTest(root, {150.0f, 150.0f}), &under);
    over.SetVisible(true);

    const UI::Event key = uitest::key(86);
    EXPECT_FALSE(root.KeyDown(key));
    // A view sees the key before its subviews, and of two siblings the topmost comes first. Nobody
    // takes it here, so the line shows the full path, without the non-interactive branch.
    EXPECT_EQ(log.take(), (uitest::Lines{"Root key 86", "Over key 86", "Inner key 86", "Under key 86"}));
    // Under would take the key as well, but Inner is asked earlier and ends the search, so Under
    // does not appear in the second log.
    under.takesKeys = true;
    inner.takesKeys = true;
    EXPECT_TRUE(root.KeyDown(key));
    EXPECT_EQ(log.take(), (uitest::Lines{"Root key 86", "Over key 86", "Inner key 86"}));
}

} // namespace
