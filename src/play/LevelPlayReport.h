#pragma once

#include "play/GameControllerDelegate.h"
#include "play/GameScreenController.h"
#include "play/UploadLevelInfo.h"
#include "world/GameState.h"

#include <functional>
#include <string>

namespace zq
{

// How a level played by script looks from outside: the controller's delegate calls as JSON lines as
// they happen, and the level screen's state as one JSON object. Screen points are script coordinates:
// native pixels from the screen's top left.
class LevelPlayReport : public GameControllerDelegate
{
public:
    using Writer = std::function<void(const std::string& line)>;

    explicit LevelPlayReport(Writer writer);

    // The frame that the calls from now on belong to.
    void SetFrame(int frame) { currentFrame = frame; }

    void GameStateChanged(GameScreenState::Enum state) override;
    // Written when it differs from the last one written; Reset is written and forgets that one.
    void ShowOverlay(GameOverlayType overlay) override;
    void LevelCompletionStarted() override;

    // {"frame", "mode", "state", "touchMode", "undo": {"position", "last"}, "goal": {"complete", "stars"},
    // "items": [{"type", "handle", "x", "y", "angle", "fixed", "px", "py"}], "toolbox": [{"type", "count",
    // "px", "py"}], "tutorial": {"active", "step", "hand": {"x", "y", "alpha", "image"}, "slots": [{"kind",
    // "x", "y", "angle", "alpha"}]}}, with modes and states as their numbers, world metres and radians for
    // the tutorial, and only the active hand slots.
    static std::string Dump(int frame, const GameScreenController& controller, const GameState& state);
    // {"event": report, "title", "author", "public", "url", "items", "billboards"}: the upload's names,
    // its address (empty unless uploaded), and the uploaded layout's items and billboards among them.
    static std::string UploadEvent(const char* report, const UploadLevelInfo& upload);

private:
    void Write(const std::string& call, const std::string& rest);

    Writer writer;
    int currentFrame;
    bool overlayWritten;
    GameOverlayType lastOverlay;
};

} // namespace zq
