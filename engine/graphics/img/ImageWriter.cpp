/*
 * Compresses 4-byte pixels to a JPEG and sends it to an output stream or a file. The path overload
 * opens the file and passes it to the stream overload, which repacks the pixels as RGB and runs
 * libjpeg through compress. The library fills a buffer and calls back into the three destination
 * functions, which pass the bytes to the stream. An exception from the stream is held in an
 * exception_ptr while libjpeg unwinds by a long jump, and is rethrown once the compressor is
 * destroyed.
 */
#include "img/ImageWriter.h"

#include "img/JpegErrorManager.h"
#include "io/FileOutputStream.h"
#include "io/IOException.h"
#include "io/OutputStream.h"
#include "lang/Format.h"
#include "lang/OutOfMemoryException.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>

#include <jerror.h>

namespace img
{

namespace
{

const int OUTPUT_BUFFER_SIZE = 16384;

// Lives in the compressor's permanent pool, so it holds nothing with a destructor; the stream's exception
// is kept by the caller of the compressor.
struct StreamDestination
{
    // Must stay the first member: the library knows only this part, and destinationOf casts its
    // address back to the whole struct.
    jpeg_destination_mgr manager;
    io::OutputStream* stream;
    JOCTET* buffer;
    std::exception_ptr* failure;
};

static_assert(std::is_standard_layout<StreamDestination>::value && offsetof(StreamDestination, manager) == 0,
              "the library's destination pointer must be the destination's address");

StreamDestination* destinationOf(j_compress_ptr cinfo)
{
    return reinterpret_cast<StreamDestination*>(cinfo->dest);
}

// Hands bytes to the stream; false, with the stream's exception kept, when it threw.
bool writeStream(StreamDestination* destination, int count) noexcept
{
    try
    {
        destination->stream->write(destination->buffer, count);
        return true;
    }
    catch (...)
    {
        *destination->failure = std::current_exception();
        return false;
    }
}

void installDestination(j_compress_ptr cinfo, io::OutputStream* stream, std::exception_ptr* failure)
{
    // The permanent pool lives until the compressor is destroyed, so one allocation serves it
    // however many images it writes.
    if (!cinfo->dest)
    {
        cinfo->dest = static_cast<jpeg_destination_mgr*>(cinfo->mem->alloc_small(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(StreamDestination)));
    }
    StreamDestination* const destination = destinationOf(cinfo);
    destination->manager.init_destination = init_destination;
    destination->manager.empty_output_buffer = empty_output_buffer;
    destination->manager.term_destination = term_destination;
    destination->stream = stream;
    // The buffer comes from the image pool, so it is allocated later, in init_destination, which
    // jpeg_start_compress calls.
    destination->buffer = nullptr;
    destination->failure = failure;
}

// The library's calls, with the jump target set first and nothing with a destructor held.
bool compress(jpeg_compress_struct& compressor, JpegErrorManager& error, io::OutputStream* stream,
              std::exception_ptr* failure, const unsigned char* rgb, int width, int height, int quality)
{
    compressor.err = error.install();
    // A library error lands here a second time with a nonzero value. Nothing is released at this
    // point, because the caller destroys the compressor on both outcomes.
    if (setjmp(error.jump))
    {
        return false;
    }
    jpeg_CreateCompress(&compressor, JPEG_LIB_VERSION, sizeof(compressor));
    installDestination(&compressor, stream, failure);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // Derives its settings from in_color_space, so that must be set before this call; the quality
    // comes after, or the defaults would overwrite it.
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    while (compressor.next_scanline < compressor.image_height)
    {
        // The library advances next_scanline itself, which both ends the loop and selects the row:
        // with a width of 10, row 2 starts at byte 60.
        JSAMPROW row[1] = {const_cast<JSAMPROW>(rgb + compressor.next_scanline * rowBytes)};
        jpeg_write_scanlines(&compressor, row, 1);
    }
    jpeg_finish_compress(&compressor);
    return true;
}

} // namespace

void init_destination(jpeg_compress_struct* cinfo)
{
    StreamDestination* const destination = destinationOf(cinfo);
    destination->buffer = static_cast<JOCTET*>(
        cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE, OUTPUT_BUFFER_SIZE));
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = OUTPUT_BUFFER_SIZE;
}

boolean empty_output_buffer(jpeg_compress_struct* cinfo)
{
    StreamDestination* const destination = destinationOf(cinfo);
    // Writes the whole buffer without looking at free_in_buffer, which the library does not keep
    // up to date when it makes this call.
    if (!writeStream(destination, OUTPUT_BUFFER_SIZE))
    {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = OUTPUT_BUFFER_SIZE;
    return TRUE;
}

void term_destination(jpeg_compress_struct* cinfo)
{
    StreamDestination* const destination = destinationOf(cinfo);
    // Only the used part is left to write: with 16000 bytes free, 384 go out.
    const int count = OUTPUT_BUFFER_SIZE - static_cast<int>(destination->manager.free_in_buffer);
    if (count > 0 && !writeStream(destination, count))
    {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
}

void ImageWriter::writeJPG(io::OutputStream* out, const void* pixels, int width, int height,
                           gr::SurfaceFormat, int quality)
{
    // The library's own limit, checked here so that no buffer is sized for a picture it would refuse.
    const int MAX_SIDE = JPEG_MAX_DIMENSION;
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
    {
        lang::throwError(io::IOException(
            lang::Format("Cannot write a JPEG of {0} x {1} pixels to {2}", width, height, out->toString())));
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::unique_ptr<unsigned char[]> rgb(
        new (std::nothrow) unsigned char[std::max<size_t>(3 * count, 32)]());
    if (!rgb)
    {
        lang::throw_OutOfMemoryException();
    }
    const unsigned char* const source = static_cast<const unsigned char*>(pixels);
    for (size_t i = 0; i < count; ++i)
    {
        // Source pixels are packed without row padding, in blue, green, red order with a fourth
        // byte that is dropped: 10, 20, 30, 255 becomes 30, 20, 10.
        rgb[3 * i] = source[4 * i + 2];
        rgb[3 * i + 1] = source[4 * i + 1];
        rgb[3 * i + 2] = source[4 * i];
    }

    const std::unique_ptr<jpeg_compress_struct> compressor(new jpeg_compress_struct());
    const std::unique_ptr<JpegErrorManager> error(new JpegErrorManager());
    std::exception_ptr failure;
    const bool written = compress(*compressor, *error, out, &failure, rgb.get(), width, height, quality);
    jpeg_destroy_compress(compressor.get());
    // Tested before written, since a stream failure also makes compress return false; the caller
    // then gets the stream's own exception instead of the general message.
    if (failure)
    {
        std::rethrow_exception(failure);
    }
    if (!written)
    {
        lang::throwError(
            io::IOException(lang::Format("JPEG {0} writing failed: {1}", out->toString(), error->message())));
    }
}

void ImageWriter::writeJPG(const lang::String& path, const void* pixels, int width, int height,
                           gr::SurfaceFormat format, int quality)
{
    io::FileOutputStream file(path);
    writeJPG(&file, pixels, width, height, format, quality);
    // A failed close counts as a failed write, so returning normally means the file was closed
    // successfully too.
    if (!file.close())
    {
        lang::throwError(io::IOException(lang::Format("Failed to close {0}", path)));
    }
}

} // namespace img
