#include "jni/JavaObject.h"

#include "JniRecords.h"
#include "support/Jvm.h"

#include <gtest/gtest.h>

namespace
{

// Java objects made through this thread's environment, as through the render thread's.
class JavaObject : public testing::Test
{
protected:
    void SetUp() override { s_env = test::Jvm::env(); }
    void TearDown() override
    {
        s_env = nullptr;
        EXPECT_TRUE(test::Jvm::checkNoException()) << "every failure leaves no exception pending";
    }
};

TEST_F(JavaObject, CallsMethodsOfANewObject)
{
    const jni::JavaObject builder("java/lang/StringBuilder", "(I)V", {16});
    ASSERT_FALSE(builder.isNull());
    EXPECT_TRUE(builder.hasMethod("setLength", "(I)V"));
    EXPECT_TRUE(builder.callVoidMethod("setLength", "(I)V", {4}));
    EXPECT_TRUE(builder.callVoidMethod("trimToSize", "()V"));
}

TEST_F(JavaObject, ReportsMissingClassesAndMethods)
{
    EXPECT_TRUE(jni::JavaObject("com/kelto/lu4m/NoSuchClass", "()V", {}).isNull());
    EXPECT_TRUE(jni::JavaObject("java/lang/StringBuilder", "(JJ)V", {jlong(1), jlong(2)}).isNull());
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_FALSE(builder.hasMethod("setLength", "()V"));
    EXPECT_FALSE(builder.callVoidMethod("noSuchMethod", "()V"));
}

TEST_F(JavaObject, ClearsWhatJavaThrows)
{
    EXPECT_TRUE(jni::JavaObject("java/lang/StringBuilder", "(I)V", {-1}).isNull());
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_FALSE(builder.callVoidMethod("setLength", "(I)V", {-1}));
    EXPECT_TRUE(builder.callVoidMethod("setLength", "(I)V", {0})) << "the next call works";
}

TEST_F(JavaObject, AnswersBooleanMethods)
{
    const jni::JavaObject bits("java/util/BitSet", "()V", {});
    ASSERT_TRUE(bits.callVoidMethod("set", "(I)V", {3}));
    EXPECT_TRUE(bits.callBooleanMethod("get", "(I)Z", {3}));
    EXPECT_FALSE(bits.callBooleanMethod("get", "(I)Z", {4}));
    EXPECT_FALSE(bits.callBooleanMethod("get", "(J)Z", {jlong(3)})) << "missing method";
    EXPECT_FALSE(bits.callBooleanMethod("get", "(I)Z", {-1})) << "the call threw";
}

// The renderer object of the current call is the host's; the library neither owns nor frees it.
TEST_F(JavaObject, CallsTheActivityObjectWithoutOwningIt)
{
    JNIEnv* env = test::Jvm::env();
    jclass bitsClass = env->FindClass("java/util/BitSet");
    jobject local = env->NewObject(bitsClass, env->GetMethodID(bitsClass, "<init>", "()V"));
    s_activityObject = local;
    {
        const jni::JavaObject activity = jni::JavaObject::activity();
        EXPECT_TRUE(activity.callVoidMethod("set", "(I)V", {5}));
    }
    EXPECT_TRUE(jni::JavaObject::activity().callBooleanMethod("get", "(I)Z", {5}));
    s_activityObject = nullptr;
    EXPECT_TRUE(jni::JavaObject::activity().isNull());
    EXPECT_FALSE(jni::JavaObject::activity().callBooleanMethod("get", "(I)Z", {5}));
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(bitsClass);
}

TEST_F(JavaObject, DoesNothingWithoutAnEnvironment)
{
    s_env = nullptr;
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_TRUE(builder.isNull());
    EXPECT_FALSE(builder.hasMethod("trimToSize", "()V"));
    EXPECT_FALSE(builder.callVoidMethod("trimToSize", "()V"));
    EXPECT_FALSE(builder.callBooleanMethod("isEmpty", "()Z"));
}

} // namespace
