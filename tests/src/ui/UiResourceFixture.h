#pragma once

#include "Containers/DataDictionary.h"
#include "ResourceTestSupport.h"
#include "common/ResourceFileWriter.h"
#include "crypto/KeyStore.h"
#include "game/FontChunk.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "jni/JavaObject.h"
#include "lang/Array.h"
#include "screens/GameViewEnvironment.h"
#include "screens/ResourceGroups.h"
#include "shell/DeviceParams.h"
#include "ui/resources/Localization.h"
#include "ui/resources/ResourceProxy.h"
#include "world/progress/SerializationUtils.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace uitest
{

// The resource proxy over a recording context, with the asset tree of the real host it reads through the
// game's resource source: the application's "Data" folder with "Common/" and the asset profile's folder,
// the data directory, and a file key of the tests' own for the settings files. The views find the game's
// environment. The device's locale is the JVM's default, restored afterwards.
class UiResourceFixture : public gametest::ResourceTest
{
protected:
    static constexpr const char* Profile = "1024x768";

    void SetUp() override
    {
        ResourceTest::SetUp();
        m_previousKey = crypto::KeyStore::getFileKey();
        crypto::KeyStore::setFileKey(testKey());
        m_previousProfile = zq::DeviceParams::AssetProfile;
        zq::DeviceParams::AssetProfile = Profile;
        setAppDataRoot(data.path());
        m_previousLocale = std::make_unique<jni::JavaObject>(
            jni::JavaObject::findClass("java/util/Locale")
                .callStaticObjectMethod("getDefault", "()Ljava/util/Locale;", {}));
        proxy = UI::ResourceProxy::Instance();
        proxy->Initialize(&context, std::make_unique<UI::ResourceGroups>());
    }

    void TearDown() override
    {
        delete UI::ResourceProxy::Instance();
        delete UI::Localization::Instance();
        setDefaultLocale(*m_previousLocale);
        m_previousLocale.reset();
        setAppDataRoot("");
        zq::DeviceParams::AssetProfile = m_previousProfile;
        if (m_previousKey.size() == crypto::KeyStore::FILE_KEY_BYTES)
        {
            crypto::KeyStore::setFileKey(m_previousKey);
        }
        ResourceTest::TearDown();
    }

    // The asset name of a file in "Common/" or the profile's folder.
    static std::string assetPath(bool common, const std::string& name)
    {
        return std::string("Data/") + (common ? "Common" : Profile) + "/" + name;
    }

    // "XML/NAME.xml" enciphered as the game's settings files are.
    void putSettings(bool common, const std::string& name, const Containers::DataDictionary& settings)
    {
        ASSERT_TRUE(zq::SerializationUtils::SaveDictionary(settings, "settings.tmp"));
        putBytes(assetPath(common, "XML/" + name + ".xml"), test::TempDir::read(data.file("settings.tmp")));
    }

    // A sheet file of the sprites over a picture of the given size.
    std::string putSheet(bool common, const std::string& name, int width, int height,
                         std::initializer_list<game::SpriteSheetChunk::Sprite> sprites)
    {
        putImage(assetPath(common, name + ".png"), width, height);
        tools::ResourceFileWriter writer;
        writer.add(gametest::sheetChunk((name + ".png").c_str(), sprites));
        put(assetPath(common, name + ".dat"), writer);
        return name + ".dat";
    }

    // A font in "Common/" whose letters, digits, space and punctuation are all the given width, with the
    // given leading and tracking, ascent 14 and descent 6.
    std::string putFont(const std::string& name, int width = 10, int leading = 20, int tracking = 0)
    {
        putImage(assetPath(true, name + ".png"), 1024, 1024);
        game::FontChunk font;
        font.image = (name + ".png").c_str();
        font.leading = static_cast<short>(leading);
        font.tracking = static_cast<short>(tracking);
        int x = 0;
        for (const char c :
             std::string(" .,!?{}-*abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        {
            game::FontChunk::Glyph glyph;
            glyph.code = static_cast<unsigned short>(c);
            glyph.x = static_cast<short>(x);
            glyph.width = static_cast<short>(width);
            glyph.height = 20;
            glyph.baseline = 14;
            font.glyphs.add(glyph);
            x += width;
        }
        tools::ResourceFileWriter writer;
        writer.add(font);
        put(assetPath(true, name + ".dat"), writer);
        return name + ".dat";
    }

    // "Common/localization_android" with one group of texts per locale, in the ids' order.
    void putTexts(const std::vector<std::string>& locales, const std::vector<std::string>& ids,
                  const std::vector<std::vector<std::string>>& groups)
    {
        tools::ResourceFileWriter writer;
        writer.add(gametest::textChunk(locales, ids, groups));
        put(assetPath(true, "localization_android"), writer);
    }

    // The JVM's default locale, which the platform reports as the device's.
    static void setDeviceLocale(const char* language, const char* country)
    {
        const jni::JavaObject locale("java/util/Locale", "(Ljava/lang/String;Ljava/lang/String;)V",
                                     {language, country});
        setDefaultLocale(locale);
    }

    UI::ResourceProxy* proxy = nullptr;

private:
    static void setDefaultLocale(const jni::JavaObject& locale)
    {
        jni::JavaObject::findClass("java/util/Locale")
            .callStaticVoidMethod("setDefault", "(Ljava/util/Locale;)V", {locale});
    }

    static void setAppDataRoot(const std::string& root)
    {
        io::AppDataInputStream::setRootPath(root.c_str());
        io::AppDataOutputStream::setRootPath(root.c_str());
    }

    static lang::Array<unsigned char> testKey()
    {
        lang::Array<unsigned char> key;
        for (int i = 0; i < crypto::KeyStore::FILE_KEY_BYTES; ++i)
        {
            key.add(static_cast<unsigned char>(0x3A ^ (i * 17)));
        }
        return key;
    }

    UI::GameViewEnvironment m_environment;
    lang::Array<unsigned char> m_previousKey;
    lang::String m_previousProfile;
    std::unique_ptr<jni::JavaObject> m_previousLocale;
};

} // namespace uitest
