// The PVR reader of image files: a file is refused with an exception or reads to its last surface.
#include "support/FuzzTarget.h"
#include "support/ImageDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::decodeImage(data, size, io::FILEFORMAT_PVR);
    return 0;
}
