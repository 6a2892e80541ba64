package com.kelto.lu4m.desktop;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import javax.imageio.ImageIO;

/** Saves what the surface shows as a PNG. */
final class ScreenshotWriter {
    private ScreenshotWriter() {
    }

    /** Reads the surface's colour buffer and writes it to file, top row first. */
    static void write(long surface, int width, int height, Path file) throws IOException {
        byte[] rgba = new byte[width * height * 4];
        if (!Surface.nativeReadPixels(surface, width, height, rgba)) {
            throw new IOException("the surface's pixels could not be read");
        }
        // The screen shows no alpha, so neither does the picture of it.
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        int[] row = new int[width];
        for (int y = 0; y < height; y++) {
            // GL gives the bottom row first.
            int source = (height - 1 - y) * width * 4;
            for (int x = 0; x < width; x++) {
                int i = source + x * 4;
                row[x] = (rgba[i] & 0xff) << 16 | (rgba[i + 1] & 0xff) << 8 | (rgba[i + 2] & 0xff);
            }
            image.setRGB(0, y, width, 1, row, 0, width);
        }
        Path parent = file.toAbsolutePath().getParent();
        if (parent != null) {
            Files.createDirectories(parent);
        }
        if (!ImageIO.write(image, "png", file.toFile())) {
            throw new IOException("no PNG writer is available");
        }
    }
}
