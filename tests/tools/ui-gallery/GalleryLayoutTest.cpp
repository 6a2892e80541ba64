/*
 * Feeds hand-written property lists to the gallery's layout reader and checks what it accepts, the
 * exact text it refuses with, and how tap commands and animations are read. read() wraps a body in
 * the plist header and gives back a layout or the reason; withWidget() builds bodies that differ
 * in one widget, so a refusal can be tied to one entry. No file is opened: the dictionary comes
 * from a string, and "XML/Test.xml" serves as the prefix of the messages.
 */
#include "GalleryLayout.h"

#include "Containers/DataDictionary.h"
#include "ui/widgets/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using gallery::GalleryLayout;
using gallery::TapAction;

// A layout read from the body of its top-level dict; null with the reason in error when refused.
std::unique_ptr<GalleryLayout> read(const std::string& body, std::string& error)
{
    auto* dictionary = new Containers::DataDictionary();
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    // A body that is not well-formed fails here with its text, so it is not mistaken for a layout
    // that was refused.
    EXPECT_TRUE(dictionary->FromString(text.c_str())) << text;
    lang::String reason;
    std::unique_ptr<GalleryLayout> layout(GalleryLayout::Read(dictionary, "XML/Test.xml", reason));
    error = reason.c_str();
    return layout;
}

// A layout of one scene "Home" whose only widget "W" has these keys after its class.
std::string withWidget(const std::string& keys, const std::string& className = "View")
{
    // The empty scene "Away" gives tap commands a second scene that exists, while "Nowhere" and
    // "Nothing" match no entry. The keys go in as they are, so they have to be complete pairs of
    // key and value.
    return "<key>Scenes</key><dict><key>Home</key><dict><key>W</key><dict><key>Class</key><string>" +
           className + "</string>" + keys + "</dict></dict><key>Away</key><dict/></dict>";
}

// "Second" stands before "First" in the text and would come after it if the names were sorted. The
// inner view's tap hides its own parent, so a target is looked up beyond the view's siblings.
TEST(GalleryLayout, ReadsTheScenesInFileOrder)
{
    std::string error;
    const auto layout =
        read("<key>Scenes</key><dict><key>Second</key><dict/><key>First</key><dict>"
             "<key>Panel</key><dict><key>Class</key><string>View</string>"
             "<key>Subviews</key><dict><key>Inner</key><dict><key>Class</key><string>View</string>"
             "<key>OnTap</key><string>hide Panel</string></dict></dict></dict></dict></dict>",
             error);
    ASSERT_TRUE(layout) << error;
    ASSERT_EQ(layout->GetSceneNames().size(), 2);
    EXPECT_EQ(layout->GetSceneNames()[0], "Second") << "the first is the root";
    EXPECT_TRUE(layout->GetWidgets(1).ContainsKey("Panel"));
}

// Messages are matched in full, lists of classes and keys included. A class or key added to the
// gallery therefore has to be added to these texts in the same place.
TEST(GalleryLayout, RefusesWhatIsNoGalleryLayoutNamingTheEntry)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    // These strings are named because Case keeps bare pointers: c_str() of a temporary would
    // dangle once the array is built.
    const std::string unknownKey = withWidget("<key>Colour</key><integer>1</integer>");
    const std::string unknownClass = withWidget("", "Label");
    const std::string badType = withWidget("<key>X</key><string>10</string>");
    const std::string badNested = withWidget("<key>Relative</key><dict><key>Z</key><real>1</real></dict>");
    // Horizontal names carry an H, as in HCENTER, so the bare CENTER is refused.
    const std::string badAnchor = withWidget(
        "<key>Anchor</key><dict><key>H</key><dict><key>Self</key><string>CENTER</string></dict></dict>");
    // "Away" exists, so it is the verb that is refused. The next two have a valid verb and a
    // target that does not exist.
    const std::string badTap = withWidget("<key>OnTap</key><string>jump Away</string>");
    const std::string unknownScene = withWidget("<key>OnTap</key><string>push Nowhere</string>");
    const std::string unknownView = withWidget("<key>OnTap</key><string>show Nothing</string>");
    const std::string badVisible = withWidget("<key>Visible</key><integer>1</integer>");
    // 5 is the first value past the top of the range 0 to 4.
    const std::string badCurve =
        withWidget("<key>Animate</key><dict><key>Curve</key><integer>5</integer></dict>");
    const std::string badDuration =
        withWidget("<key>Animate</key><dict><key>Duration</key><real>-1</real></dict>");
    const std::string badAnimateKey = withWidget("<key>Animate</key><dict><key>Z</key><real>1</real></dict>");
    // The property list itself takes nan as a real, so it is the layout reader that has to turn it
    // down.
    const std::string notANumber = withWidget("<key>Animate</key><dict><key>X</key><real>nan</real></dict>");
    // Written out in full because withWidget() always adds a class.
    const std::string noClass =
        "<key>Scenes</key><dict><key>Home</key><dict><key>W</key><dict/></dict></dict>";
    const std::string badSubviews = withWidget("<key>Subviews</key><string>none</string>");
    // On a View, OnPress fails as an unknown key. On the Button of the next line the key is
    // accepted and its target is refused.
    const std::string pressOnView = withWidget("<key>OnPress</key><string>pop</string>");
    const std::string badPress = withWidget("<key>OnPress</key><string>show Nothing</string>", "Button");
    // The child is a valid View by itself; its parent's class makes it wrong, and the path in the
    // message goes one level down to Home/W/Item.
    const std::string menuOfViews = withWidget(
        "<key>Subviews</key><dict><key>Item</key><dict><key>Class</key><string>View</string></dict></dict>",
        "SlidingButton");
    const std::string followsNothing =
        withWidget("<key>Follows</key><string>Nothing</string>", "PageControl");
    const Case cases[] = {
        {"", "XML/Test.xml: \"Scenes\" is a dictionary of one scene at least"},
        {"<key>Scenes</key><dict/>", "XML/Test.xml: \"Scenes\" is a dictionary of one scene at least"},
        {"<key>Scenes</key><dict><key>A</key><dict/></dict><key>Extra</key><true/>",
         "XML/Test.xml: \"Extra\" is no key of a layout (Scenes)"},
        {"<key>Scenes</key><dict><key>A</key><string>x</string></dict>",
         "XML/Test.xml: A: a scene is a dictionary of widgets"},
        {noClass.c_str(), "XML/Test.xml: Home/W: needs a \"Class\" string"},
        {unknownClass.c_str(),
         "XML/Test.xml: Home/W: class \"Label\" is none of the gallery's (View, ImageView, Checkbox, "
         "LabelView, "
         "OutlineLabelView, HighlightLabelView, Button, ToggleButton, SlidingButton, ScrollView, "
         "PageControl, TextField, ActivityIndicator, LoadingDialog, MessageDialog, InfoDialog)"},
        {unknownKey.c_str(),
         "XML/Test.xml: Home/W: \"Colour\" is no key of class \"View\" (BackgroundColor, X, Y, W, "
         "H, Relative, Padding, Anchor, Subviews, Visible, OnTap, Animate)"},
        {badType.c_str(), "XML/Test.xml: Home/W: X is a whole number"},
        {badNested.c_str(), "XML/Test.xml: Home/W: \"Relative/Z\" is no key (X, Y, W, H, Padding)"},
        {badAnchor.c_str(),
         "XML/Test.xml: Home/W: Anchor/H/Self is one of HNONE, LEFT, HCENTER, RIGHT, HPIVOT"},
        {badTap.c_str(),
         "XML/Test.xml: Home/W: \"OnTap\" is \"push S\", \"pop\", \"root S\", \"show V\" or \"hide V\""},
        {unknownScene.c_str(), "XML/Test.xml: Home/W: \"OnTap\" names no scene of the layout: \"Nowhere\""},
        {unknownView.c_str(), "XML/Test.xml: Home/W: \"OnTap\" names no widget of the scene: \"Nothing\""},
        {badVisible.c_str(), "XML/Test.xml: Home/W: \"Visible\" is true or false"},
        {badCurve.c_str(), "XML/Test.xml: Home/W: Animate/Curve is 0 to 4"},
        {badDuration.c_str(), "XML/Test.xml: Home/W: Animate/Duration is not negative"},
        {badAnimateKey.c_str(),
         "XML/Test.xml: Home/W: \"Animate/Z\" is no key (X, Y, W, H, Angle, Alpha, Scale, "
         "PivotX, PivotY, Curve, Delay, Duration, Repeat)"},
        {notANumber.c_str(), "XML/Test.xml: Home/W: Animate/X is a finite number"},
        {badSubviews.c_str(), "XML/Test.xml: Home/W: \"Subviews\" is a dictionary of widgets"},
        {pressOnView.c_str(),
         "XML/Test.xml: Home/W: \"OnPress\" is no key of class \"View\" (BackgroundColor, X, Y, W, "
         "H, Relative, Padding, Anchor, Subviews, Visible, OnTap, Animate)"},
        {badPress.c_str(), "XML/Test.xml: Home/W: \"OnPress\" names no widget of the scene: \"Nothing\""},
        {menuOfViews.c_str(), "XML/Test.xml: Home/W/Item: a sliding button's subviews are buttons"},
        {followsNothing.c_str(), "XML/Test.xml: Home/W: Follows names a widget of the scene"},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_FALSE(read(c.body, error)) << c.body;
        EXPECT_EQ(error, c.message) << c.body;
    }
}

// The verb is case-sensitive, and exactly one space parts it from its target. Refused are push
// without a target, pop with one, and a second space.
TEST(GalleryLayout, TapsNameOneVerbAndTheirTarget)
{
    struct Case
    {
        const char* text;
        bool ok;
        TapAction::Verb verb;
        const char* target;
    };
    const Case cases[] = {{"push Details", true, TapAction::PUSH, "Details"},
                          {"pop", true, TapAction::POP, ""},
                          {"root Home", true, TapAction::ROOT, "Home"},
                          {"show Title", true, TapAction::SHOW, "Title"},
                          {"hide Title", true, TapAction::HIDE, "Title"},
                          {"pop now", false, TapAction::NONE, ""},
                          {"push", false, TapAction::NONE, ""},
                          {"push  Details", false, TapAction::NONE, ""},
                          {"Push Details", false, TapAction::NONE, ""},
                          {"", false, TapAction::NONE, ""}};
    for (const Case& c : cases)
    {
        // A fresh action for each case, so a refused text has to end with NONE and no target by
        // itself and cannot inherit them from the case before.
        TapAction action;
        EXPECT_EQ(TapAction::Parse(c.text, action), c.ok) << c.text;
        EXPECT_EQ(action.verb, c.verb) << c.text;
        EXPECT_EQ(action.target, c.target) << c.text;
    }
}

// The numbers set on the view all differ, so a value taken from the wrong field shows: y stays 20,
// the width 30, pivotY 4. The dictionary replaces x with 200 and gives the duration of 1.5.
// Nothing is set anywhere for curve, delay and repeat, which come out as 0, 0 and 1.
TEST(GalleryLayout, AnAnimationKeepsWhatItLeavesOut)
{
    UI::View view;
    view.Init(UIRect{10.0f, 20.0f, 30.0f, 40.0f});
    view.SetAlpha(0.5f);
    view.SetPivot({3.0f, 4.0f});
    Containers::DataDictionary animate;
    animate.AddValueFloat("X", 200.0f);
    animate.AddValueFloat("Duration", 1.5f);
    const UI::AnimationParameters parameters = GalleryLayout::Animation(animate, view);
    EXPECT_FLOAT_EQ(parameters.x, 200.0f);
    EXPECT_FLOAT_EQ(parameters.y, 20.0f);
    EXPECT_FLOAT_EQ(parameters.width, 30.0f);
    EXPECT_FLOAT_EQ(parameters.alpha, 0.5f);
    EXPECT_FLOAT_EQ(parameters.scale, 1.0f);
    EXPECT_FLOAT_EQ(parameters.pivotY, 4.0f);
    EXPECT_EQ(parameters.curve, 0);
    EXPECT_FLOAT_EQ(parameters.delay, 0.0f);
    EXPECT_FLOAT_EQ(parameters.duration, 1.5f);
    EXPECT_EQ(parameters.repeat, 1) << "one run unless it says otherwise";
}

} // namespace
