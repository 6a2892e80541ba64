package com.kelto.lu4m.desktop;

import java.io.IOException;
import java.util.concurrent.TimeUnit;
import javax.sound.sampled.AudioFormat;

/**
 * Stands in for a sound device that is not there: takes each buffer as long as it would take to play,
 * so the library is asked for sound at the real rate, and records it when a WAV writer is given.
 */
final class PacedSink implements PcmSink {
    private final double bytesPerNano;
    private WavWriter recorder;
    private long due = System.nanoTime();

    PacedSink(AudioFormat format, WavWriter recorder) {
        this.bytesPerNano = format.getFrameRate() * format.getFrameSize() / 1e9;
        this.recorder = recorder;
    }

    @Override
    public void play(byte[] buffer, int length) throws InterruptedException {
        if (recorder != null) {
            try {
                recorder.append(buffer, length);
            } catch (IOException e) {
                // The sound goes on being paced; only the recording ends here.
                System.err.println("lu4m host: sound recording stopped: " + e.getMessage());
                closeRecorder();
            }
        }
        long now = System.nanoTime();
        // After a stall the clock restarts instead of rushing to catch up.
        due = Math.max(due, now) + (long) (length / bytesPerNano);
        TimeUnit.NANOSECONDS.sleep(due - now);
    }

    @Override
    public void abort() {
        // The audio thread's interrupt ends the wait; there is nothing else to wake.
    }

    @Override
    public void close() {
        closeRecorder();
    }

    private void closeRecorder() {
        if (recorder == null) {
            return;
        }
        try {
            recorder.close();
        } catch (IOException e) {
            System.err.println("lu4m host: cannot finish the sound recording: " + e.getMessage());
        }
        recorder = null;
    }
}
