#include "play/render/SpritePage.h"

#include "io/FileInputStream.h"
#include "lang/Format.h"

namespace zq
{

SpritePage::SpritePage() : frames(), texture() {}

int SpritePage::Load(const lang::String& name, SequentialAllocator&)
{
    const io::FileInputStream sheet(lang::Format("{0}.pvr", name).format());
    return 1;
}

void SpritePage::Unload()
{
    texture.Unload();
    frames.count = 0;
}

} // namespace zq
