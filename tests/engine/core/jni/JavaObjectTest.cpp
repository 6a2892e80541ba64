/*
 * Drives jni::JavaObject against a real Java VM, using standard classes whose behaviour is known.
 * The wrapper works through the global s_env, which the fixture sets before each test and clears
 * after it. Failures come back as a null object, false or an empty text, and TearDown checks that
 * no Java exception is left pending. Results are wrapped in turn, so calls can be chained, and the
 * tests also check which references the wrapper releases and which it must leave alone.
 */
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
    // A JNIEnv is valid only on its own thread, so the environment is fetched for the thread that
    // runs the test.
    void SetUp() override { s_env = test::Jvm::env(); }
    void TearDown() override
    {
        // Cleared first, so that no later code outside a test works through a leftover
        // environment.
        s_env = nullptr;
        EXPECT_TRUE(test::Jvm::checkNoException()) << "every failure leaves no exception pending";
    }
};

TEST_F(JavaObject, CallsMethodsOfANewObject)
{
    // The braces hold the arguments in the order of the JNI signature; here 16 is the int
    // capacity.
    const jni::JavaObject builder("java/lang/StringBuilder", "(I)V", {16});
    ASSERT_FALSE(builder.isNull());
    EXPECT_TRUE(builder.hasMethod("setLength", "(I)V"));
    EXPECT_TRUE(builder.callVoidMethod("setLength", "(I)V", {4}));
    EXPECT_TRUE(builder.callVoidMethod("trimToSize", "()V"));
}

TEST_F(JavaObject, ReportsMissingClassesAndMethods)
{
    EXPECT_TRUE(jni::JavaObject("com/kelto/lu4m/NoSuchClass", "()V", {}).isNull());
    // The class exists but has no constructor taking two longs. The arguments are cast to jlong
    // because J in the signature stands for a 64-bit value, while a plain literal is an int.
    EXPECT_TRUE(jni::JavaObject("java/lang/StringBuilder", "(JJ)V", {jlong(1), jlong(2)}).isNull());
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    // A method is looked up by name and full signature: setLength exists, but only with an int
    // parameter.
    EXPECT_FALSE(builder.hasMethod("setLength", "()V"));
    EXPECT_FALSE(builder.callVoidMethod("noSuchMethod", "()V"));
}

TEST_F(JavaObject, ClearsWhatJavaThrows)
{
    // A negative capacity makes the Java constructor throw, which gives a null object just as a
    // missing class does.
    EXPECT_TRUE(jni::JavaObject("java/lang/StringBuilder", "(I)V", {-1}).isNull());
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_FALSE(builder.callVoidMethod("setLength", "(I)V", {-1}));
    // JNI forbids most calls while an exception is pending, so this succeeds only if the failure
    // before it was cleared.
    EXPECT_TRUE(builder.callVoidMethod("setLength", "(I)V", {0})) << "the next call works";
}

TEST_F(JavaObject, AnswersBooleanMethods)
{
    const jni::JavaObject bits("java/util/BitSet", "()V", {});
    ASSERT_TRUE(bits.callVoidMethod("set", "(I)V", {3}));
    EXPECT_TRUE(bits.callBooleanMethod("get", "(I)Z", {3}));
    EXPECT_FALSE(bits.callBooleanMethod("get", "(I)Z", {4}));
    // False has three meanings here: the method returned false, it was not found, or it threw. A
    // caller that must tell them apart needs hasMethod as well.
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
        // The inner scope destroys this wrapper while the host's reference is still in use. If its
        // destructor released the reference, the call after the scope would use a dead one.
        // Reading back bit 5 shows that both wrappers reach the same object.
        const jni::JavaObject activity = jni::JavaObject::activity();
        EXPECT_TRUE(activity.callVoidMethod("set", "(I)V", {5}));
    }
    EXPECT_TRUE(jni::JavaObject::activity().callBooleanMethod("get", "(I)Z", {5}));
    // The global is cleared before the local reference is deleted below, so it never names a
    // deleted object. Without an activity the wrapper is null and its calls give false.
    s_activityObject = nullptr;
    EXPECT_TRUE(jni::JavaObject::activity().isNull());
    EXPECT_FALSE(jni::JavaObject::activity().callBooleanMethod("get", "(I)Z", {5}));
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(bitsClass);
}

TEST_F(JavaObject, PassesTextsAndObjectsAndReadsStringsBack)
{
    const jni::JavaObject map("java/util/HashMap", "()V", {});
    // The last letter takes two bytes in UTF-8 but one UTF-16 unit, so the 5 bytes must arrive in
    // Java as 4 characters.
    const lang::String key("caf\xc3\xa9");
    EXPECT_TRUE(map.callObjectMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                                     {key, "first"})
                    .isNull())
        << "nothing was there before";
    // HashMap.put returns the value it replaces, so the second put with an equal key hands back
    // "first".
    const jni::JavaObject previous = map.callObjectMethod(
        "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", {key, "second"});
    EXPECT_STREQ(previous.text().c_str(), "first");
    // The intermediate wrappers live until the end of the full expression, so each call in the
    // chain still has its object.
    const lang::Array<unsigned short> units = map.callObjectMethod("keySet", "()Ljava/util/Set;")
                                                  .callObjectMethod("iterator", "()Ljava/util/Iterator;")
                                                  .callObjectMethod("next", "()Ljava/lang/Object;")
                                                  .units();
    ASSERT_EQ(units.size(), 4);
    EXPECT_EQ(units[3], 0xE9);
    // A JavaObject can itself be an argument; Java copies the map, so later puts into the copy do
    // not reach the original.
    const jni::JavaObject copy("java/util/HashMap", "(Ljava/util/Map;)V", {map});
    EXPECT_STREQ(copy.callObjectMethod("get", "(Ljava/lang/Object;)Ljava/lang/Object;", {key}).text().c_str(),
                 "second");
    const char* const none = nullptr;
    // No value is null yet. After the put below the same question gives true, so the null text
    // arrived as Java null and not as an empty string.
    EXPECT_FALSE(copy.callBooleanMethod("containsValue", "(Ljava/lang/Object;)Z", {none}));
    copy.callObjectMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", {"other", none});
    EXPECT_TRUE(copy.callBooleanMethod("containsValue", "(Ljava/lang/Object;)Z", {none}))
        << "a null text is a null string";
    EXPECT_STREQ(map.callObjectMethod("toString", "()Ljava/lang/String;", {}).text().c_str(),
                 "{caf\xc3\xa9=second}");
}

TEST_F(JavaObject, EndsTheTextAtItsFirstZeroByte)
{
    lang::String text;
    // The string holds five bytes, but what follows the zero does not reach Java.
    text.assign("ab\0cd", 5);
    const jni::JavaObject builder("java/lang/StringBuilder", "(Ljava/lang/String;)V", {text});
    EXPECT_STREQ(builder.callObjectMethod("toString", "()Ljava/lang/String;").text().c_str(), "ab");
}

TEST_F(JavaObject, CallsStaticMethodsAndReadsStaticFieldsOfAClass)
{
    // The wrapper stands for the class itself here and not for an instance of it; static calls and
    // fields need this kind.
    const jni::JavaObject strings = jni::JavaObject::findClass("java/lang/String");
    ASSERT_FALSE(strings.isNull());
    EXPECT_STREQ(strings.callStaticObjectMethod("valueOf", "(I)Ljava/lang/String;", {42}).text().c_str(),
                 "42");
    EXPECT_STREQ(strings.callStaticObjectMethod("valueOf", "(Z)Ljava/lang/String;", {true}).text().c_str(),
                 "true");
    EXPECT_TRUE(jni::JavaObject::findClass("java/lang/Thread").callStaticVoidMethod("yield", "()V"));
    const jni::JavaObject yes =
        jni::JavaObject::findClass("java/lang/Boolean").getStaticObjectField("TRUE", "Ljava/lang/Boolean;");
    EXPECT_TRUE(yes.callBooleanMethod("booleanValue", "()Z"));
    // String.valueOf does take a long, but it returns a String. The return type is part of the
    // signature, so the lookup fails.
    EXPECT_TRUE(strings.callStaticObjectMethod("valueOf", "(J)Ljava/lang/Integer;", {jlong(1)}).isNull())
        << "missing method";
    EXPECT_TRUE(strings.getStaticObjectField("NO_SUCH_FIELD", "Ljava/lang/String;").isNull());
    EXPECT_TRUE(jni::JavaObject::findClass("java/lang/Integer")
                    .callStaticObjectMethod("valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;", {"x"})
                    .isNull())
        << "the call threw";
}

TEST_F(JavaObject, OnlyAClassHasStaticMembers)
{
    EXPECT_TRUE(jni::JavaObject::findClass("com/kelto/lu4m/NoSuchClass").isNull());
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_FALSE(builder.callStaticVoidMethod("yield", "()V"));
    EXPECT_TRUE(builder.callStaticObjectMethod("valueOf", "(I)Ljava/lang/String;", {1}).isNull());
    EXPECT_TRUE(builder.getStaticObjectField("TRUE", "Ljava/lang/Boolean;").isNull());
}

// The host's calls come back on threads of their own, each with its own environment.
TEST_F(JavaObject, ReadsAStringThroughTheGivenEnvironment)
{
    JNIEnv* env = test::Jvm::env();
    jstring text = env->NewStringUTF("caf\xc3\xa9");
    // stringOf only reads the string: the reference stays the caller's, who deletes it below. A
    // null string gives an empty text.
    EXPECT_STREQ(jni::JavaObject::stringOf(env, text).c_str(), "caf\xc3\xa9");
    EXPECT_STREQ(jni::JavaObject::stringOf(env, nullptr).c_str(), "");
    env->DeleteLocalRef(text);
}

// -Xcheck:jni reports more than 32 live local references of this thread, which fails the test.
TEST_F(JavaObject, LeavesNoLocalReferenceBehind)
{
    // 40 rounds exceed the limit of 32, so a leak of even one reference per round is noticed. Each
    // round covers a different path: results thrown away, results read as text or units, static
    // members, and a call that throws.
    for (int i = 0; i < 40; ++i)
    {
        const jni::JavaObject map("java/util/HashMap", "()V", {});
        map.callObjectMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", {"k", "v"});
        map.callObjectMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;", {"k", "w"})
            .text();
        map.callObjectMethod("get", "(Ljava/lang/Object;)Ljava/lang/Object;", {"k"}).units();
        jni::JavaObject::findClass("java/lang/String")
            .callStaticObjectMethod("valueOf", "(I)Ljava/lang/String;", {i});
        jni::JavaObject::findClass("java/lang/Boolean").getStaticObjectField("TRUE", "Ljava/lang/Boolean;");
        jni::JavaObject::findClass("java/lang/Integer")
            .callStaticObjectMethod("valueOf", "(Ljava/lang/String;)Ljava/lang/Integer;", {"x"});
        jni::JavaObject moved(jni::JavaObject::findClass("java/lang/Thread"));
        moved.callStaticVoidMethod("yield", "()V");
    }
}

TEST_F(JavaObject, DoesNothingWithoutAnEnvironment)
{
    // With no environment nothing can be created or looked up, and each call must return its
    // failure value instead of using the null pointer.
    s_env = nullptr;
    const jni::JavaObject builder("java/lang/StringBuilder", "()V", {});
    EXPECT_TRUE(builder.isNull());
    EXPECT_FALSE(builder.hasMethod("trimToSize", "()V"));
    EXPECT_FALSE(builder.callVoidMethod("trimToSize", "()V"));
    EXPECT_FALSE(builder.callBooleanMethod("isEmpty", "()Z"));
    EXPECT_TRUE(jni::JavaObject::findClass("java/lang/String").isNull());
    EXPECT_TRUE(builder.callObjectMethod("toString", "()Ljava/lang/String;").isNull());
    EXPECT_STREQ(jni::JavaObject::stringOf(nullptr, nullptr).c_str(), "");
}

} // namespace
