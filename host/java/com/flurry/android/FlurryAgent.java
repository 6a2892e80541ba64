package com.flurry.android;

import android.content.Context;
import com.kelto.lu4m.desktop.HostLog;
import java.util.Map;
import java.util.TreeMap;

/** Analytics sink: the desktop sends nothing anywhere and only records what the library reports. */
public final class FlurryAgent {
    private FlurryAgent() {
    }

    public static void onStartSession(Context context, String apiKey) {
        // The key is a deployment secret: its length is enough to see that one was passed.
        HostLog.record("FlurryAgent.onStartSession keyLength=" + (apiKey == null ? 0 : apiKey.length()));
    }

    public static void onEndSession(Context context) {
        HostLog.record("FlurryAgent.onEndSession");
    }

    public static void onEvent(String name, Map<String, String> params) {
        // Sorted keys make the line independent of the map's iteration order; a null map stays visible as such.
        String shown = params == null ? "null" : new TreeMap<>(params).toString();
        HostLog.record("FlurryAgent.onEvent " + name + " " + shown);
    }
}
