#include "lang/ByteTempBuffer.h"

#include "lang/GlobalStorage.h"

namespace lang
{

ByteTempBuffer::ByteTempBuffer() : m_block{nullptr, 0, -1, 0} {}

ByteTempBuffer::ByteTempBuffer(int n) : m_block(lang_Globals::get().take(n)) {}

ByteTempBuffer::~ByteTempBuffer()
{
    // After the pool's cleanup there is nothing to return the block to.
    lang_Globals* const pool = GlobalStorage::sm_instance.langGlobals;
    if (m_block.data && pool)
    {
        pool->give(m_block);
    }
}

} // namespace lang
