/*
 * Checks that localized texts stay separate between callers and between threads; the expected text
 * here is the key itself.
 */
#include "ui/Localization.h"
#include "world/levels/LevelLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{

TEST(Localization, EveryCallerKeepsItsOwnText)
{
    const UI::Localization& texts = *UI::Localization::Instance();
    // Both references are held across the second lookup, so a buffer shared between calls would
    // make the first read as the second.
    const lang::String& first = texts.GetLocalizedString("LEVEL_SHARE_CONTRAPTION_DEFAULT");
    const lang::String& second = texts.GetLocalizedString("TEXT_EMAIL_SUBJECT");
    EXPECT_STREQ(first.c_str(), "LEVEL_SHARE_CONTRAPTION_DEFAULT");
    EXPECT_STREQ(second.c_str(), "TEXT_EMAIL_SUBJECT");
}

// The sharing workers build layouts while the render thread builds its own.
TEST(Localization, LayoutsBuiltOnSeveralThreadsGetTheDefaultTitle)
{
    // One counter per thread, so no lock is needed. The vector never grows, which keeps the
    // captured references valid.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int& count : wrong)
    {
        threads.emplace_back(
            [&count]
            {
                for (int i = 0; i < 200; ++i)
                {
                    const auto layout = std::make_unique<zq::LevelLayout>();
                    count += std::strcmp(layout->title, "LEVEL_SHARE_CONTRAPTION_DEFAULT") != 0 ? 1 : 0;
                }
            });
    }
    for (std::thread& thread : threads)
    {
        // The counters may be read only once all the threads have finished.
        thread.join();
    }
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

} // namespace
