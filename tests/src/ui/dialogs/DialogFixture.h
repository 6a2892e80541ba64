#pragma once

#include "../UiResourceFixture.h"

#include <string>

namespace uitest
{

// Dialog panel parts 100 wide (200 in the wide variant) with a 40-pixel top, a 10-pixel middle and a
// 50-pixel bottom, a 20 x 20 spinner "Spin", and the font "DIALOG" (10 pixels a character).
class DialogFixture : public UiResourceFixture
{
protected:
    void SetUp() override
    {
        UiResourceFixture::SetUp();
        proxy->CreateSpriteSheet(putSheet(true, "PANEL", 512, 128,
                                          {gametest::spriteRecord("Top", 0, 0, 100, 40, 0, 0),
                                           gametest::spriteRecord("Mid", 0, 40, 100, 10, 0, 0),
                                           gametest::spriteRecord("Bottom", 0, 50, 100, 50, 0, 0),
                                           gametest::spriteRecord("TopWide", 200, 0, 200, 40, 0, 0),
                                           gametest::spriteRecord("MidWide", 200, 40, 200, 10, 0, 0),
                                           gametest::spriteRecord("BottomWide", 200, 50, 200, 50, 0, 0),
                                           gametest::spriteRecord("Spin", 400, 0, 20, 20, 0, 0)})
                                     .c_str(),
                                 true);
        proxy->CreateBitmapFont(putFont("DIALOG").c_str(), true);
    }

    // The property-list body of an image-view entry that takes the sprite's size.
    static std::string image(const std::string& key, const std::string& sprite)
    {
        return "<key>" + key + "</key><dict><key>Image</key><string>" + sprite +
               "</string><key>AutoResize</key><true/></dict>";
    }

    // A panel 300 high of the normal or the wide parts.
    static std::string panel(bool wide)
    {
        const std::string suffix = wide ? "Wide" : "";
        return "<key>H</key><integer>300</integer>" + image("ImageTop" + suffix, "Top" + suffix) +
               image("ImageMiddle" + suffix, "Mid" + suffix) +
               image("ImageBottom" + suffix, "Bottom" + suffix);
    }
};

} // namespace uitest
