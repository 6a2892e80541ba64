package com.kelto.lu4m;

import com.kelto.lu4m.desktop.HostLog;
import com.kelto.lu4m.desktop.PcmSink;
import javax.sound.sampled.AudioFormat;

/**
 * The playback peer of the library's sound output. Between startOutput and stopOutput a thread of its
 * own pulls one buffer of mixed sound after the other from the library and plays it.
 */
public final class AudioOutput {
    private final long nativeHandle;
    private final AudioFormat format;
    private final int bufferSize;
    private Thread player;
    private volatile boolean playing;
    private volatile PcmSink sink;

    public AudioOutput(long nativeHandle, int samplesPerSecond, int channels, int bitsPerSample, int bufferSizeBytes) {
        HostLog.record("AudioOutput.<init> " + samplesPerSecond + " " + channels + " " + bitsPerSample + " "
                + bufferSizeBytes);
        this.nativeHandle = nativeHandle;
        this.bufferSize = bufferSizeBytes;
        // 8-bit PCM is unsigned, 16-bit signed; both little-endian, as the mixer writes them.
        AudioFormat.Encoding encoding =
                bitsPerSample == 8 ? AudioFormat.Encoding.PCM_UNSIGNED : AudioFormat.Encoding.PCM_SIGNED;
        this.format = new AudioFormat(encoding, samplesPerSecond, bitsPerSample, channels,
                channels * bitsPerSample / 8, samplesPerSecond, false);
    }

    /** Mixes length bytes of sound into buffer. */
    public native void nativeMixData(long handle, byte[] buffer, int length);

    public synchronized void startOutput() {
        HostLog.record("AudioOutput.startOutput");
        if (player != null) {
            return;
        }
        playing = true;
        player = new Thread(this::play, "lu4m-audio");
        player.setDaemon(true);
        player.start();
    }

    /** Returns only once the player thread has ended, so the library is not asked for sound afterwards. */
    public synchronized void stopOutput() {
        HostLog.record("AudioOutput.stopOutput");
        if (player == null) {
            return;
        }
        playing = false;
        player.interrupt();
        PcmSink current = sink;
        if (current != null) {
            current.abort();
        }
        boolean interrupted = false;
        while (player.isAlive()) {
            try {
                player.join();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        player = null;
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private void play() {
        try (PcmSink out = PcmSink.open(format, bufferSize)) {
            sink = out;
            byte[] buffer = new byte[bufferSize];
            while (playing) {
                nativeMixData(nativeHandle, buffer, buffer.length);
                out.play(buffer, buffer.length);
            }
        } catch (InterruptedException e) {
            // stopOutput woke the player from its real-time wait: playing is over.
        } finally {
            sink = null;
        }
    }
}
