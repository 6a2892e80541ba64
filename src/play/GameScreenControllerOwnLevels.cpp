// The level-play controller's share of the player's own levels: saving, thumbnails and sharing.
#include "play/GameScreenController.h"

#include "io/AppDataOutputStream.h"
#include "io/ByteArrayOutputStream.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/Throwable.h"
#include "play/GameScreenControllerShared.h"
#include "play/GameServices.h"
#include "play/LevelUploader.h"
#include "play/ScreenshotUtils.h"
#include "play/ThumbnailUtils.h"
#include "play/render/GameRenderer.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/GameResources.h"
#include "world/GameState.h"
#include "world/LevelLayoutUtils.h"
#include "world/SettingsUtils.h"
#include "world/progress/LevelInfoUtils.h"
#include "world/progress/LocationInfoUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

using zq::ItemType;
using namespace zq::controller;

namespace
{

const int ThumbnailQuality = 100;
const float ShareScreenshotHeight = 333.0f;
const float SolutionThumbnailSide = 175.0f;
// Sent with an upload as the uploading device's kind.
const char* const UploaderId = "android";

// The part of the viewport that screenshots show: its whole width from the bottom, at most 323 / 512 of
// the width high.
zq::Rect CaptureRectFromViewport(const zq::Rect& viewport)
{
    // Absolute values, so the size is positive whichever way the viewport's edges are ordered.
    const float width = std::fabs(viewport.right - viewport.left);
    const float height = std::fabs(viewport.top - viewport.bottom);
    // A viewport 1024 wide and 768 high gives 646 of height. One of 1920 by 1080 would give 1211
    // and is held to 1080.
    return zq::Rect{std::min(0.630859375f * width, height), 0.0f, 0.0f, width};
}

// The current own level's name from the location's list; empty when the index or the name is refused.
lang::String SandboxLevelName(const zq::GameState& state)
{
    const int index = state.levelInfo.levelIndex;
    // The index is checked before the list is read at that place. Callers take the empty result as
    // a failure.
    if (index < 0 || index >= zq::LocationInfoUtils::GetLevelCount(state.location) ||
        !zq::LocationInfoUtils::IsValidLevelName(state.location.levels[index]))
    {
        return lang::String();
    }
    return state.location.levels[index];
}

} // namespace

// ---- Own levels

bool GameScreenController::saveSandboxLevel(const lang::String& name)
{
    // Callers add the file ending first, so the check sees the full file name, such as
    // "Name.plist".
    if (!zq::LocationInfoUtils::IsValidLevelName(name.c_str()))
    {
        return false;
    }
    zq::GameState& state = State();
    // Set before the layout is taken from the state, so that the layout is built with the current
    // player name in place.
    zq::LevelInfoUtils::SetAuthorName(state.levelInfo,
                                      zq::SettingsUtils::GetPlayerName(state.settings).c_str());
    zq::LevelLayout layout;
    zq::LevelLayoutUtils::Get(layout, state);
    return zq::LevelLayoutUtils::SavePlist(zq::SerializationUtils::AllocSandboxFilePath(name), layout);
}

bool GameScreenController::saveSandboxLevelAndThumb()
{
    const lang::String name = SandboxLevelName(State());
    if (name.length() == 0 || !saveSandboxLevel(name + ".plist"))
    {
        return false;
    }
    const int size = ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level);
    // The size is part of the file name: a level called "Bridge" with a size of 128 gives
    // "Bridge_128.jpg".
    const lang::String path =
        zq::SerializationUtils::AllocSandboxFilePath(lang::Format("{0}_{1}{2}", name, size, ".jpg").format());
    lang::Array<unsigned char> jpeg;
    // The picture is encoded in memory before the file is opened, so a failed screenshot leaves an
    // existing thumbnail untouched. The level file has already been written by then, even though
    // the result is false.
    if (!levelThumbnailJPG(jpeg))
    {
        return false;
    }
    bool written = false;
    try
    {
        io::AppDataOutputStream out(path);
        out.write(jpeg.data(), jpeg.size());
        // Only a successful close counts as written. An exception on the way leaves the flag
        // false.
        written = out.close();
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
    }
    // Browsers read the new thumbnail, or find none cached when the write failed.
    GameServices::Get().releaseSprite(path);
    if (!written)
    {
        lang::Debug::printf("Failed to write the thumbnail %s\n", path.c_str());
    }
    return written;
}

bool GameScreenController::levelThumbnailJPG(lang::Array<unsigned char>& jpeg)
{
    const float side = static_cast<float>(ThumbnailUtils::GetThumbnailSize(ThumbnailUtils::Level));
    const zq::ImageData thumbnail = screenshotOfWorld(
        [side](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateLevelThumbnail(resources.renderFrameBufferSlot, rect, side,
                                                             side, device, *resources.scratch);
        });
    // Covers a missing device or scratch memory as well as a picture that could not be taken.
    if (thumbnail.pixels == nullptr)
    {
        lang::Debug::printf("No level thumbnail: no scratch memory for the screenshot\n");
        return false;
    }
    // The stream writes straight into the caller's array, so old content goes first. After an
    // exception the array may hold part of a picture, and only the return value tells whether it
    // can be used.
    jpeg.clear();
    try
    {
        io::ByteArrayOutputStream out(&jpeg);
        thumbnail.WriteJPG(&out, ThumbnailQuality);
        return true;
    }
    catch (const lang::Throwable& error)
    {
        lang::Debug::printf("%s\n", error.getMessage().format().c_str());
        return false;
    }
}

bool GameScreenController::saveSandboxLevelSolution()
{
    const lang::String name = SandboxLevelName(State());
    // The solution goes into a file of its own beside the level, so saving it does not overwrite
    // the level.
    return name.length() > 0 && saveSandboxLevel(name + "_solution.plist");
}

bool GameScreenController::shareLevel(bool isPublic)
{
    zq::GameState& state = State();
    const zq::ImageData image = screenshotOfWorld(
        [](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateScreenshot(0, rect, ShareScreenshotHeight, device,
                                                         *resources.scratch);
        });
    const lang::String name = SandboxLevelName(state);
    const std::unique_ptr<zq::LevelLayout> saved = std::make_unique<zq::LevelLayout>();
    // The upload takes the layout from the saved file, while the picture shows the live world.
    // Changes must be saved before sharing to be part of the uploaded level, and without a
    // readable file nothing is sent.
    if (name.length() == 0 ||
        !zq::LevelLayoutUtils::LoadPlist(zq::SerializationUtils::AllocSandboxFilePath(name + ".plist"),
                                         *saved, 0, false))
    {
        return false;
    }
    if (image.pixels == nullptr)
    {
        // The level still goes; the server keeps it without a picture.
        lang::Debug::printf("No screenshot for sharing %s: no scratch memory for it\n", name.c_str());
    }
    // Billboards stay on the author's device.
    const std::unique_ptr<zq::LevelLayout> stripped = std::make_unique<zq::LevelLayout>();
    // The stripping fills a second layout, so billboards are missing from the upload but stay in
    // the saved file.
    zq::LevelLayoutUtils::StripItemsOfType(*stripped, *saved, ItemType::Billboard);
    GameServices::Get().getLevelUploader().UploadLevel(image, *stripped, state.levelInfo.title, UploaderId,
                                                       zq::SettingsUtils::GetPlayerName(state.settings),
                                                       isPublic);
    return true;
}

void GameScreenController::shareSolution()
{
    screenshotOfWorld(
        [](const zq::Rect& rect, zq::GraphicsDevice& device, zq::GameResources& resources)
        {
            return zq::ScreenshotUtils::CreateLevelThumbnail(resources.renderFrameBufferSlot, rect,
                                                             SolutionThumbnailSide, SolutionThumbnailSide,
                                                             device, *resources.scratch);
        });
}

void GameScreenController::backgroundChanged(int direction)
{
    zq::GameState& state = State();
    // The level info must already hold the new background index when this method is called.
    loadLocationBackground(Resources(), state.levelInfo.backgroundIndex);
    // The slide takes the opposite sign: a direction of 1 is passed on as -1.
    zq::GameScreenTransitionsUtils::SlideBackground(transitions, -direction);
    // A new background withdraws the tested mark, so isShareAllowed refuses until the mark is set
    // again.
    state.levelInfo.tested = 0;
}

bool GameScreenController::isShareAllowed()
{
    return State().levelInfo.tested != 0;
}

zq::ImageData GameScreenController::screenshotOfWorld(const ScreenshotTaker& take)
{
    zq::GameResources& resources = Resources();
    // Returns an image without pixels, which callers must check for before using it.
    if (device == nullptr || resources.scratch == nullptr)
    {
        return zq::ImageData();
    }
    // Without goal markers, sparkles or effects.
    const std::unique_ptr<zq::VisualWorldState> fresh = std::make_unique<zq::VisualWorldState>();
    // The world has to be drawn first, since the taker then captures the result from the device.
    // It runs before this method returns, so it may refer to the caller's locals.
    zq::GameRenderer::RenderWorldForScreenshot(State().world, *fresh, *device, resources);
    return take(CaptureRectFromViewport(device->GetViewport()), *device, resources);
}
