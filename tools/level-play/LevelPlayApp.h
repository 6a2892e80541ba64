#pragma once

#include "Ads/VemoAds/VemoAds.h"
#include "GameApp/GameApp.h"
#include "common/ToolOptions.h"
#include "lang/Array.h"
#include "lang/String.h"
#include "play/GameMode.h"
#include "play/GameScreenController.h"
#include "play/LevelPlayReport.h"
#include "play/render/GraphicsDevice.h"
#include "play/resources/AudioSystem.h"
#include "play/resources/GameResources.h"
#include "sharing/SharingManagerDelegate.h"
#include "world/GameState.h"
#include "world/base/ActionQueue.h"
#include "world/base/SequentialAllocator.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace levelplay
{

// What the next application plays, and how.
struct LevelPlaySettings
{
    // The enciphered level file and its solution file (empty for none).
    std::string level;
    std::string solution;
    // The file key: 64 hexadecimal digits, else the one of the keys file.
    tools::FileKeyOption key;
    GameMode::Enum mode = GameMode::SharedLevel;
    // In GameMode::Chapter the level counts as this level of this chapter's location.
    int location = 0;
    int levelIndex = 0;
    // Where the level's thumbnail goes as it starts, at the screen's own-level thumbnail size (empty for
    // none).
    std::string thumbnail;
    // The game's sound clips and output; without them the level plays silent.
    bool sound = false;
    // Hears every JSON line of the run.
    zq::LevelPlayReport::Writer writer;
};

// The level-play tool's application object: it does what the game's set-up will before a level is
// played and then plays it as the in-game screen will. The game objects are its own and handed out by
// the application's accessors; the screen parameters come from the context's size; the device adopts
// the window as slot 0; the level screen's resources come from their group load; the level is loaded
// as level-run loads it and started through the controller in the configured mode, with the run's
// report as its delegate. Each frame is the running game's, whose one scene holds the level view.
class LevelPlayApp : public GameApp, public SharingManagerDelegate
{
public:
    static void Configure(const LevelPlaySettings& settings);
    // The application the game's start-up hook returns; null, with the reason in CreationError, when
    // the key, the item templates or the level cannot be set up, or the thumbnail cannot be written.
    static LevelPlayApp* Create(framework::OSInterface* os, gr::Context* context);
    static const lang::String& CreationError();

    // Writes the level screen's state as the run's last line once a level has started, then takes the game
    // objects down as the game's shut-down will.
    ~LevelPlayApp() override;

    // ---- Commands of the script for the coming frame
    // An on-screen button released before the frame runs.
    void QueueButtonRelease(int code);
    // The level screen's state written after the frame.
    void QueueDump();
    // The own level handed to the sharing manager before the frame; the upload's outcome is written in
    // the first frame after it, or at the end of the run, which waits for it.
    void QueueShare(bool isPublic);

    void update(float dt, gr::Context* context, int flags) override;
    // Pauses and resumes the scenes only: a run keeps no analytics session and no launch record.
    void activate(bool active) override;

    // ---- The sharing manager's reports of the shares
    void LevelUploadBegins() override;
    void LevelUploadCompleted(const UploadOperation* operation) override;
    void LevelUploadFailed(const UploadOperation* operation) override;

private:
    LevelPlayApp(framework::OSInterface* os, gr::Context* context, const LevelPlaySettings& settings);
    // The level files loaded, counted where the mode counts its progress, and started, and its thumbnail
    // written when one is asked for.
    bool StartLevel(const LevelPlaySettings& settings, lang::String& error);
    void Dump(int frame);
    bool WriteThumbnail(const std::string& path, lang::String& error);
    // The upload outcomes that arrived, written in order.
    void WriteUploads();
    void UploadEnded(const char* report, const UploadOperation& operation);

    zq::LevelPlayReport m_report;
    bool m_sound;
    lang::Array<uint8_t> m_scratchBytes;
    zq::SequentialAllocator m_scratch;
    std::unique_ptr<zq::GameState> m_state;
    zq::GameResources m_resources;
    zq::AudioSystem m_audio;
    zq::GraphicsDevice m_device;
    zq::ActionQueue m_queue;
    VemoAds m_ads;
    std::unique_ptr<GameScreenController> m_controller;
    bool m_started;
    int m_frame;
    lang::Array<int> m_buttonReleases;
    bool m_dumpRequested;
    // 0 none, 1 private, 2 public.
    int m_shareRequested;
    // The uploads begun and not ended, and the outcomes not written yet, from the workers.
    std::mutex m_uploadsLock;
    std::condition_variable m_uploadEnded;
    int m_uploadsRunning;
    std::vector<std::string> m_uploadLines;
};

} // namespace levelplay
