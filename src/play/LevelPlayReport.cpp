#include "play/LevelPlayReport.h"

#include "GameParams.h"
#include "play/input/ScreenToWorld.h"
#include "play/toolbox/ToolboxUtils.h"
#include "world/LevelRunUtils.h"

#include <string>
#include <utility>

namespace zq
{

namespace
{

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
    AppendNumber(out, "px", pixel.x);
    AppendNumber(out, "py", static_cast<float>(GameParams::NativeScreenHeight) - pixel.y);
}

} // namespace

LevelPlayReport::LevelPlayReport(Writer lineWriter)
    : writer(std::move(lineWriter)), currentFrame(0), overlayWritten(false),
      lastOverlay(GameOverlayType::None)
{
}

void LevelPlayReport::Write(const std::string& call, const std::string& rest)
{
    writer("{\"frame\":" + std::to_string(currentFrame) + ",\"call\":\"" + call + "\"" + rest + "}");
}

void LevelPlayReport::GameStateChanged(GameScreenState::Enum state)
{
    Write("GameStateChanged", ",\"state\":" + std::to_string(state));
}

void LevelPlayReport::ShowOverlay(GameOverlayType overlay)
{
    if (overlayWritten && overlay == lastOverlay)
    {
        return;
    }
    Write("ShowOverlay", ",\"overlay\":" + std::to_string(static_cast<int>(overlay)));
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
        AppendScreenPoint(out, worldToScreen(world, object.position));
        out += "}";
    }
    out += "],\"toolbox\":[";
    const Toolbox& toolbox = controller.getCurrentToolbox();
    for (int i = 0; i < toolbox.slotCount && i < Toolbox::MaxSlots; ++i)
    {
        const ToolboxSlot& slot = toolbox.slots[i];
        out += i == 0 ? "{" : ",{";
        out += "\"type\":" + std::to_string(slot.type);
        AppendInt(out, "count", slot.count);
        const Vec2 centre = ToolboxUtils::GetCenterForSlot(toolbox, i);
        AppendScreenPoint(out, Vec2{centre.x + toolbox.positionX, centre.y + toolbox.positionY});
        out += "}";
    }
    out += "]}";
    return out;
}

} // namespace zq
