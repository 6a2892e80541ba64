/*
 * Compares what pf::DeviceInfo reports with the host's own Build fields, read here through plain
 * JNI. Lookups that fail must give "Unknown" and leave no Java exception pending, since most JNI
 * calls are not allowed while one is.
 */
#include "pf/DeviceInfo.h"

#include "pf/DeviceInfoImpl.h"
#include "support/ActivityFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using DeviceInfoTest = test::ActivityFixture;

// A static string field of a host class, read directly.
std::string javaField(JNIEnv* env, const char* className, const char* field)
{
    jclass fieldClass = env->FindClass(className);
    auto text = static_cast<jstring>(env->GetStaticObjectField(
        fieldClass, env->GetStaticFieldID(fieldClass, field, "Ljava/lang/String;")));
    // A failed lookup or read is caught here, before the string is used.
    test::Jvm::checkNoException();
    const std::string result = test::Jvm::string(text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(fieldClass);
    return result;
}

TEST_F(DeviceInfoTest, TellsTheHostsBuildFields)
{
    const pf::DeviceInfo info;
    JNIEnv* env = renderer.env();
    EXPECT_STREQ(info.getOSName().c_str(), "Android");
    EXPECT_EQ(std::string(info.getModel().c_str()), javaField(env, "android/os/Build", "MODEL"));
    EXPECT_EQ(std::string(info.getManufacturer().c_str()),
              javaField(env, "android/os/Build", "MANUFACTURER"));
    EXPECT_EQ(std::string(info.getOSVersion().c_str()),
              javaField(env, "android/os/Build$VERSION", "RELEASE"));
    // Without this, the comparison of models would also pass if both sides were empty.
    EXPECT_FALSE(info.getModel().length() == 0);
}

TEST_F(DeviceInfoTest, WhatTheHostLacksIsUnknown)
{
    struct Missing
    {
        const char* className;
        const char* field;
    };
    // Three ways to fail: the class does not exist, the field does not exist, and the field exists
    // but holds an int instead of a string.
    const Missing cases[] = {
        {"com/kelto/lu4m/NoSuchBuild", "MODEL"},
        {"android/os/Build", "NO_SUCH_FIELD"},
        {"java/lang/Integer", "MAX_VALUE"},
    };
    for (const Missing& c : cases)
    {
        EXPECT_STREQ(pf::DeviceInfoImpl::getStaticField(c.className, c.field).c_str(), "Unknown") << c.field;
        EXPECT_TRUE(test::Jvm::checkNoException()) << c.className;
    }
}

TEST_F(DeviceInfoTest, LeavesNoLocalReferenceBehind)
{
    const pf::DeviceInfo info;
    for (int i = 0; i < 40; ++i)
    {
        info.getModel();
        // The failing lookup is repeated as well, because its class is found before the field is
        // missed and that reference must be released on the error path too.
        pf::DeviceInfoImpl::getStaticField("android/os/Build", "NO_SUCH_FIELD");
    }
}

} // namespace
