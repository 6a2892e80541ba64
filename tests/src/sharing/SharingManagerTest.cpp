#include "sharing/SharingManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Calls = std::vector<std::string>;

// A screen following sharing, as the screens do: it leaves both lists first thing as it is destroyed.
class RecordingDelegate : public SharingManagerDelegate
{
public:
    RecordingDelegate(Calls& calls, const char* name) : m_calls(calls), m_name(name) {}
    ~RecordingDelegate() override
    {
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
    }

    void LevelUploadBegins() override { m_calls.push_back(m_name + " LevelUploadBegins"); }
    void LevelDownloadBegins() override { m_calls.push_back(m_name + " LevelDownloadBegins"); }
    void LevelDownloadError(ErrorType error) override
    {
        m_calls.push_back(m_name + " LevelDownloadError " + std::to_string(error));
    }

private:
    Calls& m_calls;
    std::string m_name;
};

class SharingManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { SharingManager::Instance()->ClearRecordedCalls(); }

    static SharingManager& manager() { return *SharingManager::Instance(); }
    Calls calls;
};

TEST_F(SharingManagerTest, OneManagerLivesForTheProcess)
{
    EXPECT_EQ(SharingManager::Instance(), SharingManager::Instance());
}

TEST_F(SharingManagerTest, EachListCallsEveryDelegateOnceInTheOrderOfAdding)
{
    RecordingDelegate first(calls, "first");
    RecordingDelegate second(calls, "second");
    manager().AddDelegate(&second, SharingManager::DelegateDownload);
    manager().AddDelegate(&first, SharingManager::DelegateDownload);
    manager().AddDelegate(&second, SharingManager::DelegateDownload);
    // Any value but the upload list's names the download list.
    manager().AddDelegate(&first, static_cast<SharingManager::DelegateType>(7));
    manager().AddDelegate(&first, SharingManager::DelegateUpload);

    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadError,
                     ErrorAlreadyDownloaded);
    manager().Notify(SharingManager::DelegateUpload, &SharingManagerDelegate::LevelUploadBegins);
    EXPECT_EQ(calls, (Calls{"second LevelDownloadError 1", "first LevelDownloadError 1",
                            "first LevelUploadBegins"}));

    calls.clear();
    RecordingDelegate stranger(calls, "stranger");
    manager().RemoveDelegate(&stranger, SharingManager::DelegateDownload);
    manager().RemoveDelegate(&second, SharingManager::DelegateUpload);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    EXPECT_EQ(calls, (Calls{"second LevelDownloadBegins", "first LevelDownloadBegins"}))
        << "removing a delegate a list does not hold changes nothing";

    calls.clear();
    manager().RemoveDelegate(&second, SharingManager::DelegateDownload);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
    EXPECT_EQ(calls, (Calls{"first LevelDownloadBegins"}));
}

TEST_F(SharingManagerTest, ADelegateThatForgetsToLeaveIsTakenOutAsItDies)
{
    {
        // The bare interface's destructor is the net.
        auto forgetful = std::make_unique<SharingManagerDelegate>();
        manager().AddDelegate(forgetful.get(), SharingManager::DelegateUpload);
        manager().AddDelegate(forgetful.get(), SharingManager::DelegateDownload);
    }
    // A destroyed delegate reached here would be a use after free under the sanitizers.
    manager().Notify(SharingManager::DelegateUpload, &SharingManagerDelegate::LevelUploadBegins);
    manager().Notify(SharingManager::DelegateDownload, &SharingManagerDelegate::LevelDownloadBegins);
}

// A view that follows downloads and counts what reaches it after it began to die.
class DyingView : public SharingManagerDelegate
{
public:
    explicit DyingView(std::atomic<int>& lateCalls) : m_lateCalls(lateCalls)
    {
        SharingManager::Instance()->AddDelegate(this, SharingManager::DelegateDownload);
    }
    ~DyingView() override
    {
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateUpload);
        SharingManager::Instance()->RemoveDelegate(this, SharingManager::DelegateDownload);
        m_gone = true;
    }

    void LevelDownloadBegins() override
    {
        if (m_gone)
        {
            ++m_lateCalls;
        }
        ++m_calls;
    }

    std::atomic<int> m_calls{0};

private:
    std::atomic<int>& m_lateCalls;
    std::atomic<bool> m_gone{false};
};

TEST_F(SharingManagerTest, NoReportReachesAViewOnceItsDestructorHasLeftTheLists)
{
    std::atomic<bool> stop{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> notifications{0};
    std::thread worker(
        [&]
        {
            while (!stop)
            {
                SharingManager::Instance()->Notify(SharingManager::DelegateDownload,
                                                   &SharingManagerDelegate::LevelDownloadBegins);
                ++notifications;
            }
        });
    int reached = 0;
    for (int i = 0; i < 2000; ++i)
    {
        auto view = std::make_unique<DyingView>(lateCalls);
        // Wait for some report to reach it now and then, so that destruction meets a running report.
        while (i % 100 == 0 && view->m_calls == 0)
        {
            std::this_thread::yield();
        }
        reached += view->m_calls > 0 ? 1 : 0;
        view.reset();
    }
    stop = true;
    worker.join();
    EXPECT_EQ(lateCalls, 0);
    EXPECT_GE(reached, 20);
    EXPECT_GT(notifications, 0);
}

TEST_F(SharingManagerTest, TheStartUpTransfersAreRecordedAndRefused)
{
    manager().ClearRecordedCalls();
    EXPECT_EQ(manager().DownloadLevel("http://127.0.0.1:8642/levels/a.plist"), -1);
    EXPECT_EQ(manager().DownloadFeaturedLevelsPack(), -1);
    manager().InvalidateCachedSolutions();
    const lang::Array<lang::String> recorded = manager().GetRecordedCalls();
    ASSERT_EQ(recorded.size(), 3);
    EXPECT_STREQ(recorded[0].c_str(), "DownloadLevel http://127.0.0.1:8642/levels/a.plist");
    EXPECT_STREQ(recorded[1].c_str(), "DownloadFeaturedLevelsPack");
    EXPECT_STREQ(recorded[2].c_str(), "InvalidateCachedSolutions");
}

} // namespace
