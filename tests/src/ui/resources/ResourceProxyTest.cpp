/*
 * Exercises the proxy that loads settings, sprites and fonts and hands them out by name. The tests
 * write small files into the fixture's folders, call a load method and then query the name, so the
 * order of writing, loading and releasing decides what a query finds. Loaded entries are kept
 * until released or unloaded, and the number of images recorded by the context shows whether a
 * call decoded a picture or used the kept one.
 */
#include "ui/resources/ResourceProxy.h"

#include "../UiResourceFixture.h"
#include "game/BitmapFont.h"
#include "game/Sprite.h"
#include "lang/Exception.h"

#include <gtest/gtest.h>

namespace
{

using Containers::DataDictionary;
using gametest::spriteRecord;

class ResourceProxyTest : public uitest::UiResourceFixture
{
protected:
    // The nesting makes X reachable under the path Panel/ButtonPause, while the Which value tells
    // apart files of the same name. The inner dictionaries are handed to their parents and not
    // deleted here.
    void putSettingsNamed(bool common, const std::string& name, const char* which)
    {
        DataDictionary settings;
        settings.AddValueString("Which", which);
        auto* const panel = new DataDictionary();
        auto* const button = new DataDictionary();
        button->AddValueInteger("X", 7);
        panel->AddValueDictionary("ButtonPause", button);
        settings.AddValueDictionary("Panel", panel);
        putSettings(common, name, settings);
    }

    std::string which(const char* name) const
    {
        const DataDictionary* const settings = proxy->GetSettings(name);
        return settings ? settings->GetValueString("Which").c_str() : "(null)";
    }
};

TEST_F(ResourceProxyTest, SettingsAreReadOnceFromTheirFolderUntilUnloaded)
{
    putSettingsNamed(false, "Fonts", "profile");
    putSettingsNamed(true, "Fonts", "common");
    putSettingsNamed(true, "GameScene", "common");
    proxy->LoadSettings("Fonts", false);
    proxy->LoadSettings("GameScene", true);
    EXPECT_EQ(which("Fonts"), "profile");
    EXPECT_EQ(which("GameScene"), "common");
    ASSERT_NE(proxy->GetSettings("GameScene", "Panel/ButtonPause"), nullptr);
    EXPECT_EQ(proxy->GetSettings("GameScene", "Panel/ButtonPause")->GetValueInteger("X"), 7);
    EXPECT_EQ(proxy->GetSettings("GameScene", "Panel/Missing"), nullptr);
    EXPECT_EQ(proxy->GetSettings("Never", "Panel"), nullptr);

    // A second load reads nothing, even from the other folder.
    putSettingsNamed(false, "Fonts", "changed");
    // The cache goes by name alone: Fonts is already held, so neither the changed profile file nor
    // the common one is read.
    proxy->LoadSettings("Fonts", true);
    EXPECT_EQ(which("Fonts"), "profile");

    // After unloading, the file is read again.
    proxy->UnloadSettings("Fonts");
    EXPECT_EQ(proxy->GetSettings("Fonts"), nullptr);
    proxy->LoadSettings("Fonts", false);
    EXPECT_EQ(which("Fonts"), "changed");
    proxy->UnloadSettings("Never");
    EXPECT_EQ(which("GameScene"), "common");
}

TEST_F(ResourceProxyTest, AnUnreadableSettingsFileIsStoredAsNullAndNotRetried)
{
    proxy->LoadSettings("Dialogs", true);
    EXPECT_EQ(proxy->GetSettings("Dialogs"), nullptr);
    // The first load stored null under the name, and that entry blocks the second load although
    // the file now exists. UnloadSettings removes the entry, so the third load reads the file.
    putSettingsNamed(true, "Dialogs", "common");
    proxy->LoadSettings("Dialogs", true);
    EXPECT_EQ(proxy->GetSettings("Dialogs"), nullptr);
    proxy->UnloadSettings("Dialogs");
    proxy->LoadSettings("Dialogs", true);
    EXPECT_EQ(which("Dialogs"), "common");

    // A file that is not a settings file reads as unreadable too.
    putBytes(assetPath(true, "XML/Broken.xml"), "not enciphered");
    proxy->LoadSettings("Broken", true);
    EXPECT_EQ(proxy->GetSettings("Broken"), nullptr);
}

TEST_F(ResourceProxyTest, ThumbnailsArePivotedAtTheirCentreAndReadOnce)
{
    // The test images are text giving width and height. Half of 101 is 50.5 and becomes pivot 51,
    // while half of 60 is exactly 30, so odd sizes round up.
    putBytes(zq::SerializationUtils::AllocPathFromLevelThumbs("Level1").c_str(), "101 60");
    data.write("mine/Level1.jpg", "101 60");

    ASSERT_TRUE(proxy->LoadSpriteFromLevelThumbs("Level1"));
    const game::Sprite* const thumb = proxy->GetSprite("Level1");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->getWidth(), 101);
    EXPECT_EQ(thumb->getHeight(), 60);
    EXPECT_EQ(thumb->getPivotX(), 51);
    EXPECT_EQ(thumb->getPivotY(), 30);
    EXPECT_TRUE(proxy->LoadSpriteFromLevelThumbs("Level1"));
    EXPECT_EQ(context.images.size(), 1u);
    EXPECT_NE(proxy->ReloadLoadSpriteFromLevelThumbs("Level1"), nullptr);
    EXPECT_EQ(context.images.size(), 2u);

    ASSERT_TRUE(proxy->LoadSpriteFromDocs("mine/Level1.jpg"));
    const game::Sprite* const own = proxy->GetSprite("mine/Level1.jpg");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getWidth(), 101);
    EXPECT_EQ(own->getPivotX(), 0);
    EXPECT_EQ(own->getPivotY(), 0);
    // The thumbnail reload decoded again and raised the count from 1 to 2, but this one returns
    // the held sprite, so the count stays at the 3 reached by the load above. After ReleaseSprite
    // the same call has to decode, giving 4.
    EXPECT_EQ(proxy->ReloadLoadSpriteFromDocs("mine/Level1.jpg"), own);
    EXPECT_EQ(context.images.size(), 3u);
    proxy->ReleaseSprite("mine/Level1.jpg");
    EXPECT_EQ(proxy->GetSprite("mine/Level1.jpg"), nullptr);
    EXPECT_NE(proxy->ReloadLoadSpriteFromDocs("mine/Level1.jpg"), nullptr);
    EXPECT_EQ(context.images.size(), 4u);

    putImage(assetPath(false, "Badge.png"), 16, 8);
    ASSERT_TRUE(proxy->LoadSpriteFromBundle("Badge.png", false));
    EXPECT_EQ(proxy->GetSprite("Badge.png")->getWidth(), 16);
}

// A context whose image decoder refuses pictures that say so, as a decoder refuses a corrupt file.
class RefusingContext : public gametest::RecordingContext
{
public:
    using gr::Context::createImage;
    // The base call runs first because imageBytes is compared after it. The image is deleted
    // before the throw since the caller never receives it.
    gr::Image* createImage(io::InputStream& stream, const lang::String& name) override
    {
        gr::Image* const image = RecordingContext::createImage(stream, name);
        if (imageBytes == "refused")
        {
            delete image;
            throw lang::Exception(lang::Format("Corrupt image {0}", name));
        }
        return image;
    }
};

TEST_F(ResourceProxyTest, AnImageThatCannotBeReadOrDecodedStoresNothing)
{
    EXPECT_FALSE(proxy->LoadSpriteFromDocs("missing.jpg"));
    EXPECT_EQ(proxy->ReloadLoadSpriteFromDocs("missing.jpg"), nullptr);
    EXPECT_EQ(proxy->ReloadLoadSpriteFromLevelThumbs("missing"), nullptr);
    EXPECT_EQ(proxy->GetSprite("missing.jpg"), nullptr);

    RefusingContext refusing;
    data.write("other.jpg", "refused");
    // The file exists and can be read, but the decoder throws; LoadSprite turns that into false
    // and leaves no entry under the name.
    EXPECT_FALSE(proxy->LoadSprite(&refusing, "other.jpg", false, false, false));
    EXPECT_EQ(proxy->GetSprite("other.jpg"), nullptr);
    proxy->ReleaseSprite("never");
}

TEST_F(ResourceProxyTest, ALooseSpriteHidesTheRegistrySpriteOfItsName)
{
    proxy->CreateSpriteSheet(
        putSheet(true, "ICONS", 64, 64, {spriteRecord("Icon", 0, 0, 8, 8, 0, 0)}).c_str(), true);
    data.write("Icon", "30 20");
    ASSERT_EQ(proxy->GetSprite("Icon")->getWidth(), 8);
    ASSERT_TRUE(proxy->LoadSpriteFromDocs("Icon"));
    EXPECT_EQ(proxy->GetSprite("Icon")->getWidth(), 30);
    // Releasing drops the loose sprite, 30 wide, and uncovers the one from the sheet, 8 wide,
    // which stayed registered meanwhile.
    proxy->ReleaseSprite("Icon");
    EXPECT_EQ(proxy->GetSprite("Icon")->getWidth(), 8);
    EXPECT_FALSE(proxy->IsCompoSprite("Icon"));
    EXPECT_EQ(proxy->GetCompoSprite("Icon"), nullptr);
    proxy->ReleaseSpriteSheet("ICONS.dat");
    EXPECT_EQ(proxy->GetSprite("Icon"), nullptr);
}

TEST_F(ResourceProxyTest, FontsAreChosenByRegistryNameAndAnUnknownNameKeepsTheCurrentOne)
{
    EXPECT_EQ(proxy->GetFont("FONT_2"), nullptr);
    proxy->CreateBitmapFont(putFont("FONT_2").c_str(), true);
    proxy->CreateBitmapFont(putFont("FONT_3", 12).c_str(), true);
    // Both fonts exist here, but none has been chosen yet, so an unknown name gives null. A
    // successful GetFont also makes that font current, which is why the same unknown name gives
    // FONT_2 afterwards. FONT_3.dat counts as unknown because the registry name has no extension.
    EXPECT_EQ(proxy->GetFont("Unknown"), nullptr);
    game::BitmapFont* const second = proxy->GetFont("FONT_2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(proxy->GetFont("Unknown"), second);
    EXPECT_EQ(proxy->GetFont("FONT_3.dat"), second);
    game::BitmapFont* const third = proxy->GetFont("FONT_3");
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third, second);
    EXPECT_EQ(proxy->GetDefaultFontName(), "");
}

} // namespace
