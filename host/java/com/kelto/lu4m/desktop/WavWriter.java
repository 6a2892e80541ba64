package com.kelto.lu4m.desktop;

import java.io.IOException;
import java.io.RandomAccessFile;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import javax.sound.sampled.AudioFormat;

/**
 * Records PCM to a RIFF WAV file. The first recording of a run starts the file afresh; a later one (after
 * a pause) appends, so the file holds all the sound of the run. The sizes in the header are written on close.
 */
final class WavWriter implements AutoCloseable {
    private static final int HEADER_SIZE = 44;
    private static final Set<Path> STARTED_THIS_RUN = ConcurrentHashMap.newKeySet();

    private final RandomAccessFile file;

    private WavWriter(RandomAccessFile file) {
        this.file = file;
    }

    static WavWriter open(Path path, AudioFormat format) throws IOException {
        RandomAccessFile file = new RandomAccessFile(path.toFile(), "rw");
        try {
            if (STARTED_THIS_RUN.add(path.toAbsolutePath().normalize()) || file.length() < HEADER_SIZE) {
                file.setLength(0);
                file.write(header(format));
            }
            file.seek(file.length());
            return new WavWriter(file);
        } catch (IOException e) {
            file.close();
            throw e;
        }
    }

    void append(byte[] buffer, int length) throws IOException {
        file.write(buffer, 0, length);
    }

    @Override
    public void close() throws IOException {
        try {
            long length = file.length();
            file.seek(4);
            file.write(littleEndian((int) (length - 8)));
            file.seek(40);
            file.write(littleEndian((int) (length - HEADER_SIZE)));
        } finally {
            file.close();
        }
    }

    /** A PCM header with both sizes zero, patched on close. */
    private static byte[] header(AudioFormat format) {
        int channels = format.getChannels();
        int bits = format.getSampleSizeInBits();
        int rate = (int) format.getSampleRate();
        int blockAlign = channels * bits / 8;
        ByteBuffer header = ByteBuffer.allocate(HEADER_SIZE).order(ByteOrder.LITTLE_ENDIAN);
        header.put("RIFF".getBytes(StandardCharsets.US_ASCII)).putInt(0);
        header.put("WAVE".getBytes(StandardCharsets.US_ASCII));
        header.put("fmt ".getBytes(StandardCharsets.US_ASCII)).putInt(16);
        header.putShort((short) 1).putShort((short) channels).putInt(rate).putInt(rate * blockAlign);
        header.putShort((short) blockAlign).putShort((short) bits);
        header.put("data".getBytes(StandardCharsets.US_ASCII)).putInt(0);
        return header.array();
    }

    private static byte[] littleEndian(int value) {
        return ByteBuffer.allocate(4).order(ByteOrder.LITTLE_ENDIAN).putInt(value).array();
    }
}
