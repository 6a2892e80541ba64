/*
 * Checks that pf::Locale reports exactly one preferred language, equal to the text of Java's
 * default locale, which is fetched here through separate JNI calls for comparison.
 */
#include "pf/Locale.h"

#include "support/ActivityFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using LocaleTest = test::ActivityFixture;

// Locale.getDefault().toString(), asked directly.
std::string javaDefaultLocale(JNIEnv* env)
{
    jclass localeClass = env->FindClass("java/util/Locale");
    jobject locale = env->CallStaticObjectMethod(
        localeClass, env->GetStaticMethodID(localeClass, "getDefault", "()Ljava/util/Locale;"));
    // Checked before the next call, which needs a valid locale object and must not run with an
    // exception pending.
    test::Jvm::checkNoException();
    auto text = static_cast<jstring>(
        env->CallObjectMethod(locale, env->GetMethodID(localeClass, "toString", "()Ljava/lang/String;")));
    test::Jvm::checkNoException();
    const std::string result = test::Jvm::string(text);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(locale);
    env->DeleteLocalRef(localeClass);
    return result;
}

TEST_F(LocaleTest, ThePreferredLanguageIsTheHostsDefaultLocale)
{
    const lang::Array<lang::String> languages = pf::Locale().getPreferedLanguages();
    // ASSERT instead of EXPECT, because the next line reads element 0 and must not run on an empty
    // array.
    ASSERT_EQ(languages.size(), 1);
    EXPECT_EQ(std::string(languages[0].c_str()), javaDefaultLocale(renderer.env()));
}

TEST_F(LocaleTest, LeavesNoLocalReferenceBehind)
{
    const pf::Locale locale;
    // The returned array is ignored; the loop is there to let a local reference leaked per call
    // add up.
    for (int i = 0; i < 40; ++i)
    {
        locale.getPreferedLanguages();
    }
}

} // namespace
