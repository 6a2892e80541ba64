package com.kelto.lu4m.desktop;

import com.kelto.lu4m.MyRenderer;
import java.io.File;
import java.io.IOException;
import java.nio.charset.CharacterCodingException;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Runs the game library on the desktop the way the phone does: one render thread owns the GL surface
 * and makes every call into the library, frame after frame, handing it the input that arrived since
 * the previous frame.
 */
public final class DesktopHost {
    // Native game code runs on this thread's stack; leave it more room than a Java thread needs.
    private static final long RENDER_STACK_BYTES = 64L << 20;
    private static final int POLL_BATCH = 32;

    private final HostOptions options;
    private final InputScript script;
    private final MyRenderer renderer;
    private long surface;
    private int surfaceWidth;
    private int surfaceHeight;
    // The key code each host key went down as, so that its release says the same even if text input changed.
    private final int[] downCodes = new int[Surface.KEY_MENU + 1];
    private boolean screenshotFailed;

    private DesktopHost(HostOptions options, InputScript script, MyRenderer renderer) {
        this.options = options;
        this.script = script;
        this.renderer = renderer;
    }

    public static void main(String[] args) {
        System.exit(start(args));
    }

    /** Everything up to the render thread; each failure here is a message and an exit code. */
    private static int start(String[] args) {
        HostOptions options;
        try {
            options = HostOptions.parse(args, System.getenv());
        } catch (HostOptions.UsageException e) {
            System.err.println("lu4m-host: " + e.getMessage() + " (see --help)");
            return 1;
        }
        if (options.help) {
            System.out.print(HostOptions.USAGE);
            return 0;
        }
        InputScript script;
        try {
            script = options.script == null ? InputScript.empty() : InputScript.read(options.script);
        } catch (IOException e) {
            System.err.println("lu4m-host: cannot read the script " + options.script + ": " + reason(e));
            return 1;
        } catch (InputScript.ScriptException e) {
            System.err.println("lu4m-host: " + e.getMessage());
            return 1;
        }
        if (!Files.isDirectory(options.assets)) {
            System.err.println("lu4m-host: the asset directory " + options.assets + " does not exist");
            return 1;
        }
        try {
            Files.createDirectories(options.dataDir);
        } catch (IOException e) {
            System.err.println("lu4m-host: cannot create the data directory " + options.dataDir + ": " + reason(e));
            return 1;
        }
        String loadError = loadLibraries();
        if (loadError != null) {
            System.err.println("lu4m-host: " + loadError);
            return 2;
        }
        MyRenderer renderer = new MyRenderer(options.assets.toFile(), options.dataDir.toFile());
        script.applyAnswers(renderer);
        script.setDataDir(options.dataDir);
        DesktopHost host = new DesktopHost(options, script, renderer);
        // Stays a failure unless the render thread comes back with its own code.
        AtomicInteger exitCode = new AtomicInteger(1);
        Thread render = new Thread(null, () -> exitCode.set(host.run()), "lu4m-render", RENDER_STACK_BYTES);
        render.start();
        while (render.isAlive()) {
            try {
                render.join();
            } catch (InterruptedException e) {
                // Nothing interrupts the main thread on purpose; the render thread decides when the run ends.
            }
        }
        return exitCode.get();
    }

    /** What went wrong, in words; some file errors carry only the file name as their message. */
    private static String reason(IOException e) {
        if (e instanceof NoSuchFileException) {
            return "no such file or directory";
        }
        if (e instanceof AccessDeniedException) {
            return "permission denied";
        }
        if (e instanceof FileAlreadyExistsException) {
            return "a file is in the way";
        }
        if (e instanceof CharacterCodingException) {
            return "not UTF-8 text";
        }
        return e.getMessage();
    }

    /** Loads the helper first, then the game library; the reason when either fails, else null. */
    private static String loadLibraries() {
        String libDir = System.getProperty("lu4m.libdir");
        if (libDir == null || libDir.isEmpty()) {
            return "the system property lu4m.libdir does not name the library directory";
        }
        for (String name : List.of("liblu4m_desktop.so", "liblu4m.so")) {
            File library = new File(libDir, name).getAbsoluteFile();
            try {
                System.load(library.getPath());
            } catch (UnsatisfiedLinkError e) {
                return "cannot load " + library + ": " + e.getMessage();
            }
        }
        return null;
    }

    private int run() {
        surfaceWidth = options.width;
        surfaceHeight = options.height;
        surface = Surface.nativeCreate(surfaceWidth, surfaceHeight, options.window, "lu4m");
        if (surface == 0) {
            System.err.println("lu4m-host: cannot create the " + (options.window ? "window" : "off-screen surface")
                    + ": " + Surface.nativeLastError());
            return 2;
        }
        if (options.frameTime != null) {
            // Read by the library as it initialises.
            System.setProperty("lu4m.frameTime", options.frameTime);
        }
        try {
            if (renderer.nativeInit(options.width, options.height, options.dataDir.toAbsolutePath().toString()) == 0) {
                reportFailure("the game did not start");
                renderer.nativeDeinit();
                return 1;
            }
            renderer.nativeResize(options.width, options.height);
            boolean failed = runFrames();
            renderer.nativeDeinit();
            String unmet = script.unmetWait();
            if (unmet != null) {
                // The lines after it never ran, so the run did not do what the script asked.
                System.err.println("lu4m-host: the run ended while the script waited for '" + unmet + "'");
                return 1;
            }
            return failed || screenshotFailed ? 1 : 0;
        } finally {
            Surface.nativeDestroy(surface);
        }
    }

    /** Says what the library reported as the cause of the end, so that scripts see more than the exit code. */
    private void reportFailure(String what) {
        String failure = renderer.nativeGetFailure();
        System.err.println("lu4m-host: " + what + (failure == null ? "" : ": " + failure));
    }

    /** Runs the frames; true when the game ended with a failure rather than by quitting. */
    private boolean runFrames() {
        FramePacer pacer = new FramePacer(options.fps);
        for (int frame = 0; options.frames == 0 || frame < options.frames; frame++) {
            List<Path> screenshots = new ArrayList<>(options.screenshots.getOrDefault(frame, List.of()));
            boolean last = pollSurface();
            last |= script.play(frame, renderer, screenshots);
            boolean goOn = renderer.nativeUpdate() != 0;
            for (Path file : screenshots) {
                saveScreenshot(frame, file);
            }
            Surface.nativeSwap(surface);
            if (!goOn && renderer.nativeGetFailure() != null) {
                reportFailure("the game failed");
                return true;
            }
            if (!goOn || last) {
                return false;
            }
            pacer.awaitNextFrame();
        }
        return false;
    }

    /** Hands the library what the window reported; true when the window was closed. */
    private boolean pollSurface() {
        int[] events = new int[POLL_BATCH * Surface.EVENT_SIZE];
        boolean quit = false;
        int count;
        do {
            count = Surface.nativePollEvents(surface, events);
            for (int i = 0; i < count; i++) {
                quit |= deliver(events, i * Surface.EVENT_SIZE);
            }
        } while (count == POLL_BATCH);
        return quit;
    }

    private boolean deliver(int[] events, int at) {
        int a = events[at + 1];
        int b = events[at + 2];
        switch (events[at]) {
            case Surface.EVENT_POINTER -> renderer.nativeInput(a, b, events[at + 3], events[at + 4]);
            case Surface.EVENT_KEY -> hostKey(a, b != 0);
            case Surface.EVENT_CHARACTER -> InputScript.type(renderer, a);
            case Surface.EVENT_FOCUS -> {
                if (a != 0) {
                    renderer.nativeResume();
                } else {
                    renderer.nativePause();
                }
            }
            case Surface.EVENT_RESIZE -> {
                surfaceWidth = a;
                surfaceHeight = b;
                renderer.nativeResize(a, b);
            }
            case Surface.EVENT_QUIT -> {
                return true;
            }
            default -> {
                // A kind this host does not know carries nothing for the library.
            }
        }
        return false;
    }

    /** Maps the desktop's keys to the phone's: escape is the back key, backspace too unless text is typed. */
    private void hostKey(int key, boolean down) {
        if (key < 0 || key >= downCodes.length) {
            return;
        }
        if (!down) {
            int code = downCodes[key];
            downCodes[key] = 0;
            if (code != 0) {
                renderer.nativeKeyInput(code, 0, 0);
            }
            return;
        }
        boolean typing = renderer.isTextInputEnabled();
        int code = switch (key) {
            case Surface.KEY_ESCAPE -> 4;
            case Surface.KEY_BACKSPACE -> typing ? 67 : 4;
            case Surface.KEY_RETURN -> typing ? 66 : 0;
            case Surface.KEY_MENU -> 82;
            default -> 0;
        };
        if (code == 0) {
            return;
        }
        downCodes[key] = code;
        int character = code == 67 ? 8 : code == 66 ? 13 : 0;
        renderer.nativeKeyInput(code, 1, character);
    }

    private void saveScreenshot(int frame, Path file) {
        try {
            ScreenshotWriter.write(surface, surfaceWidth, surfaceHeight, file);
        } catch (IOException e) {
            // The run goes on; its exit code tells that a picture is missing.
            System.err.println("lu4m-host: screenshot of frame " + frame + " to " + file + " failed: " + reason(e));
            screenshotFailed = true;
        }
    }

    /** Keeps frames at a steady rate; a rate of 0 runs as fast as the library goes. */
    private static final class FramePacer {
        private final long periodNanos;
        private long due = System.nanoTime();

        FramePacer(double fps) {
            this.periodNanos = fps > 0 ? (long) (1e9 / fps) : 0;
        }

        void awaitNextFrame() {
            if (periodNanos == 0) {
                return;
            }
            long now = System.nanoTime();
            // A frame that overran starts the schedule anew instead of rushing the following ones.
            due = Math.max(due + periodNanos, now);
            try {
                TimeUnit.NANOSECONDS.sleep(due - now);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }
}
