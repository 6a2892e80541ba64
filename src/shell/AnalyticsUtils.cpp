/*
 * Passes sessions and events to the Flurry agent on the Java side through JNI. A flag makes
 * repeated starts or ends harmless, and the shorter LogEvent forms and the timer all end in the
 * one that takes a parameter table. Logging does not consult the flag, so opening a session first
 * is up to the caller.
 */
#include "shell/AnalyticsUtils.h"

#include "crypto/KeyStore.h"
#include "jni/JavaObject.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/HashtableIterator.h"
#include "lang/System.h"

#include <cstdint>

namespace zq
{

namespace
{

const char* const AGENT_CLASS = "com/flurry/android/FlurryAgent";
const char* const APP_CLASS = "com/kelto/lu4m/App";

bool s_sessionOpen = false;
// Wall-clock milliseconds of the last StartTimerEvent.
int64_t s_timerStart = 0;

// The host's application object, the context of every session call; null when the host has none.
jni::JavaObject applicationContext()
{
    return jni::JavaObject::findClass(APP_CLASS).callStaticObjectMethod("getInstance",
                                                                        "()Lcom/kelto/lu4m/App;");
}

} // namespace

void AnalyticsUtils::StartSession()
{
    if (s_sessionOpen)
    {
        return;
    }
    // Set before the context is looked up: without a context the session still counts as open, and
    // later starts return early until EndSession.
    s_sessionOpen = true;
    lang::Debug::printf("Starting Flurry session\n");
    const jni::JavaObject context = applicationContext();
    if (context.isNull())
    {
        return;
    }
    jni::JavaObject::findClass(AGENT_CLASS)
        .callStaticVoidMethod("onStartSession", "(Landroid/content/Context;Ljava/lang/String;)V",
                              {context, crypto::KeyStore::getAnalyticsKey()});
}

void AnalyticsUtils::EndSession()
{
    if (!s_sessionOpen)
    {
        return;
    }
    s_sessionOpen = false;
    lang::Debug::printf("Ending Flurry session\n");
    const jni::JavaObject context = applicationContext();
    if (context.isNull())
    {
        return;
    }
    jni::JavaObject::findClass(AGENT_CLASS)
        .callStaticVoidMethod("onEndSession", "(Landroid/content/Context;)V", {context});
}

void AnalyticsUtils::LogEvent(const lang::String& name)
{
    // Sends an empty map, not a null one.
    LogEvent(name, Parameters());
}

void AnalyticsUtils::LogEvent(const lang::String& name, const lang::String& key, const lang::String& value)
{
    Parameters parameters;
    parameters.put(key, value);
    LogEvent(name, parameters);
}

void AnalyticsUtils::LogEvent(const lang::String& name, const Parameters& parameters)
{
    // The agent takes a Java map, so the native table is copied pair by pair; if no map can be
    // made, the event is dropped.
    const jni::JavaObject map("java/util/HashMap", "()V", {});
    if (map.isNull())
    {
        return;
    }
    for (lang::HashtableIterator<lang::String, lang::String> pair(parameters), end; pair != end; ++pair)
    {
        map.callObjectMethod("put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;",
                             {pair.key(), pair.value()});
    }
    jni::JavaObject::findClass(AGENT_CLASS)
        .callStaticVoidMethod("onEvent", "(Ljava/lang/String;Ljava/util/Map;)V", {name, map});
}

void AnalyticsUtils::StartTimerEvent(const lang::String&)
{
    // One start time serves all names, so a new start replaces the one before.
    s_timerStart = lang::System::currentTimeMillis();
}

void AnalyticsUtils::LogTimerEvent(const lang::String& name)
{
    const int64_t elapsed = lang::System::currentTimeMillis() - s_timerStart;
    // Adding 500 rounds to the nearest second: 2499 ms gives 2, 2500 ms gives 3.
    const int seconds = static_cast<int>(static_cast<uint32_t>((elapsed + 500) / 1000));
    LogEvent(name, "seconds", lang::Format("{0}", static_cast<double>(seconds)).format());
}

} // namespace zq
