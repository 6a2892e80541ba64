/*
 * Hands out scratch blocks by moving a top offset through one allocation, with a slot per block so
 * that returns may come in any order. The process-wide pool lives in GlobalStorage and is made on
 * first use.
 */
#include "lang/lang_Globals.h"

#include "lang/GlobalStorage.h"
#include "lang/throw_OutOfMemoryException.h"

#include <cstdlib>

namespace lang
{

namespace
{

unsigned poolsMade = 0;

} // namespace

lang_Globals::lang_Globals(int size)
    : m_base(static_cast<char*>(size > 0 ? std::malloc(size) : nullptr)), m_top(0), m_size(size), m_slots(),
      m_blockCount(0), m_number(++poolsMade)
{
    if (!m_base)
    {
        throw_OutOfMemoryException();
    }
}

lang_Globals::~lang_Globals()
{
    std::free(m_base);
}

void lang_Globals::init()
{
    init(DEFAULT_SIZE);
}

void lang_Globals::init(int size)
{
    // Clears the shared pointer first, so a failed allocation below leaves no pool rather than a
    // dangling one.
    cleanup();
    GlobalStorage::sm_instance.langGlobals = new lang_Globals(size);
}

void lang_Globals::cleanup()
{
    delete GlobalStorage::sm_instance.langGlobals;
    GlobalStorage::sm_instance.langGlobals = nullptr;
}

lang_Globals& lang_Globals::get()
{
    if (!GlobalStorage::sm_instance.langGlobals)
    {
        init();
    }
    return *GlobalStorage::sm_instance.langGlobals;
}

lang_Globals::Slot lang_Globals::take(int n)
{
    // Rounded in 64 bits, so that no request can overflow the arithmetic.
    const long long size = (n + 15LL) & ~15LL;
    if (n < 0 || size > m_size - m_top || m_blockCount == MAX_BLOCKS)
    {
        throw_OutOfMemoryException();
    }
    const Slot block = {m_base + m_top, static_cast<int>(size), m_blockCount, m_number};
    m_top += block.size;
    m_slots[m_blockCount++] = block;
    return block;
}

void lang_Globals::give(const Slot& block)
{
    if (block.pool != m_number || block.index < 0 || block.index >= m_blockCount ||
        m_slots[block.index].data != block.data)
    {
        return;
    }
    // A null pointer marks a returned block, and a second return no longer matches it. Returning
    // the lower of two blocks frees no bytes; returning the upper one then drops both.
    m_slots[block.index].data = nullptr;
    while (m_blockCount > 0 && !m_slots[m_blockCount - 1].data)
    {
        m_top -= m_slots[--m_blockCount].size;
    }
}

} // namespace lang
