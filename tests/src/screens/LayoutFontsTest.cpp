#include "Containers/DataDictionary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// The paths of every label entry below the dictionary that does not name its font: a text of a label
// ("Text", "VersionText", "TitleText") needs "Font", a button's text ("TextState...") needs "TextFont".
// The default font's name selects no font, so an entry without its own would draw no text.
void findUnnamedFonts(const Containers::DataDictionary& entry, const std::string& path,
                      std::vector<std::string>& missing)
{
    bool labelText = false;
    bool buttonText = false;
    for (const lang::String& key : entry.GetKeys())
    {
        const std::string name = key.c_str();
        labelText = labelText || name == "Text" || name == "VersionText" || name == "TitleText";
        buttonText = buttonText || name.rfind("TextState", 0) == 0;
        if (entry.GetValueType(key) == Containers::TYPE_DICT)
        {
            findUnnamedFonts(*entry.GetValueDictionary(key), path + "/" + name, missing);
        }
        else if (entry.GetValueType(key) == Containers::TYPE_ARRAY)
        {
            const Containers::DataDictionary& array = *entry.GetValueArray(key);
            for (int i = 0; i < array.Size(); ++i)
            {
                if (const Containers::DataDictionary* element = array.GetValueDictionary(i))
                {
                    findUnnamedFonts(*element, path + "/" + name + "/" + std::to_string(i), missing);
                }
            }
        }
    }
    if ((labelText && !entry.ContainsKey("Font")) || (buttonText && !entry.ContainsKey("TextFont")))
    {
        missing.push_back(path);
    }
}

TEST(LayoutFonts, EveryLabelOfTheScreensLayoutsNamesItsFont)
{
    const std::filesystem::path folder = std::filesystem::path(LU4M_SOURCE_DIR) / "assets/Common/XML";
    int layouts = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        // The gallery's sample layout is the tool's; its dialogs take their texts' fonts from "Dialogs".
        if (file.path().filename() == "UIGallery.xml")
        {
            continue;
        }
        Containers::DataDictionary layout;
        ASSERT_TRUE(layout.FromString(test::TempDir::read(file.path().string()).c_str())) << file.path();
        std::vector<std::string> missing;
        findUnnamedFonts(layout, file.path().filename().string(), missing);
        EXPECT_TRUE(missing.empty()) << missing.front();
        ++layouts;
    }
    EXPECT_GE(layouts, 4);
}

} // namespace
