package com.kelto.lu4m.desktop;

/**
 * The window (or off-screen buffer) with its OpenGL ES context, provided by liblu4m_desktop.so.
 * The context is current on the thread that created the surface; every call must come from it.
 */
public final class Surface {
    /** Ints per event written by {@link #nativePollEvents}: kind and five values. */
    public static final int EVENT_SIZE = 6;

    /** Mouse or touch: action (0 down, 1 up, 2 move), x, y, pointer id. */
    public static final int EVENT_POINTER = 1;
    /** Key: one of the KEY_ codes, then 1 down / 0 up. */
    public static final int EVENT_KEY = 2;
    /** Typed character: its Unicode code point. */
    public static final int EVENT_CHARACTER = 3;
    /** Focus: 1 gained, 0 lost. */
    public static final int EVENT_FOCUS = 4;
    /** The window was closed. */
    public static final int EVENT_QUIT = 5;
    /** New size: width, height. */
    public static final int EVENT_RESIZE = 6;

    public static final int KEY_ESCAPE = 1;
    public static final int KEY_BACKSPACE = 2;
    public static final int KEY_RETURN = 3;
    public static final int KEY_MENU = 4;

    private Surface() {
    }

    /** Creates a window or an off-screen surface; 0 on failure, see {@link #nativeLastError}. */
    public static native long nativeCreate(int width, int height, boolean window, String title);

    public static native String nativeLastError();

    public static native void nativeSwap(long handle);

    /** Writes up to out.length / EVENT_SIZE pending events into out; returns how many. */
    public static native int nativePollEvents(long handle, int[] out);

    /** Reads the colour buffer as RGBA, rows bottom-up; false when it could not be read. */
    public static native boolean nativeReadPixels(long handle, int width, int height, byte[] rgba);

    public static native void nativeDestroy(long handle);
}
