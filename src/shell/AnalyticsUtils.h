#pragma once

#include "lang/Hashtable.h"
#include "lang/String.h"

namespace zq
{

// The game's usage reports to the analytics service that the host carries: sessions, named events with
// text parameters, and one timed event at a time in whole seconds. Used on the render thread only. A
// host without the service's classes gets nothing, and the game does not notice.
class AnalyticsUtils
{
public:
    using Parameters = lang::Hashtable<lang::String, lang::String>;

    // A session already open stays the one session.
    static void StartSession();
    // Nothing happens without an open session.
    static void EndSession();
    // Events are sent whether or not a session is open; texts end at their first zero byte.
    static void LogEvent(const lang::String& name);
    static void LogEvent(const lang::String& name, const lang::String& key, const lang::String& value);
    static void LogEvent(const lang::String& name, const Parameters& parameters);
    // The name is not kept: the next LogTimerEvent measures from now, whatever its name.
    static void StartTimerEvent(const lang::String& name);
    // The event with "seconds", the whole seconds since the last StartTimerEvent (since the clock's
    // start when there was none), half a second rounding up.
    static void LogTimerEvent(const lang::String& name);
};

} // namespace zq
