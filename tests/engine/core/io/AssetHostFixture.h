/*
 * Runs each test against a host renderer over temporary asset and data folders, and can divert the
 * process output into a temporary file. SetUp publishes the renderer's environment and object in
 * the globals s_env and s_activityObject, and TearDown clears them again.
 */
#pragma once

#include "JniRecords.h"
#include "lang/Throwable.h"
#include "support/Jvm.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace test
{

// A real host renderer serving a fresh asset folder, recorded as the caller of the current export.
class AssetHostFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        renderer = std::make_unique<Renderer>(assets.path(), data.path());
        s_env = renderer->env();
        s_activityObject = renderer->object();
    }

    void TearDown() override
    {
        // Cleared first, so that neither global outlives the renderer it came from.
        s_env = nullptr;
        s_activityObject = nullptr;
        EXPECT_TRUE(Jvm::checkNoException());
        renderer.reset();
    }

    static std::string messageOf(const lang::Throwable& error) { return error.getMessage().format().c_str(); }

    TempDir assets;
    TempDir data;
    std::unique_ptr<Renderer> renderer;
};

// Everything the process writes to its standard output and error while it lives, where the JVM's
// JNI checks report misuse.
class CapturedOutput
{
public:
    CapturedOutput() : m_file(std::tmpfile()), m_output(::dup(1)), m_error(::dup(2))
    {
        // Pushes text buffered earlier to the old descriptors, so that it stays out of the
        // capture.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(::fileno(m_file), 1);
        ::dup2(::fileno(m_file), 2);
    }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    ~CapturedOutput()
    {
        restore();
        std::fclose(m_file);
    }

    // Ends the capture before reading it back, so later output goes to the real streams. A second
    // call returns the same text.
    std::string text()
    {
        restore();
        std::string captured;
        std::rewind(m_file);
        char buffer[512];
        for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
        {
            captured.append(buffer, count);
        }
        return captured;
    }

private:
    void restore()
    {
        // A negative descriptor marks the streams as already restored, which makes the destructor
        // harmless after text().
        if (m_output < 0)
        {
            return;
        }
        // Must come before the descriptors are switched back, or buffered text would miss the
        // file.
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(m_output, 1);
        ::dup2(m_error, 2);
        ::close(m_output);
        ::close(m_error);
        m_output = -1;
        m_error = -1;
    }

    std::FILE* m_file;
    int m_output;
    int m_error;
};

} // namespace test
