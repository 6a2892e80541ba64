/*
 * Builds the JSON text that describes a scripted level run, in three separate ways. The delegate
 * calls each become one line for the writer as they arrive, stamped with the frame last set. Dump
 * assembles a snapshot by hand from the controller and the game state, while UploadEvent reads the
 * uploaded level text back and counts its items. Only the delegate calls use the object's own
 * state: the frame, the writer and the last overlay.
 */
#include "play/LevelPlayReport.h"

#include "Containers/DataDictionary.h"
#include "lang/Format.h"
#include "play/input/ScreenToWorld.h"
#include "play/toolbox/ToolboxUtils.h"
#include "shell/GameParams.h"
#include "world/LevelRunUtils.h"
#include "world/items/ItemType.h"

#include <cJSON.h>

#include <string>
#include <utility>

namespace zq
{

namespace
{

// The leading comma means this can't write an object's first member; callers write that one
// themselves.
void AppendNumber(std::string& out, const char* key, float value)
{
    out += ",\"";
    out += key;
    out += "\":";
    LevelRunUtils::AppendJsonNumber(out, value);
}

void AppendInt(std::string& out, const char* key, int value)
{
    out += ",\"";
    out += key;
    out += "\":" + std::to_string(value);
}

// Native pixels with y upwards as script coordinates.
void AppendScreenPoint(std::string& out, const Vec2& pixel)
{
    // Only y is turned over: on a screen 1000 pixels high, a pixel at y 200 is reported as 800.
    AppendNumber(out, "px", pixel.x);
    AppendNumber(out, "py", static_cast<float>(GameParams::NativeScreenHeight) - pixel.y);
}

// {"active", "step", "hand": {"x", "y", "alpha", "image"}, "slots": [...]} with the active hand slots.
void AppendTutorial(std::string& out, const TutorialState& tutorial, const VisualWorldState& visual)
{
    out += "{\"active\":";
    out += tutorial.active ? "true" : "false";
    AppendInt(out, "step", tutorial.stepIndex);
    out += ",\"hand\":{";
    out += "\"x\":";
    LevelRunUtils::AppendJsonNumber(out, tutorial.hand.position.x);
    AppendNumber(out, "y", tutorial.hand.position.y);
    AppendNumber(out, "alpha", tutorial.hand.alpha);
    AppendInt(out, "image", tutorial.hand.image);
    out += "},\"slots\":[";
    // Inactive slots are skipped, so the loop position can't tell whether a comma is due; this
    // flag can.
    bool first = true;
    for (const HandSlot& slot : visual.handSlots)
    {
        if (!slot.active)
        {
            continue;
        }
        out += first ? "{" : ",{";
        first = false;
        out += "\"kind\":" + std::to_string(slot.kind);
        AppendNumber(out, "x", slot.position.x);
        AppendNumber(out, "y", slot.position.y);
        AppendNumber(out, "angle", slot.angle);
        AppendNumber(out, "alpha", slot.alpha);
        out += "}";
    }
    out += "]}";
}

} // namespace

LevelPlayReport::LevelPlayReport(Writer lineWriter)
    : writer(std::move(lineWriter)), currentFrame(0), overlayWritten(false),
      lastOverlay(GameOverlayType::None)
{
}

void LevelPlayReport::Write(const std::string& call, const std::string& rest)
{
    // The rest goes in directly after the call's name, so it must be empty or begin with a comma.
    writer("{\"frame\":" + std::to_string(currentFrame) + ",\"call\":\"" + call + "\"" + rest + "}");
}

void LevelPlayReport::GameStateChanged(GameScreenState::Enum state)
{
    Write("GameStateChanged", ",\"state\":" + std::to_string(state));
}

void LevelPlayReport::ShowOverlay(GameOverlayType overlay)
{
    // The flag is needed besides the value because lastOverlay starts as None: without it, a first
    // call with None would be dropped as a repeat.
    if (overlayWritten && overlay == lastOverlay)
    {
        return;
    }
    Write("ShowOverlay", ",\"overlay\":" + std::to_string(static_cast<int>(overlay)));
    // Reset clears the flag, so the overlay after it is written even if it was shown before. The
    // calls A, A, Reset, A give three lines, for A, Reset and A.
    overlayWritten = overlay != GameOverlayType::Reset;
    lastOverlay = overlay;
}

void LevelPlayReport::LevelCompletionStarted()
{
    Write("LevelCompletionStarted", "");
}

std::string LevelPlayReport::Dump(int frame, const GameScreenController& controller, const GameState& state)
{
    std::string out = "{\"frame\":" + std::to_string(frame);
    AppendInt(out, "mode", controller.getMode());
    AppendInt(out, "state", controller.getScreenState());
    AppendInt(out, "touchMode", state.touchState.mode);
    out += ",\"undo\":{\"position\":" + std::to_string(controller.getUndoQueue().position) +
           ",\"last\":" + std::to_string(controller.getUndoQueue().last) + "}";
    out += ",\"goal\":{\"complete\":";
    out += state.goalState.complete != 0 ? "true" : "false";
    AppendInt(out, "stars", state.goalState.starsCollected);
    out += "},\"items\":[";
    const WorldState& world = state.world;
    bool first = true;
    for (int i = 0; i < world.physicsObjects.count; ++i)
    {
        const PhysicsObject& object = world.physicsObjects.objects[i];
        // Entries without the valid flag are left out, so a position in the items array is no
        // index into physicsObjects; the handle identifies the item.
        if ((object.flags & PhysicsObject::FlagValid) == 0)
        {
            continue;
        }
        out += first ? "{" : ",{";
        first = false;
        out += "\"type\":" + std::to_string(object.type);
        AppendInt(out, "handle", static_cast<int32_t>(object.handle));
        AppendNumber(out, "x", object.position.x);
        AppendNumber(out, "y", object.position.y);
        AppendNumber(out, "angle", object.angle);
        out += ",\"fixed\":";
        out += (object.flags & PhysicsObject::FlagFixed) != 0 ? "true" : "false";
        // Adds the same position as a screen point, so that a script can aim a touch at the item.
        AppendScreenPoint(out, worldToScreen(world, object.position));
        out += "}";
    }
    out += "],\"toolbox\":[";
    const Toolbox& toolbox = controller.getCurrentToolbox();
    // The count is also held to MaxSlots, which keeps the index inside the slots array. No slot is
    // skipped here, so i == 0 is enough to place the commas.
    for (int i = 0; i < toolbox.slotCount && i < Toolbox::MaxSlots; ++i)
    {
        const ToolboxSlot& slot = toolbox.slots[i];
        out += i == 0 ? "{" : ",{";
        out += "\"type\":" + std::to_string(slot.type);
        AppendInt(out, "count", slot.count);
        const Vec2 centre = ToolboxUtils::GetCenterForSlot(toolbox, i);
        // The slot's centre is shifted by the toolbox's own position before the conversion, so px
        // and py follow the toolbox as it moves.
        AppendScreenPoint(out, Vec2{centre.x + toolbox.positionX, centre.y + toolbox.positionY});
        out += "}";
    }
    out += "],\"tutorial\":";
    AppendTutorial(out, state.tutorialState, state.visualState);
    out += "}";
    return out;
}

std::string LevelPlayReport::UploadEvent(const char* report, const UploadLevelInfo& upload)
{
    Containers::DataDictionary level;
    level.FromString(upload.levelText);
    // A level text without an item count is reported with 0 items and 0 billboards.
    const int items = level.ContainsKey("itemCount") ? level.GetValueInteger("itemCount") : 0;
    int billboards = 0;
    for (int i = 0; i < items; ++i)
    {
        const Containers::DataDictionary* const item =
            level.GetValueDictionary(lang::Format("itemInfos_{0}", i).format());
        // The comparison adds 1 or 0. An item whose dictionary isn't found adds nothing here but
        // still counts in the items total.
        billboards += item != nullptr && item->GetValueInteger("type") == ItemType::Billboard;
    }
    // cJSON escapes quotes and control characters, which titles and authors may contain.
    cJSON* const line = cJSON_CreateObject();
    cJSON_AddStringToObject(line, "event", report);
    cJSON_AddStringToObject(line, "title", upload.title.c_str());
    cJSON_AddStringToObject(line, "author", upload.author.c_str());
    cJSON_AddBoolToObject(line, "public", upload.isPublic);
    cJSON_AddStringToObject(line, "url", upload.url.c_str());
    cJSON_AddNumberToObject(line, "items", items);
    cJSON_AddNumberToObject(line, "billboards", billboards);
    char* const printed = cJSON_PrintUnformatted(line);
    // Printing returns null when memory runs out, which gives an empty string. The text is copied
    // here because the buffer is freed next.
    std::string out = printed != nullptr ? printed : "";
    cJSON_free(printed);
    cJSON_Delete(line);
    return out;
}

} // namespace zq
