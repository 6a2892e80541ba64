#pragma once

namespace lang
{

// The scratch pool: one block of memory handed out in stack order to lang::ByteTempBuffer objects,
// without an allocator call per block. It has no lock and serves one thread at a time.
class lang_Globals
{
public:
    static constexpr int DEFAULT_SIZE = 65536;
    static constexpr int MAX_BLOCKS = 32;

    // One live block, in allocation order; a returned block keeps its size until it is dropped.
    // The pool number tells the blocks of a pool from those of an earlier one at the same address.
    struct Slot
    {
        char* data;
        int size;
        int index;
        unsigned pool;
    };

    // Throws lang::OutOfMemoryException when the memory cannot be had.
    explicit lang_Globals(int size);
    lang_Globals(const lang_Globals&) = delete;
    lang_Globals& operator=(const lang_Globals&) = delete;
    ~lang_Globals();

    // Replaces the process-wide pool by a new one of the given size.
    static void init();
    static void init(int size);
    // Destroys the process-wide pool; blocks still live become invalid.
    static void cleanup();
    // The process-wide pool, made by init() when there is none.
    static lang_Globals& get();

    // A block of n bytes rounded up to a multiple of 16; throws lang::OutOfMemoryException when it does
    // not fit into what is left or every slot is taken.
    Slot take(int n);
    // Returns a block; its bytes go back to the pool once every block above it has been returned.
    // A block the pool does not know (one that outlived an earlier pool) is ignored.
    void give(const Slot& block);

    int size() const { return m_size; }
    int top() const { return m_top; }
    int blockCount() const { return m_blockCount; }

private:
    char* m_base;
    int m_top;
    int m_size;
    Slot m_slots[MAX_BLOCKS];
    int m_blockCount;
    unsigned m_number;
};

} // namespace lang
