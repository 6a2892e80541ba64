package com.kelto.lu4m.desktop;

import javax.sound.sampled.SourceDataLine;

/** Plays through the sound device; a full line buffer holds the writer back in real time. */
final class LineSink implements PcmSink {
    private final SourceDataLine line;

    LineSink(SourceDataLine line) {
        this.line = line;
    }

    @Override
    public void play(byte[] buffer, int length) {
        line.write(buffer, 0, length);
    }

    @Override
    public void abort() {
        // A stopped and flushed line lets a blocked write return at once.
        line.stop();
        line.flush();
    }

    @Override
    public void close() {
        line.stop();
        line.flush();
        line.close();
    }
}
