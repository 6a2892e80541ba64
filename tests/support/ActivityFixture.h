#pragma once

#include "Jvm.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace test
{

// The test's thread as the host's render thread inside one of its calls: the real JVM, with a host
// renderer over fresh asset and data folders as the calling activity object, and an empty host log.
// Every test ends with no Java exception pending.
class ActivityFixture : public testing::Test
{
protected:
    ActivityFixture();

    void SetUp() override;
    void TearDown() override;

    // One of the host's scripted answers (MyRenderer.setAnswer), given as UTF-16 text.
    void setAnswer(const char* name, const std::u16string& value);

    TempDir assets;
    TempDir data;
    Renderer renderer;
};

} // namespace test
