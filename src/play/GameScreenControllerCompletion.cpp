// The level-play controller's share of a level's completion: its presentation and the results recorded.
#include "play/GameScreenController.h"

#include "lang/Format.h"
#include "play/GameScreenControllerShared.h"
#include "play/effects/LevelCompletedEffectUtils.h"
#include "play/effects/VisualWorldStateUtils.h"
#include "play/resources/SoundRenderer.h"
#include "shell/AnalyticsUtils.h"
#include "shell/GameParams.h"
#include "world/GameState.h"
#include "world/GameStateUtils.h"
#include "world/base/Field.h"
#include "world/items/WorldStateUtils.h"
#include "world/progress/AppConfig.h"
#include "world/progress/GameProgressUtils.h"
#include "world/progress/LocationStateUtils.h"
#include "world/progress/SerializationUtils.h"

#include <algorithm>

using zq::GameScreenState;
using zq::Vec2;
using namespace zq::controller;

namespace
{

// The field's centre.
const Vec2 WorldCentre = {1.705f, 1.0622950f};

// Completion countdowns: the second value animation, the effect, and a replay's look at the result.
const float SandboxTestCountdown = 1.5f;
// Adds up to 3.35 seconds, which is the ordinary 2.05 seconds below plus 1.3 for looking at the
// result. The leading 0.70 equals the sum of the first numbers in CompletionSecond (0.02 + 0.68),
// so a change to that table has to be carried into both countdowns.
const float SolutionReplayCountdown = 0.70f + 1.35f + 1.3f;
const float CompletionCountdown = 0.70f + 1.35f;

// The presentation of the goals at the start of the completion.
const Segment CompletionSecond[] = {{0.02f, 0.35f, 0.0f}, {0.68f, 0.0f, 0.0f}};
// These first numbers also add up to 0.70, so both animations end together. Each segment starts at
// the value where the one before it ended.
const Segment CompletionThird[] = {{0.2f, 1.29f, 1.39f}, {0.25f, 1.39f, 1.39f}, {0.25f, 1.39f, 1.1f}};

// An index outside the level array gives status 0 instead of reading beyond the array, so callers
// can pass currentLevel unchecked.
int LevelStatus(const zq::LocationState& state, int level)
{
    return level >= 0 && level < zq::LocationInfo::MaxLevels ? state.levels[level].status : 0;
}

} // namespace

// ---- Completion

void GameScreenController::setLevelCompletionPopupMaxHalfSize(math::float2 halfSize)
{
    // startLevelCompleteSequence keeps the panel on screen with this half size, so it has to be
    // set before the completion starts.
    popupHalfSize = Vec2{halfSize.x, halfSize.y};
}

// True only while the countdown is still running: startLevelCompleteSequence sets the flag and the
// countdown, and setCompletedState clears the flag.
bool GameScreenController::hasLevelCompletionStarted() const
{
    return completionStarted && screenState == GameScreenState::Simulation && completionCountdown > 0.0f;
}

void GameScreenController::skipLevelCompletedAnims()
{
    if (screenState != GameScreenState::Completed)
    {
        zq::LevelCompletedEffectUtils::Skip(State().visualState.levelCompletedEffect);
    }
}

void GameScreenController::startLevelCompleteSequence()
{
    zq::GameState& state = State();
    zq::VisualWorldState& visual = state.visualState;
    zq::GameScreenTransitionsUtils::RetractToolbarButton(transitions);
    zq::GameScreenTransitionsUtils::RetractStopwatch(transitions);
    // All markers count as shown from here on, and the presentation values are reset before the
    // two animations start.
    visual.shownCount = visual.markerCount;
    visual.presentationFinished = 0;
    visual.presentationValue1 = 0.0f;
    StartAnimation(secondAnimation, CompletionSecond);
    StartAnimation(thirdAnimation, CompletionThird);

    // The effect plays on the first marker that names a place of the goal.
    Vec2 position = WorldCentre;
    // Keeps the loop inside the marker array even if markerCount is larger than MaxMarkers.
    const int markers = std::min(visual.markerCount, static_cast<int>(zq::VisualWorldState::MaxMarkers));
    for (int i = 0; i < markers; ++i)
    {
        const zq::GoalMarker& marker = visual.markers[i];
        // The first invisible marker ends the search, so visible ones after it are not considered.
        // If nothing has matched by then, the effect stays at the field's centre.
        if (marker.visible == 0)
        {
            break;
        }
        const int kind = marker.kind;
        // These kinds use the marker's own position, while kind 6 takes the position remembered by
        // the controller. Any other kind is passed over and the next marker is tried.
        if ((kind >= 2 && kind <= 5) || kind == 7 || kind == 8)
        {
            position = marker.position;
            break;
        }
        if (kind == 6)
        {
            position = rememberedEffectPos;
            break;
        }
    }
    // The results panel stays on screen.
    const float frame = zq::GameParams::LetterBoxFrameWidth;
    // The frame width is given on a scale of 1024 across the field. A frame of 64, for example,
    // takes 1/16 of the field's width from the left and the same from the right. The vertical
    // limits have no such margin.
    const float left = popupHalfSize.x + frame * zq::Field::Width / 1024.0f;
    const float right = (1.0f - frame / 1024.0f) * zq::Field::Width - popupHalfSize.x;
    const float bottom = popupHalfSize.y;
    const float top = zq::Field::Height - popupHalfSize.y;
    position.x = position.x < left ? left : position.x > right ? right : position.x;
    position.y = position.y < bottom ? bottom : position.y > top ? top : position.y;
    levelCompletePos = position;

    zq::LevelCompletedEffectUtils::Start(visual.levelCompletedEffect, state.goalState.starsCollected,
                                         position);
    completionCountdown = mode == GameMode::SandboxTest      ? SandboxTestCountdown
                          : mode == GameMode::SolutionReplay ? SolutionReplayCountdown
                                                             : CompletionCountdown;
    completionStarted = true;
}

// Returns true only if the result beats the stored one. A failed save goes to ReportSave and
// doesn't change the return value.
bool GameScreenController::recordSharedLevelResult()
{
    zq::GameState& state = State();
    const int level = state.locationState.currentLevel;
    if (level < 0 || level >= zq::LocationInfo::MaxLevels ||
        !zq::LocationStateUtils::WasLevelImproved(state.locationState, state.goalState, level))
    {
        return false;
    }
    int& status = state.locationState.levels[level].status;
    // The status holds the stars on top of Completed, so two stars are stored as Completed + 2.
    // Taking the maximum means a stored status can never drop.
    status = std::max(status, state.goalState.starsCollected + zq::LocationState::Completed);
    ReportSave(zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
               "the location's progress");
    return true;
}

void GameScreenController::logCompletion(bool firstTime)
{
    const zq::GameState& state = State();
    zq::AnalyticsUtils::Parameters parameters;
    parameters.put("LevelID", zq::GameStateUtils::CurrentLevelID(state));
    parameters.put("Stars", lang::Format("{0}", state.goalState.starsCollected).format());
    parameters.put("PlayDuration", lang::Format("{0}", playDuration).format());
    parameters.put("Activations", lang::Format("{0}", activationCount).format());
    // A first completion in chapter mode logs two events. This one is sent before
    // FirstTimeCompleted is added, so it doesn't carry that parameter.
    if (mode == GameMode::Chapter && firstTime)
    {
        zq::AnalyticsUtils::LogEvent("Complete Chapter Level (Unique)", parameters);
    }
    parameters.put("FirstTimeCompleted", firstTime ? "yes" : "no");
    zq::AnalyticsUtils::LogEvent(mode == GameMode::Chapter ? "Complete Chapter Level" : "Complete WoC Level",
                                 parameters);
}

// Ends the countdown phase and settles the result by mode. Sandbox tests return to the editor and
// replays to the set-up state; the other modes record the result and enter Completed.
void GameScreenController::setCompletedState()
{
    zq::GameState& state = State();
    completionStarted = false;
    zq::SoundRenderer::StopLoopingSounds(state.world, *audio);
    const int level = state.locationState.currentLevel;
    if (mode == GameMode::Chapter || mode == GameMode::SharedLevel)
    {
        // Has to run before the switch, which raises the stored status; afterwards a first
        // completion would no longer be recognised.
        logCompletion(LevelStatus(state.locationState, level) < zq::LocationState::Completed);
    }
    switch (mode)
    {
    case GameMode::SandboxTest:
        zq::AnalyticsUtils::LogEvent("Activate Own Level with 3 Stars");
        // The edited level is restored first, so that the tested flag and the fixed objects apply
        // to it and not to the state just played.
        restoreGameState(editSnapshot, zq::PhysicsMode::SetUp);
        State().levelInfo.tested = 1;
        zq::WorldStateUtils::MarkAllObjectsFixed(State().world);
        saveSandboxLevelSolution();
        setEditorState();
        break;
    case GameMode::SharedLevel:
        levelImproved = recordSharedLevelResult();
        screenState = GameScreenState::Completed;
        break;
    case GameMode::SolutionReplay:
        // A replay records nothing: the starting layout returns, and no improvement is reported.
        restoreGameState(startLayout, zq::PhysicsMode::Simulation);
        levelImproved = false;
        paused = true;
        showOverlay(GameOverlayType::ReplayFinished);
        setSetUpState();
        break;
    default:
    {
        bool improved = false;
        if (level >= 0 && level < zq::LocationInfo::MaxLevels)
        {
            // The improvement and the earlier star count must be read before MarkLevelAsDone
            // updates the location state they are compared with.
            improved = zq::LocationStateUtils::WasLevelImproved(state.locationState, state.goalState, level);
            const int earlier = zq::LocationStateUtils::GetLevelStarCount(state.locationState, level);
            zq::LocationStateUtils::MarkLevelAsDone(state.locationState, state.goalState, level,
                                                    state.location);
            const int now = zq::LocationStateUtils::GetLevelStarCount(state.locationState, level);
            // Only the gain is added to the overall progress: going from one star to three adds
            // two, and an equal or lower result adds none.
            if (mode == GameMode::Chapter && now > earlier)
            {
                zq::GameProgressUtils::AddEarnedStars(state.progress, now - earlier, state.location.index);
            }
            // The overall progress is written only after an improvement, whereas the location's
            // progress below is written for every valid level.
            if (improved)
            {
                ReportSave(zq::SerializationUtils::Save(state.progress, zq::AppConfig::GameProgressFile,
                                                        ActiveProfile(state)),
                           zq::AppConfig::GameProgressFile);
            }
            ReportSave(
                zq::LocationStateUtils::Save(state.locationState, state.location, ActiveProfile(state)),
                "the location's progress");
        }
        levelImproved = improved;
        screenState = GameScreenState::Completed;
        break;
    }
    }
}

void GameScreenController::continuePlaying(bool replay)
{
    // Requests are ignored while the next level is loading, so neither the state nor the counters
    // change.
    if (loadingNextLevel)
    {
        return;
    }
    zq::GameState& state = State();
    zq::VisualWorldStateUtils::PartialReset(state.visualState, Resources());
    if (replay)
    {
        // The state is rebuilt from the set-up snapshot before the goal markers, because they are
        // derived from its goal and world.
        zq::GameStateUtils::CreateNew(state, *actionQueue, setUpSnapshot);
        zq::VisualWorldStateUtils::SetGoalMarkers(state.visualState, state.levelInfo.goal, state.world);
        ++replayCount;
    }
    // Counts on both paths, unlike replayCount, and is reported as "Activations" by logCompletion.
    ++activationCount;
    startLevelWithGoals(false);
}
