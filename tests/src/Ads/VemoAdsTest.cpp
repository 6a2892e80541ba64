/*
 * Checks when an advertisement is requested and when one is shown, by feeding in level starts, the
 * application's start and request results, and reading the request, show and start counters after
 * them.
 */
#include "Ads/VemoAds/VemoAds.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(VemoAds, AFirstRunRequestsNothingAtStartUp)
{
    const VemoAds firstRun(true);
    EXPECT_EQ(firstRun.ads().requestCount(), 0);
    EXPECT_FALSE(firstRun.pendingRequest());
    const VemoAds laterRun(false);
    EXPECT_EQ(laterRun.ads().requestCount(), 1);
    EXPECT_TRUE(laterRun.pendingRequest());
    EXPECT_TRUE(laterRun.isReady()) << "start-up never waits on this platform";
    EXPECT_EQ(laterRun.startCounter(), -1);
}

TEST(VemoAds, WithNoneReadyEveryLevelStartRequestsOneAndTheShowingStartWaits)
{
    VemoAds ads(true);
    std::vector<int> counters;
    for (int start = 0; start < 5; ++start)
    {
        ads.onContraptionStart();
        counters.push_back(ads.startCounter());
    }
    // From -1, four starts bring the counter to 3. The fifth would make it 4, a showing start, so
    // it stays at 3 while nothing is ready.
    EXPECT_EQ(counters, (std::vector<int>{0, 1, 2, 3, 3}));
    // A request still pending does not keep the next start from making another.
    EXPECT_EQ(ads.ads().requestCount(), 5);
    EXPECT_EQ(ads.ads().showCount(), 0);
    EXPECT_TRUE(ads.pendingRequest());
    ads.onStartApp();
    EXPECT_EQ(ads.ads().showCount(), 0) << "nothing to show at start-up either";
}

TEST(VemoAds, WithOneReadyTheFirstAndEveryFourthStartShowIt)
{
    VemoAds ads(false);
    ads.onRequestCompleted(true);
    EXPECT_FALSE(ads.pendingRequest());
    ads.onStartApp();
    EXPECT_EQ(ads.ads().showCount(), 1) << "the initial interstitial";
    std::vector<int> shows;
    for (int start = 1; start <= 9; ++start)
    {
        const int before = ads.ads().showCount();
        ads.onContraptionStart();
        if (ads.ads().showCount() > before)
            shows.push_back(start);
    }
    // Counted from -1, starts 1, 5 and 9 bring the counter to 0, 4 and 8.
    EXPECT_EQ(shows, (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(ads.ads().requestCount(), 1) << "a ready advertisement asks for no other";
}

TEST(VemoAds, TheStartThatWaitedShowsOnceOneIsReady)
{
    VemoAds ads(true);
    for (int start = 0; start < 5; ++start)
        ads.onContraptionStart();
    // A failed request ends the pending state but leaves nothing to show, so the next start waits
    // again.
    ads.onRequestCompleted(false);
    EXPECT_FALSE(ads.pendingRequest());
    ads.onContraptionStart();
    EXPECT_EQ(ads.ads().showCount(), 0);
    ads.onRequestCompleted(true);
    ads.onContraptionStart();
    // The waiting start finally counts, taking the counter from 3 to 4 as it shows.
    EXPECT_EQ(ads.startCounter(), 4);
    EXPECT_EQ(ads.ads().showCount(), 1);
}

} // namespace
