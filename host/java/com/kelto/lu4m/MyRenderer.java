package com.kelto.lu4m;

import com.kelto.lu4m.desktop.HostLog;
import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HexFormat;
import java.util.Map;
import java.util.Set;
import java.util.UUID;
import java.util.concurrent.ConcurrentHashMap;

/**
 * The renderer the library is driven through, and the "activity" it calls back: the library calls
 * the public methods below on whichever object made the native call, always on the render thread.
 * What the phone would decide (profile, e-mail, installed programs, device identity) is scriptable
 * through {@link #setAnswer}, and every call is recorded in the host log.
 */
public final class MyRenderer {
    /** The answers {@link #setAnswer} accepts. */
    public static final Set<String> ANSWER_NAMES =
            Set.of("isSilentProfile", "canOpenEmail", "canOpenProgram", "openEmailThrows", "uniqueId", "uniqueIdHash");
    private static final Set<String> BOOLEAN_ANSWERS =
            Set.of("isSilentProfile", "canOpenEmail", "canOpenProgram", "openEmailThrows");
    private static final String DEVICE_ID_FILE = ".host-device-id";

    private final Path assetDir;
    private final Path dataDir;
    private final Map<String, String> answers = new ConcurrentHashMap<>();
    private volatile boolean textInputEnabled;
    private String deviceId;

    public MyRenderer(File assetDir, File dataDir) {
        this.assetDir = assetDir.toPath().toAbsolutePath().normalize();
        this.dataDir = dataDir.toPath().toAbsolutePath().normalize();
    }

    public native int nativeInit(int width, int height, String dataPath);

    public native int nativeUpdate();

    /** After nativeInit or nativeUpdate returned 0: what failed, or null when the game quit. */
    public native String nativeGetFailure();

    public native int nativeResize(int width, int height);

    /** action: 0 down, 1 up, 2 move, 3 cancel. */
    public native void nativeInput(int action, float x, float y, int pointerId);

    public native void nativeKeyInput(int keyCode, int down, int unicodeChar);

    public native void nativePause();

    public native void nativeResume();

    public native void nativeDeinit();

    public native void nativeLoadFromUrl(String url);

    public native int nativeGetPossibleOrientations();

    /**
     * Throws IllegalArgumentException unless name is one of {@link #ANSWER_NAMES} and, for the yes/no
     * answers, value is "true" or "false".
     */
    public static void checkAnswer(String name, String value) {
        if (!ANSWER_NAMES.contains(name)) {
            throw new IllegalArgumentException("unknown answer '" + name + "' (known: "
                    + String.join(", ", ANSWER_NAMES.stream().sorted().toList()) + ")");
        }
        if (value == null || (BOOLEAN_ANSWERS.contains(name) && !value.equals("true") && !value.equals("false"))) {
            throw new IllegalArgumentException("answer '" + name + "' takes true or false, not '" + value + "'");
        }
    }

    public void setAnswer(String name, String value) {
        checkAnswer(name, value);
        answers.put(name, value);
    }

    public boolean isTextInputEnabled() {
        return textInputEnabled;
    }

    /** Serves the asset named exactly as the library names it, relative to the asset directory. */
    public byte[] readFile(String name) {
        Path file = resolveAsset(name);
        if (file == null) {
            HostLog.record("readFile refused " + name);
            System.err.println("lu4m host: refused to serve '" + name + "': not a name inside the asset directory");
            return null;
        }
        HostLog.record("readFile " + name);
        try {
            return Files.readAllBytes(file);
        } catch (IOException e) {
            // The library treats null as "missing or unreadable" and raises its own error.
            return null;
        }
    }

    public boolean isSilentProfile() {
        boolean answer = booleanAnswer("isSilentProfile", false);
        HostLog.record("isSilentProfile " + answer);
        return answer;
    }

    public boolean canOpenEmail() {
        boolean answer = booleanAnswer("canOpenEmail", true);
        HostLog.record("canOpenEmail " + answer);
        return answer;
    }

    public void openURL(String url) {
        HostLog.record("openURL " + url);
    }

    public boolean canOpenProgram(String name) {
        boolean answer = booleanAnswer("canOpenProgram", false);
        HostLog.record("canOpenProgram " + name + " " + answer);
        return answer;
    }

    /** Throws IllegalStateException when the "openEmailThrows" answer is true, as a phone without a composer may. */
    public void openEmail(String recipient, String subject, String body) {
        HostLog.record("openEmail " + recipient + "|" + subject + "|" + body);
        if (booleanAnswer("openEmailThrows", false)) {
            throw new IllegalStateException("no e-mail composer (scripted answer openEmailThrows)");
        }
    }

    public String getUniqueId() {
        HostLog.record("getUniqueId");
        return uniqueId();
    }

    public String getUniqueIdHash() {
        HostLog.record("getUniqueIdHash");
        String scripted = answers.get("uniqueIdHash");
        return scripted != null ? scripted : sha1Hex(uniqueId());
    }

    public void enableTextInput(boolean enable) {
        HostLog.record("enableTextInput " + enable);
        textInputEnabled = enable;
    }

    private boolean booleanAnswer(String name, boolean fallback) {
        String value = answers.get(name);
        return value == null ? fallback : Boolean.parseBoolean(value);
    }

    /** The asset file for a relative name without "..", or null for a name that could reach outside. */
    private Path resolveAsset(String name) {
        if (name == null || name.isEmpty()) {
            return null;
        }
        for (String segment : name.split("/")) {
            if (segment.equals("..")) {
                return null;
            }
        }
        try {
            Path relative = Path.of(name);
            return relative.isAbsolute() ? null : assetDir.resolve(relative);
        } catch (InvalidPathException e) {
            return null;
        }
    }

    private synchronized String uniqueId() {
        String scripted = answers.get("uniqueId");
        if (scripted != null) {
            return scripted;
        }
        if (deviceId == null) {
            deviceId = loadOrCreateDeviceId();
        }
        return deviceId;
    }

    /** The id kept in the data directory, so that the device stays the same device across runs. */
    private String loadOrCreateDeviceId() {
        Path file = dataDir.resolve(DEVICE_ID_FILE);
        try {
            if (Files.isRegularFile(file)) {
                String stored = Files.readString(file, StandardCharsets.UTF_8).trim();
                if (!stored.isEmpty()) {
                    return stored;
                }
            }
        } catch (IOException e) {
            System.err.println("lu4m host: cannot read " + file + ": " + e.getMessage());
        }
        String created = UUID.randomUUID().toString();
        Path temp = null;
        try {
            Files.createDirectories(dataDir);
            temp = Files.createTempFile(dataDir, DEVICE_ID_FILE, ".tmp");
            Files.writeString(temp, created + "\n", StandardCharsets.UTF_8);
            Files.move(temp, file, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            // The id still serves this run; only its persistence is lost.
            System.err.println("lu4m host: cannot store the device id in " + file + ": " + e.getMessage());
            removeTemp(temp);
        }
        return created;
    }

    private static void removeTemp(Path temp) {
        if (temp == null) {
            return;
        }
        try {
            Files.deleteIfExists(temp);
        } catch (IOException e) {
            System.err.println("lu4m host: cannot remove " + temp + ": " + e.getMessage());
        }
    }

    private static String sha1Hex(String text) {
        try {
            MessageDigest sha1 = MessageDigest.getInstance("SHA-1");
            return HexFormat.of().formatHex(sha1.digest(text.getBytes(StandardCharsets.UTF_8)));
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java runtime provides SHA-1", e);
        }
    }
}
