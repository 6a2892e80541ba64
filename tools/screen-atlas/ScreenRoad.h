#pragma once

#include "InProcessHost.h"

#include <chrono>
#include <string>
#include <vector>

namespace atlas
{

// One stop of the road through the game's screens: it waits until the named scene is the active one, at
// rest, with the named view on screen, and then does one thing.
struct RoadStep
{
    enum Kind
    {
        // A picture of the screen, under the label.
        Picture,
        // A tap in the view: at its centre, or at the fractions of its frame given.
        Tap,
        // The device's back key.
        Back,
        // A finger drawn from one point to another, as a player turns a page or drags a piece.
        Swipe,
    };

    // Where a tap or a swipe starts, and where a swipe ends.
    enum Point
    {
        // At the fractions across and down of the view's frame; a swipe moves by distance and drop.
        InView,
        // The level's toolbox button.
        Toolbox,
        // A point of the level's field, in metres.
        Field,
    };

    Kind kind;
    std::string scene;
    // Empty: the scene's root view.
    std::string view;
    std::string label;
    float across = 0.5f;
    float down = 0.5f;
    // Of the screen's width and height, negative to the left and up.
    float distance = 0.0f;
    float drop = 0.0f;
    Point from = InView;
    Point to = InView;
    float fieldX = 0.0f, fieldY = 0.0f;
};

// One run of the game from start-up, on a profile prepared for it, along its steps.
struct Road
{
    enum Profile
    {
        // A new player.
        NewPlayer,
        // The first chapter done but for its first level, every other level with all its stars, and one
        // own level, tested.
        FirstChapterNearlyDone,
    };

    std::string name;
    Profile profile;
    std::vector<RoadStep> steps;
};

// The roads that together show every screen of the game.
const std::vector<Road>& Roads();

// Drives a host run along a road, one frame at a time: each step waits for its scene and view to be at
// rest (the view's place unchanged for a while), so that the run does not depend on how fast the machine
// is, and fails naming the step when it waits longer than the host's frames allow.
class RoadDriver
{
public:
    // pictureFolder receives "NN-label.png" for each picture step, in road order, numbered on from
    // firstNumber; seed is the folder of levels the stand-in level server offers as its featured pack;
    // trace prints each screen's view tree as the road reaches it.
    RoadDriver(const Road& road, std::string pictureFolder, int firstNumber, std::string seed, bool trace,
               std::chrono::seconds timeout = std::chrono::seconds(60));

    // Runs the game at the size along the road, on a fresh data folder prepared for it; false, with
    // Waiting saying where, when a step is not reached within the timeout of the machine's time (level
    // loading runs on threads of its own).
    bool Run(tools::InProcessHost::Options options, int width, int height);

    // The frame's part of the road: called before each frame of the run.
    void BeforeFrame(tools::InProcessHost& host, int frame);

    bool Done() const { return m_next >= m_road.size(); }
    // The step waited for, said for a failure, with the scene and the view tree seen last.
    std::string Waiting() const;
    // The pictures written, in road order.
    const std::vector<std::string>& Pictures() const { return m_pictures; }
    const std::vector<std::string>& Labels() const { return m_labels; }

    // The active scene's view tree, one view per line: name, class name, screen frame, visibility.
    static std::string DescribeActiveScene();

private:
    bool StepReady(float& x, float& y);
    static void PointOf(RoadStep::Point point, const RoadStep& step, float& x, float& y);
    void Trace();

    const Road& m_roadSpec;
    const std::vector<RoadStep>& m_road;
    std::string m_folder;
    int m_firstNumber;
    std::string m_seed;
    bool m_trace;
    std::chrono::seconds m_timeout;
    std::string m_seenScene, m_tracedScene;
    int m_sceneFrames = 0;
    std::chrono::steady_clock::time_point m_stepStart;
    // The screen seen when a step waited too long.
    std::string m_seenLast;
    size_t m_next = 0;
    // Frames the step's view has stayed where it is; a pending release of a tap.
    int m_restFrames = 0;
    float m_lastX = -1.0f, m_lastY = -1.0f, m_lastLook = -1.0f;
    // The finger still down: where it is, where it goes, in how many more frames.
    int m_fingerFrames = 0;
    float m_fingerX = 0.0f, m_fingerY = 0.0f, m_fingerStepX = 0.0f, m_fingerStepY = 0.0f;
    std::vector<std::string> m_pictures;
    std::vector<std::string> m_labels;
};

} // namespace atlas
