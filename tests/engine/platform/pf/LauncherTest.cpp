/*
 * Checks which pf::Launcher calls reach the host activity, what they return and what the delegate
 * is told. The fixture sets the host's answers, the host log shows the calls that arrived, and the
 * recording delegate keeps the results in order. For e-mails the return value and the reported
 * result are separate: openEmail returns true even when the delegate hears of a failure.
 */
#include "pf/Launcher.h"

#include "JniRecords.h"
#include "pf/LauncherDelegate.h"
#include "support/ActivityFixture.h"
#include "support/HostLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Lines = std::vector<std::string>;

// Keeps the results as int so that they compare directly with a vector built from the enum's
// values.
struct RecordingDelegate : pf::LauncherDelegate
{
    void LauncherCompleted(ResultValue result) override { results.push_back(result); }

    std::vector<int> results;
};

// A launcher over the host's activity, with a delegate that records what it is told.
class LauncherTest : public test::ActivityFixture
{
protected:
    void SetUp() override
    {
        test::ActivityFixture::SetUp();
        launcher.setDelegate(&delegate);
    }

    // Declared before the launcher, so it is destroyed after it and the pointer given to
    // setDelegate stays valid for the launcher's whole life.
    RecordingDelegate delegate;
    pf::Launcher launcher;
};

TEST_F(LauncherTest, HandsTheEmailToTheHostAndReportsItLaunched)
{
    EXPECT_TRUE(launcher.openEmail("", "My level", "<b>Play it</b>"));
    EXPECT_EQ(delegate.results, std::vector<int>{pf::LauncherDelegate::RESULT_LAUNCHED});
    EXPECT_EQ(test::hostLog(), Lines{"openEmail |My level|<b>Play it</b>"});
}

TEST_F(LauncherTest, AnEmailTheHostFailsOnIsReportedFailedAndLeavesJavaClean)
{
    setAnswer("openEmailThrows", u"true");
    // The exception thrown by the host shows only in the delegate's result, not in the return
    // value.
    EXPECT_TRUE(launcher.openEmail("a@example.org", "s", "b"));
    EXPECT_EQ(delegate.results, std::vector<int>{pf::LauncherDelegate::RESULT_FAILED});
    EXPECT_TRUE(test::Jvm::checkNoException());
    setAnswer("canOpenEmail", u"false");
    EXPECT_FALSE(launcher.canOpenEmail()) << "the next call works";
    // The e-mail is in the log although it failed, so the call did reach the host before the
    // exception.
    EXPECT_EQ(test::hostLog(), (Lines{"openEmail a@example.org|s|b", "canOpenEmail false"}));
}

TEST_F(LauncherTest, WithoutADelegateNothingIsReported)
{
    launcher.setDelegate(nullptr);
    EXPECT_TRUE(launcher.openEmail("", "s", "b"));
    EXPECT_FALSE(launcher.openSMS("1", "2", "3", "4"));
    EXPECT_TRUE(delegate.results.empty());
    // A launcher that never had a delegate must behave like one whose delegate was set back to
    // null.
    pf::Launcher fresh;
    EXPECT_TRUE(fresh.openEmail("", "s", "b"));
    EXPECT_TRUE(delegate.results.empty());
}

TEST_F(LauncherTest, WhatThisPlatformCannotOpenIsRefusedWithoutTheHost)
{
    EXPECT_FALSE(launcher.openSMS("555", "hi", "", ""));
    EXPECT_EQ(delegate.results, std::vector<int>{pf::LauncherDelegate::RESULT_FAILED});
    EXPECT_FALSE(launcher.open("file.txt"));
    EXPECT_FALSE(launcher.openProgram("mail"));
    // The empty log shows that the refusals were decided natively, without a call into Java.
    EXPECT_EQ(test::hostLog(), Lines{});
}

TEST_F(LauncherTest, AddressesAndQueriesReachTheHostUnchanged)
{
    // The bytes c3 a9 are one two-byte UTF-8 character, so the text must survive the conversion to
    // a Java string and back, along with the query's separators.
    const lang::String url("http://127.0.0.1:9/link/redirect/?d=android&p=svx&a=full&t=caf\xc3\xa9&r=game");
    EXPECT_TRUE(launcher.openURL(url));
    EXPECT_TRUE(launcher.canOpenEmail());
    setAnswer("canOpenProgram", u"true");
    EXPECT_TRUE(launcher.canOpenProgram("com.example.mail"));
    EXPECT_EQ(test::hostLog(), (Lines{std::string("openURL ") + url.c_str(), "canOpenEmail true",
                                      "canOpenProgram com.example.mail true"}));
    EXPECT_TRUE(delegate.results.empty()) << "only e-mails and messages are reported";
}

TEST_F(LauncherTest, CallsTheHostLacksAreDropped)
{
    // An activity object without the launcher's methods.
    JNIEnv* env = renderer.env();
    jclass objectClass = env->FindClass("java/lang/Object");
    jobject object = env->AllocObject(objectClass);
    // The launcher finds the activity through this global, so swapping in a bare java.lang.Object
    // makes its method lookups fail. canOpenEmail and canOpenProgram then answer false, openURL
    // still returns true, and openEmail reports a failure.
    s_activityObject = object;
    EXPECT_FALSE(launcher.canOpenEmail());
    EXPECT_FALSE(launcher.canOpenProgram("x"));
    EXPECT_TRUE(launcher.openURL("http://127.0.0.1/"));
    EXPECT_TRUE(launcher.openEmail("", "s", "b"));
    EXPECT_EQ(delegate.results, std::vector<int>{pf::LauncherDelegate::RESULT_FAILED});
    EXPECT_TRUE(test::Jvm::checkNoException());
    // Put back before the local reference is deleted, or the global would be left naming a dead
    // object.
    s_activityObject = renderer.object();
    env->DeleteLocalRef(object);
    env->DeleteLocalRef(objectClass);
}

TEST_F(LauncherTest, LeavesNoLocalReferenceBehind)
{
    for (int i = 0; i < 40; ++i)
    {
        launcher.openURL("http://127.0.0.1/");
        launcher.canOpenEmail();
        launcher.canOpenProgram("x");
        launcher.openEmail("", "s", "b");
    }
    // The path through a thrown exception has to release its references too, so it gets a loop of
    // its own.
    setAnswer("openEmailThrows", u"true");
    for (int i = 0; i < 40; ++i)
    {
        launcher.openEmail("", "s", "b");
    }
}

} // namespace
