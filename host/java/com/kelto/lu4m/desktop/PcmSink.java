package com.kelto.lu4m.desktop;

import java.io.IOException;
import java.nio.file.Path;
import javax.sound.sampled.AudioFormat;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.LineUnavailableException;
import javax.sound.sampled.SourceDataLine;

/** Where the audio thread puts each mixed buffer; play takes about as long as the buffer lasts. */
public interface PcmSink extends AutoCloseable {
    void play(byte[] buffer, int length) throws InterruptedException;

    /** Called from another thread to make a play in progress return soon. */
    void abort();

    @Override
    void close();

    /**
     * The sound device when one can be opened (and the system property "lu4m.audio.device" is not
     * "none"); otherwise a real-time paced sink that records to the WAV file named by the system property
     * "lu4m.audio.wav", or drops the sound when none is named.
     */
    static PcmSink open(AudioFormat format, int bufferSize) {
        if (!"none".equals(System.getProperty("lu4m.audio.device"))) {
            PcmSink device = openDevice(format, bufferSize);
            if (device != null) {
                return device;
            }
        }
        String wavPath = System.getProperty("lu4m.audio.wav");
        if (wavPath == null || wavPath.isEmpty()) {
            return new PacedSink(format, null);
        }
        try {
            return new PacedSink(format, WavWriter.open(Path.of(wavPath), format));
        } catch (IOException e) {
            System.err.println("lu4m host: cannot record sound to " + wavPath + ": " + e.getMessage());
            return new PacedSink(format, null);
        }
    }

    private static PcmSink openDevice(AudioFormat format, int bufferSize) {
        SourceDataLine line = null;
        try {
            line = AudioSystem.getSourceDataLine(format);
            // Two buffers of room: one playing while the next is mixed.
            line.open(format, bufferSize * 2);
            line.start();
            return new LineSink(line);
        } catch (LineUnavailableException | IllegalArgumentException | SecurityException e) {
            if (line != null) {
                line.close();
            }
            return null;
        }
    }
}
