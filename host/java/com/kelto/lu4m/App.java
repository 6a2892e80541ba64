package com.kelto.lu4m;

import android.content.Context;
import com.kelto.lu4m.desktop.HostLog;

/** The one application context; the library fetches it for every analytics session call. */
public final class App extends Context {
    private static final App INSTANCE = new App();

    private App() {
    }

    public static App getInstance() {
        HostLog.record("App.getInstance");
        return INSTANCE;
    }
}
