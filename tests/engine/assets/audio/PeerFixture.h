#pragma once

#include "support/HostLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

namespace audiotest
{

// The real JVM with the host's playback peer bound to the library's mix entry point, this thread as
// the render thread, and no sound device: the peer records what it pulls to "sound.wav" in a fresh
// folder. The host log (test::hostLog) starts empty.
class PeerFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string recordingPath() const { return folder.file("sound.wav"); }
    // Where peers started from now on record; nowhere for an empty path.
    void recordTo(const std::string& path);

    test::TempDir folder;
    JNIEnv* env = nullptr;
};

} // namespace audiotest
