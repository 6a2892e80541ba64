/*
 * Lets libjpeg pull compressed data from an io::InputStream through callbacks. jpeg_pix_src
 * attaches a StreamSource to the decompressor; the library then takes bytes straight from its
 * buffer and calls fillInputBuffer or skipInputData when it needs more or wants to pass over some.
 * Both keep the manager's read position and count describing the unread part of that buffer.
 */
#include "img/jpeg_pix_src.h"

#include "io/InputStream.h"

#include <cstddef>
#include <type_traits>

#include <jerror.h>

namespace img
{

namespace
{

const int INPUT_BUFFER_SIZE = 4096;

// Lives in the decompressor's permanent pool, so it holds nothing with a destructor.
struct StreamSource
{
    jpeg_source_mgr manager;
    io::InputStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

static_assert(std::is_standard_layout<StreamSource>::value && offsetof(StreamSource, manager) == 0,
              "the library's source pointer must be the source's address");

StreamSource* sourceOf(j_decompress_ptr cinfo)
{
    return reinterpret_cast<StreamSource*>(cinfo->src);
}

// The bytes read, or -1 when the stream threw.
int readStream(StreamSource* source) noexcept
{
    try
    {
        return source->stream->read(source->buffer, INPUT_BUFFER_SIZE);
    }
    catch (...)
    {
        // fillInputBuffer raises the error once this handler has ended, because a longjmp out of a
        // catch block would skip the release of the caught exception.
        return -1;
    }
}

void initSource(j_decompress_ptr cinfo)
{
    sourceOf(cinfo)->startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    StreamSource* const source = sourceOf(cinfo);
    int count = readStream(source);
    if (count < 0)
    {
        ERREXIT(cinfo, JERR_FILE_READ);
    }
    if (count == 0)
    {
        if (source->startOfFile)
        {
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        }
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // Each further call at the end supplies the marker again, so a skip past the end still
        // terminates, two bytes a round.
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = static_cast<size_t>(count);
    source->startOfFile = FALSE;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
    {
        return;
    }
    jpeg_source_mgr* const manager = cinfo->src;
    // Skipping 5000 with 4096 unread leaves 904 to take from the refilled buffer. The fill's
    // result needs no check: it returns TRUE or leaves through the error exit.
    while (count > static_cast<long>(manager->bytes_in_buffer))
    {
        count -= static_cast<long>(manager->bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    manager->next_input_byte += count;
    manager->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

} // namespace

void jpeg_pix_src(jpeg_decompress_struct* cinfo, io::InputStream* stream)
{
    // A later call for the same decompressor reuses the pool memory and changes the stream. A
    // source of another kind must not be installed already, since the cast below would misread it.
    if (!cinfo->src)
    {
        StreamSource* const source = static_cast<StreamSource*>(cinfo->mem->alloc_small(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(StreamSource)));
        source->buffer = static_cast<JOCTET*>(cinfo->mem->alloc_small(reinterpret_cast<j_common_ptr>(cinfo),
                                                                      JPOOL_PERMANENT, INPUT_BUFFER_SIZE));
        cinfo->src = &source->manager;
    }
    StreamSource* const source = sourceOf(cinfo);
    source->manager.init_source = initSource;
    source->manager.fill_input_buffer = fillInputBuffer;
    source->manager.skip_input_data = skipInputData;
    source->manager.resync_to_restart = jpeg_resync_to_restart;
    source->manager.term_source = termSource;
    // A count of zero makes the library's first read call fillInputBuffer and discards what was
    // left of an earlier stream.
    source->manager.bytes_in_buffer = 0;
    source->manager.next_input_byte = nullptr;
    source->stream = stream;
}

} // namespace img
