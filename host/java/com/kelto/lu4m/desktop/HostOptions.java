package com.kelto.lu4m.desktop;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/** The command line of the desktop host, with the defaults filled in. */
final class HostOptions {
    static final String USAGE = String.join("\n",
            "usage: lu4m-host [options]",
            "  --assets DIR            the asset tree (default: the system property lu4m.assets)",
            "  --data-dir DIR          the writable data directory (default: $HOME/.local/share/lu4m)",
            "  --width W --height H    surface size (default: 1024 768)",
            "  --window | --headless   show a window, or draw off-screen (default: window when DISPLAY is set)",
            "  --frames N              stop after N frames; 0 runs until the game ends or the window closes",
            "                          (default: 0 with a window, 600 headless)",
            "  --fps F                 frames per second; 0 runs unpaced (default: 60 with a window, 0 headless",
            "                          or with --frame-time)",
            "  --frame-time MS         every frame advances the game's clock by exactly MS milliseconds",
            "                          (above 0, at most 100), whatever time passes",
            "  --script FILE           scripted input and answers, see below",
            "  --screenshot FRAME:PATH save a PNG after that frame (repeatable)",
            "  --help                  show this text",
            "",
            "script lines ('#' starts a comment line; frame 0 is the first frame):",
            "  set <answer> <value>    isSilentProfile|canOpenEmail|canOpenProgram|openEmailThrows true|false, uniqueId|uniqueIdHash <text>",
            "  <frame> touch down|up|move|cancel <x> <y> [pointer]",
            "  <frame> key <androidCode> down|up [unicode]",
            "  <frame> text <string>",
            "  <frame> pause | resume | quit",
            "  <frame> url <link>",
            "  <frame> resize <w> <h>",
            "  <frame> screenshot <path>",
            "");

    /** A command line that cannot be run; the message says why. */
    static final class UsageException extends Exception {
        private static final long serialVersionUID = 1L;

        UsageException(String message) {
            super(message);
        }
    }

    boolean help;
    int width = 1024;
    int height = 768;
    boolean window;
    int frames;
    double fps;
    /** Milliseconds of every frame, the library's property lu4m.frameTime; null measures the frames. */
    String frameTime;
    Path script;
    Path dataDir;
    Path assets;
    final Map<Integer, List<Path>> screenshots = new TreeMap<>();

    private HostOptions() {
    }

    /** Parses args; env supplies DISPLAY and HOME for the defaults. */
    static HostOptions parse(String[] args, Map<String, String> env) throws UsageException {
        HostOptions options = new HostOptions();
        Boolean window = null;
        Integer frames = null;
        Double fps = null;
        String assets = System.getProperty("lu4m.assets");
        String dataDir = null;
        for (int i = 0; i < args.length; i++) {
            String option = args[i];
            switch (option) {
                case "--help" -> options.help = true;
                case "--window" -> window = true;
                case "--headless" -> window = false;
                case "--width" -> options.width = wholeNumber(option, value(args, ++i, option), 1);
                case "--height" -> options.height = wholeNumber(option, value(args, ++i, option), 1);
                case "--frames" -> frames = wholeNumber(option, value(args, ++i, option), 0);
                case "--fps" -> fps = rate(value(args, ++i, option));
                case "--frame-time" -> options.frameTime = frameTime(value(args, ++i, option));
                case "--script" -> options.script = Path.of(value(args, ++i, option));
                case "--screenshot" -> options.addScreenshot(value(args, ++i, option));
                case "--data-dir" -> dataDir = value(args, ++i, option);
                case "--assets" -> assets = value(args, ++i, option);
                default -> throw new UsageException("unknown option '" + option + "'");
            }
        }
        if (options.help) {
            return options;
        }
        String display = env.get("DISPLAY");
        options.window = window != null ? window : display != null && !display.isEmpty();
        options.frames = frames != null ? frames : options.window ? 0 : 600;
        options.fps = fps != null ? fps : options.window && options.frameTime == null ? 60 : 0;
        if (assets == null || assets.isEmpty()) {
            throw new UsageException("--assets DIR is required (or the system property lu4m.assets)");
        }
        options.assets = Path.of(assets);
        options.dataDir = dataDir != null ? Path.of(dataDir) : defaultDataDir(env);
        return options;
    }

    private void addScreenshot(String argument) throws UsageException {
        int colon = argument.indexOf(':');
        if (colon <= 0 || colon == argument.length() - 1) {
            throw new UsageException("--screenshot takes FRAME:PATH, not '" + argument + "'");
        }
        int frame = wholeNumber("--screenshot", argument.substring(0, colon), 0);
        screenshots.computeIfAbsent(frame, f -> new ArrayList<>()).add(Path.of(argument.substring(colon + 1)));
    }

    private static Path defaultDataDir(Map<String, String> env) {
        String home = env.get("HOME");
        if (home == null || home.isEmpty()) {
            home = System.getProperty("user.home");
        }
        return Path.of(home, ".local", "share", "lu4m");
    }

    private static String value(String[] args, int index, String option) throws UsageException {
        if (index >= args.length) {
            throw new UsageException(option + " needs a value");
        }
        return args[index];
    }

    private static int wholeNumber(String option, String text, int minimum) throws UsageException {
        try {
            int value = Integer.parseInt(text);
            if (value >= minimum) {
                return value;
            }
        } catch (NumberFormatException e) {
            // Reported below together with a value that is out of range.
        }
        throw new UsageException(option + " takes a whole number of at least " + minimum + ", not '" + text + "'");
    }

    private static String frameTime(String text) throws UsageException {
        // Plain decimals only: the library reads the same text.
        if (text.matches("[0-9]{1,3}(\\.[0-9]{1,6})?")) {
            double value = Double.parseDouble(text);
            if (value > 0 && value <= 100) {
                return text;
            }
        }
        throw new UsageException("--frame-time takes milliseconds above 0 and at most 100, not '" + text + "'");
    }

    private static double rate(String text) throws UsageException {
        try {
            double value = Double.parseDouble(text);
            if (value >= 0 && Double.isFinite(value)) {
                return value;
            }
        } catch (NumberFormatException e) {
            // Reported below together with a value that is out of range.
        }
        throw new UsageException("--fps takes a number of at least 0, not '" + text + "'");
    }
}
