package com.kelto.lu4m.desktop;

import com.kelto.lu4m.MyRenderer;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Scripted input for a run: what to hand the library at which frame, and how the host answers its
 * questions. One command per line; blank lines and lines starting with '#' are skipped.
 * <pre>
 * set &lt;answer&gt; &lt;value&gt;                      (before start-up, see MyRenderer.setAnswer)
 * &lt;frame&gt; touch down|up|move|cancel &lt;x&gt; &lt;y&gt; [pointer]
 * &lt;frame&gt; key &lt;androidCode&gt; down|up [unicode]
 * &lt;frame&gt; text &lt;string&gt;                     (the rest of the line, typed character by character)
 * &lt;frame&gt; pause | resume | quit
 * &lt;frame&gt; url &lt;link&gt;
 * &lt;frame&gt; resize &lt;width&gt; &lt;height&gt;
 * &lt;frame&gt; screenshot &lt;path&gt;                 (the rest of the line)
 * &lt;frame&gt; button &lt;code&gt;                    (for the tool that runs the host: an on-screen button)
 * &lt;frame&gt; dump                             (for the tool that runs the host: the screen's state)
 * &lt;frame&gt; share public|private             (for the tool that runs the host: share the own level)
 * wait &lt;text&gt;                              (the rest of the line: hold until the library makes a call)
 * wait file &lt;path&gt;                         (the rest of the line: hold until the data folder holds the file)
 * </pre>
 * Frame 0 is the first frame the library runs. The host plays neither tool command; a tool that runs
 * the host in its process takes them from {@link #toolCommandsAt}.
 * <p>
 * A wait line holds the lines after it until a call into Java whose host-log line starts with the text
 * has been made, from the frame of the last line before the wait on; their frames then count from the
 * frame after that call, 0 being that frame. Waiting for what the game says, rather than for a frame,
 * keeps a script right however long start-up or a transfer takes on another thread.
 * <p>
 * A file wait does the same for what the game stores without calling into Java, such as a download a
 * worker thread writes: it is met at the first frame, after the last line before it, that starts with
 * the file, relative to the data folder the host hands over, present; that frame is 0 of the lines
 * after it.
 */
public final class InputScript {
    /** One thing to do at a frame. */
    public sealed interface Command permits Touch, Key, Text, Pause, Resume, Url, Resize, Screenshot, Quit,
            Button, Dump, Share {
    }

    /** action: 0 down, 1 up, 2 move, 3 cancel. */
    public record Touch(int action, float x, float y, int pointer) implements Command {
    }

    public record Key(int code, boolean down, int unicode) implements Command {
    }

    public record Text(String text) implements Command {
    }

    public record Pause() implements Command {
    }

    public record Resume() implements Command {
    }

    public record Url(String link) implements Command {
    }

    public record Resize(int width, int height) implements Command {
    }

    public record Screenshot(Path path) implements Command {
    }

    /** Ends the run after this frame. */
    public record Quit() implements Command {
    }

    /** For the level-play tool: the level screen's button of the code is released. */
    public record Button(int code) implements Command {
    }

    /** For the level-play tool: the level screen's state is written after the frame. */
    public record Dump() implements Command {
    }

    /** For the level-play tool: the own level is shared, publicly or not, before the frame. */
    public record Share(boolean isPublic) implements Command {
    }

    public record Answer(String name, String value) {
    }

    /** A script line that does not say what it means; the message names the line. */
    public static final class ScriptException extends Exception {
        private static final long serialVersionUID = 1L;

        ScriptException(String source, int lineNumber, String message) {
            super(source + " line " + lineNumber + ": " + message);
        }
    }

    private static final List<String> TOUCH_ACTIONS = List.of("down", "up", "move", "cancel");

    /** The lines between two waits; the first part has no wait before it. */
    private static final class Part {
        // The wait line's text after "wait", and the file it names for a file wait, else null.
        final String awaited;
        final Path file;
        final TreeMap<Integer, List<Command>> byFrame = new TreeMap<>();

        Part(String awaited, Path file) {
            this.awaited = awaited;
            this.file = file;
        }

        /** The frame of the part's last line, -1 for none. */
        int lastFrame() {
            return byFrame.isEmpty() ? -1 : byFrame.lastKey();
        }
    }

    private final List<Answer> answers = new ArrayList<>();
    private final List<Part> parts = new ArrayList<>(List.of(new Part(null, null)));
    private Path dataDir;
    // The part being played, the frame its frame 0 is, and the first host-log line not yet searched for
    // the next part's wait.
    private int part;
    private int partStart;
    private int searchFrom;
    private int advancedTo = -1;

    private InputScript() {
    }

    /** A script that does nothing. */
    public static InputScript empty() {
        return new InputScript();
    }

    public static InputScript read(Path file) throws IOException, ScriptException {
        return parse(file.toString(), Files.readAllLines(file, StandardCharsets.UTF_8));
    }

    /** Parses the lines of a script; source names it in error messages. */
    public static InputScript parse(String source, List<String> lines) throws ScriptException {
        InputScript script = new InputScript();
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i).strip();
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            try {
                script.add(line);
            } catch (IllegalArgumentException e) {
                throw new ScriptException(source, i + 1, e.getMessage());
            }
        }
        return script;
    }

    /** The data folder the file waits name their files in; until it is given, no file wait is met. */
    public void setDataDir(Path dataDir) {
        this.dataDir = dataDir;
    }

    public List<Answer> answers() {
        return Collections.unmodifiableList(answers);
    }

    /** Gives the renderer the script's answers, before start-up. */
    public void applyAnswers(MyRenderer renderer) {
        for (Answer answer : answers) {
            renderer.setAnswer(answer.name(), answer.value());
        }
    }

    /**
     * Hands the renderer a frame's commands in script order, as the host does before that frame's update;
     * the pictures asked for are added to screenshots, to be taken after the update. True when the run
     * ends after this frame.
     */
    public boolean play(int frame, MyRenderer renderer, List<Path> screenshots) {
        boolean quit = false;
        for (Command command : commandsAt(frame)) {
            if (command instanceof Touch t) {
                renderer.nativeInput(t.action(), t.x(), t.y(), t.pointer());
            } else if (command instanceof Key k) {
                renderer.nativeKeyInput(k.code(), k.down() ? 1 : 0, k.unicode());
            } else if (command instanceof Text t) {
                t.text().codePoints().forEach(c -> type(renderer, c));
            } else if (command instanceof Pause) {
                renderer.nativePause();
            } else if (command instanceof Resume) {
                renderer.nativeResume();
            } else if (command instanceof Url u) {
                renderer.nativeLoadFromUrl(u.link());
            } else if (command instanceof Resize r) {
                renderer.nativeResize(r.width(), r.height());
            } else if (command instanceof Screenshot s) {
                screenshots.add(s.path());
            } else if (command instanceof Quit) {
                quit = true;
            }
        }
        return quit;
    }

    /** A typed character is a key press and release that carry no key, only the character. */
    public static void type(MyRenderer renderer, int codePoint) {
        renderer.nativeKeyInput(0, 1, codePoint);
        renderer.nativeKeyInput(0, 0, 0);
    }

    /** A frame's tool commands in script order, each as its words: "button 3", "dump", "share public". */
    public String[] toolCommandsAt(int frame) {
        List<String> commands = new ArrayList<>();
        for (Command command : commandsAt(frame)) {
            if (command instanceof Button b) {
                commands.add("button " + b.code());
            } else if (command instanceof Dump) {
                commands.add("dump");
            } else if (command instanceof Share s) {
                commands.add(s.isPublic() ? "share public" : "share private");
            }
        }
        return commands.toArray(new String[0]);
    }

    /**
     * The commands of a frame, in script order; empty when there are none. Frames are asked in order, and
     * asking for a frame passes every wait met by the calls made before it.
     */
    public List<Command> commandsAt(int frame) {
        advance(frame);
        Part playing = parts.get(part);
        return Collections.unmodifiableList(playing.byFrame.getOrDefault(frame - partStart, List.of()));
    }

    /** The text of the wait the script still holds at, or null when it holds at none. */
    public String unmetWait() {
        return part + 1 < parts.size() ? parts.get(part + 1).awaited : null;
    }

    private void advance(int frame) {
        if (frame == advancedTo) {
            return;
        }
        advancedTo = frame;
        while (part + 1 < parts.size()) {
            int end = partStart + parts.get(part).lastFrame();
            if (frame < end) {
                return;
            }
            Part next = parts.get(part + 1);
            if (next.file != null) {
                if (frame == end || dataDir == null || !Files.exists(dataDir.resolve(next.file))) {
                    return;
                }
                part++;
                partStart = frame;
                continue;
            }
            if (searchFrom > HostLog.size()) {
                // The log was cleared: all it holds now is new.
                searchFrom = 0;
            }
            if (frame == end) {
                // The calls of the last line's frame are the first that may meet the wait.
                searchFrom = HostLog.size();
                return;
            }
            List<String> lines = HostLog.linesFrom(searchFrom);
            String awaited = next.awaited;
            int met = -1;
            for (int i = 0; i < lines.size() && met < 0; i++) {
                if (lines.get(i).startsWith(awaited)) {
                    met = i;
                }
            }
            if (met < 0) {
                searchFrom += lines.size();
                return;
            }
            searchFrom += met + 1;
            part++;
            partStart = frame;
        }
    }

    private void add(String line) {
        String[] words = line.split("\\s+");
        if (words[0].equals("set")) {
            expectCount(words, 3, "set <answer> <value>");
            MyRenderer.checkAnswer(words[1], words[2]);
            answers.add(new Answer(words[1], words[2]));
            return;
        }
        if (words[0].equals("wait")) {
            String awaited = restAfter(line, 1);
            if (awaited.isEmpty()) {
                throw usage("wait <text>");
            }
            parts.add(new Part(awaited, words.length > 1 && words[1].equals("file") ? dataFile(line) : null));
            return;
        }
        int frame = number(words[0], "frame number", 0);
        if (words.length < 2) {
            throw new IllegalArgumentException("a command must follow the frame number");
        }
        parts.get(parts.size() - 1).byFrame.computeIfAbsent(frame, f -> new ArrayList<>())
                .add(command(words, restAfter(line, 2)));
    }

    private static Command command(String[] words, String rest) {
        switch (words[1]) {
            case "touch": {
                if (words.length < 5 || words.length > 6) {
                    throw usage("touch down|up|move|cancel <x> <y> [pointer]");
                }
                int action = TOUCH_ACTIONS.indexOf(words[2]);
                if (action < 0) {
                    throw new IllegalArgumentException("touch action must be down, up, move or cancel, not '"
                            + words[2] + "'");
                }
                int pointer = words.length == 6 ? number(words[5], "pointer id", 0) : 0;
                return new Touch(action, coordinate(words[3]), coordinate(words[4]), pointer);
            }
            case "key": {
                if (words.length < 4 || words.length > 5) {
                    throw usage("key <androidCode> down|up [unicode]");
                }
                int code = number(words[2], "key code", 0);
                if (!words[3].equals("down") && !words[3].equals("up")) {
                    throw new IllegalArgumentException("key state must be down or up, not '" + words[3] + "'");
                }
                int unicode = words.length == 5 ? number(words[4], "unicode character", 0) : 0;
                return new Key(code, words[3].equals("down"), unicode);
            }
            case "text":
                if (rest.isEmpty()) {
                    throw usage("text <string>");
                }
                return new Text(rest);
            case "pause":
                expectCount(words, 2, "pause");
                return new Pause();
            case "resume":
                expectCount(words, 2, "resume");
                return new Resume();
            case "quit":
                expectCount(words, 2, "quit");
                return new Quit();
            case "url":
                expectCount(words, 3, "url <link>");
                return new Url(words[2]);
            case "resize":
                expectCount(words, 4, "resize <width> <height>");
                return new Resize(number(words[2], "width", 1), number(words[3], "height", 1));
            case "screenshot":
                if (rest.isEmpty()) {
                    throw usage("screenshot <path>");
                }
                try {
                    return new Screenshot(Path.of(rest));
                } catch (InvalidPathException e) {
                    throw new IllegalArgumentException("'" + rest + "' is not a usable path: " + e.getReason());
                }
            case "button":
                expectCount(words, 3, "button <code>");
                return new Button(number(words[2], "button code", 0));
            case "dump":
                expectCount(words, 2, "dump");
                return new Dump();
            case "share":
                expectCount(words, 3, "share public|private");
                if (!words[2].equals("public") && !words[2].equals("private")) {
                    throw new IllegalArgumentException("share takes public or private, not '" + words[2] + "'");
                }
                return new Share(words[2].equals("public"));
            default:
                throw new IllegalArgumentException("unknown command '" + words[1] + "'");
        }
    }

    /** The file of a "wait file" line: a path inside the data folder. */
    private static Path dataFile(String line) {
        String name = restAfter(line, 2);
        if (name.isEmpty()) {
            throw usage("wait file <path>");
        }
        Path file;
        try {
            file = Path.of(name).normalize();
        } catch (InvalidPathException e) {
            throw new IllegalArgumentException("'" + name + "' is not a usable path: " + e.getReason());
        }
        if (file.isAbsolute() || file.startsWith("..") || file.toString().isEmpty()) {
            throw new IllegalArgumentException("wait file takes a path inside the data folder, not '" + name + "'");
        }
        return file;
    }

    /** The text after the first count words and the white space that follows them, kept as written. */
    private static String restAfter(String line, int count) {
        int at = 0;
        for (int i = 0; i < count; i++) {
            while (at < line.length() && !Character.isWhitespace(line.charAt(at))) {
                at++;
            }
            while (at < line.length() && Character.isWhitespace(line.charAt(at))) {
                at++;
            }
        }
        return line.substring(at);
    }

    private static void expectCount(String[] words, int count, String form) {
        if (words.length != count) {
            throw usage(form);
        }
    }

    private static IllegalArgumentException usage(String form) {
        return new IllegalArgumentException("expected '" + form + "'");
    }

    private static int number(String word, String what, int minimum) {
        int value;
        try {
            value = Integer.parseInt(word);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException(what + " must be a whole number, not '" + word + "'");
        }
        if (value < minimum) {
            throw new IllegalArgumentException(what + " must be at least " + minimum + ", not " + value);
        }
        return value;
    }

    private static float coordinate(String word) {
        float value;
        try {
            value = Float.parseFloat(word);
        } catch (NumberFormatException e) {
            throw new IllegalArgumentException("coordinate must be a number, not '" + word + "'");
        }
        if (!Float.isFinite(value)) {
            throw new IllegalArgumentException("coordinate must be finite, not '" + word + "'");
        }
        return value;
    }
}
