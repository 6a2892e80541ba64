package com.kelto.lu4m.desktop;

import java.io.BufferedWriter;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.List;

/**
 * Records every call the library makes into Java, one line per call, so that a run can be checked
 * afterwards. Calls come from the render thread, the audio thread and the web fetch threads alike.
 * When the system property "lu4m.host.log" names a file, each line is also appended to it at once,
 * so the file is complete even if the process dies.
 */
public final class HostLog {
    private static final List<String> LINES = new ArrayList<>();
    private static String mirrorPath;
    private static BufferedWriter mirror;

    private HostLog() {
    }

    public static synchronized void record(String line) {
        LINES.add(line);
        appendToMirror(line);
    }

    public static synchronized List<String> lines() {
        return new ArrayList<>(LINES);
    }

    public static synchronized int size() {
        return LINES.size();
    }

    /** The lines recorded from the index on. */
    public static synchronized List<String> linesFrom(int from) {
        return new ArrayList<>(LINES.subList(Math.min(from, LINES.size()), LINES.size()));
    }

    public static synchronized void clear() {
        LINES.clear();
    }

    private static void appendToMirror(String line) {
        String path = System.getProperty("lu4m.host.log");
        if (path == null || path.isEmpty()) {
            return;
        }
        if (!path.equals(mirrorPath)) {
            closeMirror();
            mirrorPath = path;
            mirror = open(path);
        }
        if (mirror == null) {
            return;
        }
        try {
            mirror.write(line);
            mirror.newLine();
            mirror.flush();
        } catch (IOException e) {
            // The line stays in memory; a log file that fails must not break the call it records.
            System.err.println("lu4m host: cannot write the host log " + path + ": " + e.getMessage());
            closeMirror();
            mirrorPath = path;
        }
    }

    /** Opens the mirror file for appending; null (reported once) when it cannot be opened. */
    private static BufferedWriter open(String path) {
        try {
            return Files.newBufferedWriter(Path.of(path), StandardCharsets.UTF_8,
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException | InvalidPathException e) {
            System.err.println("lu4m host: cannot open the host log " + path + ": " + e.getMessage());
            return null;
        }
    }

    private static void closeMirror() {
        if (mirror != null) {
            try {
                mirror.close();
            } catch (IOException e) {
                System.err.println("lu4m host: cannot close the host log " + mirrorPath + ": " + e.getMessage());
            }
        }
        mirror = null;
        mirrorPath = null;
    }
}
