/*
 * Collects the dialog entries from the layout files, builds each one as a real dialog and checks
 * its geometry at every screen size. The fixture parses the layouts and searches them recursively;
 * the test then turns each entry into a view with a panel, texts and controls and compares their
 * frames on the screen. Entries point into the parsed layouts and the parts point into the built
 * view, so the layouts and the view have to outlive their use.
 */
#include "ScreenSizeFixture.h"

#include "Containers/DataDictionary.h"
#include "ui/dialogs/InfoDialog.h"
#include "ui/dialogs/LoadingDialog.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/widgets/LabelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace screentest
{
namespace
{

// A dialog entry of a screen's layout: where it is, and its settings.
struct DialogEntry
{
    // Starts with the file's name without its extension: an entry B inside A of Foo.xml is
    // "Foo/A/B". It labels the failures of that dialog.
    std::string path;
    // Not owned; it points into one of the fixture's layouts.
    Containers::DataDictionary* settings;
};

// Walks the dictionaries depth first and appends to the list, so one list can gather the dialogs
// of several files. Values that are not dictionaries are passed over.
void FindDialogs(Containers::DataDictionary& entry, const std::string& path, std::vector<DialogEntry>& found)
{
    if (entry.ContainsKey("DialogType"))
    {
        found.push_back({path, &entry});
        // The search stops at a dialog, so nothing nested inside its settings is listed as a
        // dialog of its own.
        return;
    }
    for (const lang::String& key : entry.GetKeys())
    {
        if (entry.GetValueType(key) == Containers::TYPE_DICT)
        {
            FindDialogs(*entry.GetValueDictionary(key), path + "/" + key.c_str(), found);
        }
    }
}

// One dialog as the screens build it, with the parts that must lie on its panel.
struct BuiltDialog
{
    // Owns the dialog, and the pointers below lead to parts of it. They stay valid when this
    // struct is moved, because the dialog itself stays where it is on the heap.
    std::unique_ptr<UI::View> view;
    const UI::DialogBackground* panel = nullptr;
    std::vector<const UI::LabelView*> texts;
    std::vector<const UI::View*> controls;
};

// The screens make a legal notice an information dialog, a loading entry a loading dialog, and every
// other entry a message dialog with one or two buttons.
BuiltDialog Build(Containers::DataDictionary& settings)
{
    BuiltDialog built;
    const lang::String type = settings.GetValueString("DialogType");
    if (type == "LoadingDialog")
    {
        auto dialog = std::make_unique<UI::LoadingDialog>();
        dialog->Init(&settings);
        // The parts are taken while the variable still has its concrete type; after the move below
        // only the base view is left, and the variable is empty.
        built.panel = &dialog->GetBackground();
        built.texts = {&dialog->GetMessage()};
        built.controls = {&dialog->GetIndicator()};
        built.view = std::move(dialog);
    }
    else if (type == "LegalDialog")
    {
        auto dialog = std::make_unique<UI::InfoDialog>();
        dialog->Init(&settings);
        built.panel = &dialog->GetBackground();
        built.texts = {&dialog->GetMessage()};
        built.controls = {&dialog->GetConfirmButton()};
        built.view = std::move(dialog);
    }
    else
    {
        // The key is tested before it is read, so an entry that does not mention it gets two
        // buttons.
        const bool single = settings.ContainsKey("SingleConfirm") && settings.GetValueBool("SingleConfirm");
        auto dialog = std::make_unique<UI::MessageDialog>(single);
        dialog->Init(&settings);
        built.panel = &dialog->GetBackground();
        built.texts = {&dialog->GetTitle(), &dialog->GetMessage()};
        built.controls = {&dialog->GetConfirmButton()};
        if (!single)
        {
            // A dialog with a single button leaves its cancel button out, so the layout checks do
            // not apply to it.
            built.controls.push_back(&dialog->GetCancelButton());
        }
        built.view = std::move(dialog);
    }
    return built;
}

// Every dialog entry of the screens' layouts, built at each screen size over the built tree with the
// dialogs' panels and buttons and the layouts' fonts and texts.
class ShippedDialogs : public ScreenSizeFixture
{
protected:
    void SetUp() override
    {
        ScreenSizeFixture::SetUp();
        UI::ResourceProxy* const proxy = UI::ResourceProxy::Instance();
        // The sheets are loaded before any dialog is built, since the test needs panels and
        // buttons that have the size of their art.
        proxy->CreateSpriteSheet("MENU_MENU_COMMON.dat", false);
        proxy->CreateSpriteSheet("POP_UP_POP_UP.dat", false);
        // The layouts are read from the source tree, while the art and fonts come from the built
        // one.
        const std::filesystem::path folder = std::filesystem::path(LU4M_SOURCE_DIR) / "assets/Common/XML";
        for (const auto& file : std::filesystem::directory_iterator(folder))
        {
            // The gallery's sample layout is the tool's.
            if (file.path().filename() == "UIGallery.xml")
            {
                continue;
            }
            // Each dictionary is held by pointer, so its address stays the same when the vector
            // grows. The dialog entries rely on that.
            layouts.push_back(std::make_unique<Containers::DataDictionary>());
            ASSERT_TRUE(layouts.back()->FromString(test::TempDir::read(file.path().string()).c_str()))
                << file.path();
            FindDialogs(*layouts.back(), file.path().stem().string(), dialogs);
        }
    }

    std::vector<std::unique_ptr<Containers::DataDictionary>> layouts;
    std::vector<DialogEntry> dialogs;
};

TEST_P(ShippedDialogs, KeepTheirPanelsShapeOnScreenWithTheirTextsAndCentredButtonsInside)
{
    // Guards against a search that finds nothing, where the loop below would pass without checking
    // a single dialog.
    ASSERT_GE(dialogs.size(), 10u) << "the exit question, the notices, the legal notice, the waits";
    const UISize screen{ScreenWidth(), ScreenHeight()};
    for (const DialogEntry& entry : dialogs)
    {
        SCOPED_TRACE(entry.path);
        // Each dialog lives for one pass of the loop only, so no two of them exist at the same
        // time.
        const BuiltDialog dialog = Build(*entry.settings);
        EXPECT_FLOAT_EQ(dialog.view->GetSize().width, screen.width) << "the dialog covers the screen";
        EXPECT_FLOAT_EQ(dialog.view->GetSize().height, screen.height);

        // The panel: as wide as its art, as high as the layout's at the same scale, on screen.
        const UIRect panel = OnScreen(*dialog.panel);
        // A panel without width makes the later comparisons meaningless, so this ends the test at
        // once, skipping the remaining dialogs too.
        ASSERT_GT(panel.width, 0.0f) << "the panel's art is loaded";
        // The loading dialog's layout is looked up by name, the others' by the type in their
        // settings.
        const Containers::DataDictionary* const layout =
            UI::DialogBackground::Part(entry.settings->GetValueString("DialogType") == "LoadingDialog"
                                           ? UI::DialogBackground::Entry("LoadingDialog")
                                           : UI::DialogBackground::EntryOfType(entry.settings),
                                       "Background");
        ASSERT_NE(layout, nullptr);
        // With a layout of W 400 and H 200, a panel 600 wide has to be 300 high, give or take one
        // pixel.
        EXPECT_NEAR(panel.height,
                    panel.width * static_cast<float>(layout->GetValueInteger("H")) /
                        static_cast<float>(layout->GetValueInteger("W")),
                    1.0f)
            << "the panel keeps its shape";
        EXPECT_TRUE(Inside(panel, Screen()));

        for (const UI::LabelView* const text : dialog.texts)
        {
            const UIRect frame = OnScreen(*text);
            EXPECT_TRUE(Inside(frame, panel)) << text->GetViewName().c_str();
            EXPECT_TRUE(TextFits(*text)) << text->GetViewName().c_str() << ": " << text->GetText().c_str();
            for (const UI::LabelView* const other : dialog.texts)
            {
                // A text is compared with itself in this loop as well, and the pointer test lets
                // that pair pass.
                EXPECT_TRUE(other == text || Apart(frame, OnScreen(*other)))
                    << text->GetViewName().c_str();
            }
        }
        // The buttons (or the spinner) lie side by side about the panel's middle.
        float left = panel.x + panel.width;
        float right = panel.x;
        for (const UI::View* const control : dialog.controls)
        {
            left = std::min(left, OnScreen(*control).x);
            right = std::max(right, OnScreen(*control).x + OnScreen(*control).width);
        }
        // For a panel from 100 to 500, buttons at 150 to 290 and 310 to 450 give (150 + 450) / 2 =
        // 300, the panel's middle. Only the outer edges count, so one button alone has to be
        // centred itself.
        EXPECT_NEAR((left + right) / 2.0f, panel.x + panel.width / 2.0f, 1.5f);
        for (const UI::View* const control : dialog.controls)
        {
            const UIRect frame = OnScreen(*control);
            // An empty frame could pass the checks for lying inside and apart, so the width is
            // tested separately.
            EXPECT_GT(frame.width, 0.0f) << control->GetViewName().c_str();
            EXPECT_TRUE(Inside(frame, panel)) << control->GetViewName().c_str();
            for (const UI::LabelView* const text : dialog.texts)
            {
                EXPECT_TRUE(Apart(frame, OnScreen(*text)))
                    << control->GetViewName().c_str() << " covers " << text->GetViewName().c_str();
            }
            for (const UI::View* const other : dialog.controls)
            {
                EXPECT_TRUE(other == control || Apart(frame, OnScreen(*other)))
                    << control->GetViewName().c_str();
            }
        }
    }
}

// Makes one test for each of the eight sizes, with names ending in the size, such as "480x320".
INSTANTIATE_TEST_SUITE_P(AtEachScreenSize, ShippedDialogs, testing::ValuesIn(ScreenSizes), SizeName);

} // namespace
} // namespace screentest
