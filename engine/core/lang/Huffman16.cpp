/*
 * Compresses arrays of 16-bit symbols with canonical Huffman codes and reads them back. A stream
 * is a head of code lengths and symbols, a 4-byte bit count and the code bits, lowest bit of each
 * byte first. Compressing counts the symbols, joins them into a tree, keeps only the code lengths
 * and reads its own head back through readTree, so both directions work from the same tree.
 * Decompressing has to call readTree first, since that fills the leaves, the node pool and the
 * lookup tables decoding uses. An object holds one tree at a time, which the next readTree or
 * compress replaces.
 */
#include "lang/Huffman16.h"

#include "io/DataCorruptedException.h"
#include "lang/Debug.h"
#include "lang/Format.h"
#include "lang/quicksort.h"

#include <atomic>
#include <cstring>

namespace lang
{

namespace
{

// The longest code a stream may carry: codes are held in an int.
const int MAX_CODE_LENGTH = 32;
// A level's symbol count is written in 2 bytes.
const int MAX_LEVEL_SYMBOLS = 65535;

// Diagnostic maxima over every stream read in the process.
std::atomic<int> s_maxLevelCounts(0);
std::atomic<int> s_maxAllocNodes(0);

// A shift by the full width or more gives 0 instead of being undefined.
unsigned shiftLeft(unsigned value, int n)
{
    return n >= 32 ? 0u : value << n;
}

unsigned shiftRight(unsigned value, int n)
{
    return n >= 32 ? 0u : value >> n;
}

int readU16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

void appendU16(Array<unsigned char>& out, int v)
{
    out.add(static_cast<unsigned char>(v & 0xff));
    out.add(static_cast<unsigned char>((v >> 8) & 0xff));
}

[[noreturn]] void throwCorrupted(const Format& message)
{
    throwError(io::DataCorruptedException(message));
}

// The bit count that follows a stream's head of used bytes, checked against the bytes after it.
long long readBitCount(const unsigned char* data, int size, int used)
{
    if (size - used < 4)
    {
        throwCorrupted(Format("Huffman stream of {0} bytes ends before its bit count", size));
    }
    const unsigned char* const p = data + used;
    // The top byte is widened before its shift, so a count of 2^31 or more stays positive.
    const long long bitCount = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<long long>(p[3]) << 24);
    // Only missing bytes are an error; bytes beyond the last code bit are ignored.
    if (bitCount > 8LL * (size - used - 4))
    {
        throwCorrupted(Format("Huffman stream of {0} bytes ends inside its {1} code bits", size, bitCount));
    }
    return bitCount;
}

void reportMaximum(std::atomic<int>& maximum, int value, const char* pattern)
{
    if (value > maximum.load(std::memory_order_relaxed))
    {
        maximum.store(value, std::memory_order_relaxed);
        Debug::printf(pattern, value);
    }
}

// One code walked bit by bit from the root from bit a on. Returns the bit after it with its symbol, or -1
// when the bits end inside it; a bit that leads to no node raises the corruption error.
long long walkCode(const Huffman16::HuffmanNode16* root, const unsigned char* data, long long bitCount,
                   long long a, unsigned short& symbol)
{
    const Huffman16::HuffmanNode16* node = root;
    for (; a < bitCount; ++a)
    {
        // Bits count from the lowest of each byte: bit 10 is bit 2 of byte 1.
        const int bit = (data[a >> 3] >> (a & 7)) & 1;
        node = node ? (bit ? node->right : node->left) : nullptr;
        if (!node)
        {
            throwCorrupted(Format("Huffman stream holds bits that are no code at bit {0}", a));
        }
        if (node->value != -1)
        {
            symbol = static_cast<unsigned short>(node->value);
            return a + 1;
        }
    }
    // Leftover bits that complete no code give no symbol, and the callers stop there without an
    // error.
    return -1;
}

// Decoding tables. An entry tells what the bits that index it make of a code: a whole code of a given
// length (from the code's start) and its symbol, another table for the bits after them, or nothing known
// (a missing branch, or a code too long for the tables), which the bit walk then settles.
const unsigned ENTRY_WALK = 0;
const unsigned ENTRY_CODE = 1;
const unsigned ENTRY_TABLE = 2;

// The first table holds at most 2^11 entries, which stay in the first-level cache, and the tables after
// it at most 2^8 each; a lookup reads at most 48 bits ahead, within the 57 that one load brings.
const int MAX_ROOT_BITS = 11;
const int MAX_SUBTABLE_BITS = 8;
const int MAX_LOOKUP_BITS = 48;
// Tables take at most 2^22 entries, and with a malformed tree no more than its leaves need.
const int MAX_TABLE_ENTRIES = 1 << 22;

// Bits 0-1 hold the kind, 2-9 the length and 16-31 the symbol: symbol 5 of length 3 packs to
// 0x5000d.
unsigned codeEntry(int symbol, int length)
{
    return ENTRY_CODE | static_cast<unsigned>(length) << 2 | static_cast<unsigned>(symbol) << 16;
}

// The offset has the 22 bits from bit 10 up, which is why the tables may not outgrow
// MAX_TABLE_ENTRIES. Offset 2048 with 3 index bits packs to 0x20000e.
unsigned tableEntry(int offset, int bits)
{
    return ENTRY_TABLE | static_cast<unsigned>(bits) << 2 | static_cast<unsigned>(offset) << 10;
}

unsigned entryKind(unsigned entry)
{
    return entry & 3;
}

int entryBits(unsigned entry)
{
    return static_cast<int>((entry >> 2) & 0xff);
}

int entryOffset(unsigned entry)
{
    return static_cast<int>(entry >> 10);
}

unsigned short entrySymbol(unsigned entry)
{
    return static_cast<unsigned short>(entry >> 16);
}

// Eight stream bytes from p on, the first in the lowest byte.
unsigned long long load64(const unsigned char* p)
{
    unsigned long long bits;
    // The copy allows p to have any alignment, as codes start at arbitrary bytes.
    std::memcpy(&bits, p, sizeof bits);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    bits = __builtin_bswap64(bits);
#endif
    return bits;
}

[[noreturn]] __attribute__((noinline)) void throwTooManySymbols(int outCount)
{
    throwCorrupted(Format("Huffman stream holds more than {0} symbols", outCount));
}

} // namespace

// Nodes

Huffman16::HuffmanNode16::HuffmanNode16(HuffmanNode16* first, HuffmanNode16* second)
    : left(first), right(second), count(first->count + second->count),
      height(1 + (first->height > second->height ? first->height : second->height)), merged(false)
{
    first->parent = this;
    second->parent = this;
    first->merged = true;
    second->merged = true;
    // Both subtrees now hang one step lower, so every node in them gets one level deeper.
    increaseLevel(first);
    increaseLevel(second);
}

// Coder

Huffman16::Huffman16() : m_root(nullptr), m_rootBits(0), m_decodeTableLimit(0) {}

Huffman16::~Huffman16()
{
    deleteTree();
}

// Frees the nodes buildTree made on the heap; nodes read from a stream belong to m_nodePool and
// are not deleted here. m_leaves is left alone, so readTree and buildTree clear it right after
// this call.
void Huffman16::deleteTree()
{
    for (int i = m_allocatedNodes.size() - 1; i >= 0; --i)
    {
        delete m_allocatedNodes[i];
    }
    m_allocatedNodes.clear();
    m_root = nullptr;
    m_decodeTable.clear();
    m_rootBits = 0;
}

// Decompression

void Huffman16::decompress(const unsigned char* data, int size, unsigned short* out, int outCount)
{
    const int used = readTree(data, size);
    const long long bitCount = readBitCount(data, size, used);
    // The code bits begin after the 4 bytes of the bit count. A stream with fewer than outCount
    // symbols leaves the rest of out as it was, while one with more raises the corruption error.
    decode(data + used + 4, bitCount, out, outCount, 0);
}

void Huffman16::decompress(const unsigned char* data, int size, Array<unsigned short>& out)
{
    out.clear();
    const int used = readTree(data, size);
    const long long bitCount = readBitCount(data, size, used);
    decode(data + used + 4, bitCount, out, 0);
}

// Returns the size of the head: one byte with the number of entries, 3 bytes per entry (code
// length, 16-bit symbol count), then 2 bytes per symbol in order of length. With one symbol of
// length 1 and two of length 2 that is 1 + 6 + 6 = 13 bytes. The codes themselves are not stored;
// assignCodes derives them from the lengths.
int Huffman16::readTree(const unsigned char* data, int size)
{
    deleteTree();
    m_leaves.clear();
    m_levelCounts.clear();
    m_byValue.clear();
    m_nodePool.clear();

    if (size < 1)
    {
        throwCorrupted(Format("Huffman stream of {0} bytes has no code table", size));
    }
    const int entries = data[0];
    if (size < 1 + 3 * entries)
    {
        throwCorrupted(Format("Huffman stream of {0} bytes ends inside its code table", size));
    }
    long long total = 0;
    for (int i = 0; i < entries; ++i)
    {
        const unsigned char* const entry = data + 1 + 3 * i;
        const int level = entry[0];
        if (m_levelCounts.size() <= level)
        {
            // Lengths without an entry of their own keep a count of 0.
            m_levelCounts.resize(level + 1, 0);
        }
        m_levelCounts[level] = readU16(entry + 1);
        total += m_levelCounts[level];
    }
    const long long used = 1 + 3LL * entries + 2 * total;
    if (used > size)
    {
        throwCorrupted(Format("Huffman stream of {0} bytes ends inside its symbol list", size));
    }
    reportMaximum(s_maxLevelCounts, m_levelCounts.size(), "maxlevelcounts = %d\n");

    // A complete code of T leaves has 2T - 1 nodes; the pool has room to spare.
    int poolSize = 1;
    while (poolSize < total)
    {
        poolSize *= 2;
    }
    poolSize *= 2;
    // The pool gets its full size before the first node is taken, because leaves and tree links
    // point into it and a later resize could move the nodes. Three symbols give 8 nodes, where a
    // complete code needs 5.
    m_nodePool.resize(poolSize);
    reportMaximum(s_maxAllocNodes, poolSize, "maxallocnodes = %d\n");

    int next = 0;
    const unsigned char* symbol = data + 1 + 3 * entries;
    for (int level = 0; level < m_levelCounts.size(); ++level)
    {
        for (int i = 0; i < m_levelCounts[level]; ++i, symbol += 2)
        {
            HuffmanNode16* const leaf = takePoolNode(&next);
            leaf->value = readU16(symbol);
            leaf->level = level;
            m_leaves.add(leaf);
        }
    }
    // This has to come before the linking below, which follows each leaf's code and relies on
    // shorter codes coming first.
    assignCodes(m_leaves);

    HuffmanNode16* const root = takePoolNode(&next);
    root->level = -1;
    for (HuffmanNode16* const leaf : m_leaves)
    {
        if (leaf->level == 0)
        {
            // A lone symbol of length 0 is read as length 1, code 0.
            root->left = leaf;
            // Data with one distinct symbol gives a tree whose root is the leaf, hence length 0.
            // Spending one bit per symbol lets the bit count tell how many there are: five copies
            // become five 0 bits.
            leaf->level = 1;
            break;
        }
        HuffmanNode16* node = root;
        for (int k = 0; k < leaf->level; ++k)
        {
            // Bit 0 of the stored code is the first step from the root. The reference lets the
            // assignment below link the node into its parent.
            HuffmanNode16*& child = (shiftRight(leaf->code, k) & 1) ? node->right : node->left;
            const bool last = k == leaf->level - 1;
            // A code may neither end on a taken place nor pass through a leaf. Three symbols of
            // length 1 fail here: the third gets code 2, which cut to one bit is 0 again, the
            // place of the first.
            if (child && (last || child->value != -1))
            {
                throwCorrupted(Format("Huffman stream has overlapping codes of length {0}", leaf->level));
            }
            if (!child)
            {
                child = last ? leaf : takePoolNode(&next);
                if (!last)
                {
                    child->level = -1;
                }
            }
            node = child;
        }
    }
    // Sets the parents, levels and heights of the linked nodes; buildDecodeTable sizes its tables
    // by the heights, so it has to follow.
    updateDepth(root, 0);
    m_root = root;
    buildDecodeTable();
    return static_cast<int>(used);
}

// Decoding tables

void Huffman16::buildDecodeTable()
{
    m_decodeTable.clear();
    m_rootBits = 0;
    // Height counts nodes, so the longest code is one bit shorter. An empty tree gives 0 and stays
    // without tables.
    const int depth = m_root->height - 1;
    if (depth < 1)
    {
        return;
    }
    m_rootBits = depth < MAX_ROOT_BITS ? depth : MAX_ROOT_BITS;
    // The room grows with the number of leaves, so a small head cannot demand huge tables: three
    // leaves with a 2-bit first table allow 4 + 48 + 4096 = 4148 entries.
    const long long limit = (1LL << m_rootBits) + 16LL * m_leaves.size() + 4096;
    m_decodeTableLimit = limit < MAX_TABLE_ENTRIES ? static_cast<int>(limit) : MAX_TABLE_ENTRIES;
    m_decodeTable.resize(1 << m_rootBits, ENTRY_WALK);
    fillDecodeTable(m_root, 0, 0, 0, m_rootBits, 0);
}

// Fills the entries of the table at offset, of the given bits, that begin with the depth bits of prefix
// (the path from the table's node to node); the table's first bit is bit shift of the code.
void Huffman16::fillDecodeTable(const HuffmanNode16* node, int depth, unsigned prefix, int offset, int bits,
                                int shift)
{
    unsigned entry = ENTRY_WALK;
    if (node && node->value != -1)
    {
        // The length counts from the start of the code, including the bits used up by earlier
        // tables, so the decoder can advance by it directly.
        entry = codeEntry(node->value, shift + depth);
    }
    else if (node && depth == bits)
    {
        // This call may resize m_decodeTable, so the table is addressed by offset here and not
        // through a pointer kept across the call.
        entry = subtableEntry(node, shift + bits);
    }
    else if (node)
    {
        fillDecodeTable(node->left, depth + 1, prefix, offset, bits, shift);
        fillDecodeTable(node->right, depth + 1, prefix | 1u << depth, offset, bits, shift);
        return;
    }
    // The free bits above the prefix take every value. With codes 0, 10 and 11 in a 2-bit table,
    // code 0 fills indexes 0 and 2, code 10 index 1 and code 11 index 3, the first stream bit
    // being the lowest index bit. A missing branch fills its share with walk entries.
    for (unsigned index = prefix; index < 1u << bits; index += 1u << depth)
    {
        m_decodeTable[offset + static_cast<int>(index)] = entry;
    }
}

// The table that continues from an inner node whose path has shift bits, as deep as its subtree reaches;
// a walk entry when it would read too far ahead or outgrow the tables' limit.
unsigned Huffman16::subtableEntry(const HuffmanNode16* node, int shift)
{
    const int below = node->height - 1;
    const int bits = below < MAX_SUBTABLE_BITS ? below : MAX_SUBTABLE_BITS;
    // Each new table is appended behind the existing ones.
    const int offset = m_decodeTable.size();
    if (bits < 1 || shift + bits > MAX_LOOKUP_BITS || offset + (1 << bits) > m_decodeTableLimit)
    {
        return ENTRY_WALK;
    }
    m_decodeTable.resize(offset + (1 << bits), ENTRY_WALK);
    fillDecodeTable(node, 0, 0, offset, bits, shift);
    return tableEntry(offset, bits);
}

Huffman16::HuffmanNode16* Huffman16::takePoolNode(int* next)
{
    // A code with gaps can need more inner nodes than a complete one. A single symbol of length 3
    // gets a pool of 2, used up by its leaf and the root, so its first inner node raises the
    // error.
    if (*next >= m_nodePool.size())
    {
        throwCorrupted(Format("Huffman stream has a code table of more than {0} nodes", m_nodePool.size()));
    }
    return &m_nodePool[(*next)++];
}

// While at least 64 bits are left, a code is looked up from one load of the next bits; the last codes and
// every code that the tables leave open are walked bit by bit, as is the whole stream without tables.
template <class Emit>
void Huffman16::decodeBits(const unsigned char* data, long long bitCount, long long firstBit, Emit emit) const
{
    long long a = firstBit;
    unsigned short symbol = 0;
    if (m_rootBits > 0)
    {
        const unsigned* const table = m_decodeTable.data();
        const unsigned long long rootMask = (1ull << m_rootBits) - 1;
        // With 64 bits left, the 8 bytes loaded from a's byte on all lie inside the code bits.
        while (a + 64 <= bitCount)
        {
            // Dropping up to 7 bits already consumed leaves at least 57 valid ones, more than the
            // longest lookup takes.
            const unsigned long long bits = load64(data + (a >> 3)) >> (a & 7);
            unsigned entry = table[bits & rootMask];
            int shift = m_rootBits;
            while (entryKind(entry) == ENTRY_TABLE)
            {
                const int subtableBits = entryBits(entry);
                entry = table[entryOffset(entry) +
                              static_cast<int>((bits >> shift) & ((1u << subtableBits) - 1))];
                // shift counts the bits spent on the tables passed so far, so the next index
                // starts right above them.
                shift += subtableBits;
            }
            if (entryKind(entry) == ENTRY_CODE)
            {
                emit(entrySymbol(entry));
                a += entryBits(entry);
                continue;
            }
            // The walk starts again at the first bit of the code, whatever the tables had already
            // looked at.
            a = walkCode(m_root, data, bitCount, a, symbol);
            if (a < 0)
            {
                return;
            }
            emit(symbol);
        }
    }
    while (a < bitCount)
    {
        a = walkCode(m_root, data, bitCount, a, symbol);
        if (a < 0)
        {
            return;
        }
        emit(symbol);
    }
}

void Huffman16::decode(const unsigned char* data, long long bitCount, unsigned short* out, int outCount,
                       long long firstBit)
{
    int emitted = 0;
    decodeBits(data, bitCount, firstBit,
               [&](unsigned short symbol)
               {
                   // Checked before the write, so nothing lands beyond outCount symbols.
                   if (emitted >= outCount)
                   {
                       throwTooManySymbols(outCount);
                   }
                   out[emitted++] = symbol;
               });
}

void Huffman16::decode(const unsigned char* data, long long bitCount, Array<unsigned short>& out,
                       long long firstBit)
{
    decodeBits(data, bitCount, firstBit, [&](unsigned short symbol) { out.add(symbol); });
}

// Compression

bool Huffman16::compress(const unsigned short* data, int count, Array<unsigned char>& out)
{
    // On failure out is left empty and the result is false. No input at all is valid and gives
    // five zero bytes: an empty head and a bit count of 0.
    out.clear();
    if (!buildTree(data, count))
    {
        return false;
    }
    writeTree(out);
    // The table must be made after buildTree, whose final readTree replaces the leaves and clears
    // m_byValue.
    getLinearTableByValue(m_leaves, m_byValue);
    long long bitCount = 0;
    for (int i = 0; i < count; ++i)
    {
        const HuffmanNode16* const leaf = m_byValue[data[i]];
        if (!leaf)
        {
            out.clear();
            return false;
        }
        bitCount += leaf->level;
    }
    // The stream has 4 bytes for the bit count.
    if (bitCount > 0xffffffffLL)
    {
        out.clear();
        return false;
    }
    appendU16(out, static_cast<int>(bitCount & 0xffff));
    appendU16(out, static_cast<int>((bitCount >> 16) & 0xffff));
    if (!encode(data, count, out))
    {
        out.clear();
        return false;
    }
    return true;
}

// Appends to out without clearing it, since the head and the bit count already stand there.
// Returns false on a symbol that has no code, leaving the bytes added before it for the caller to
// discard.
bool Huffman16::encode(const unsigned short* data, int count, Array<unsigned char>& out)
{
    if (m_byValue.size() == 0)
    {
        getLinearTableByValue(m_leaves, m_byValue);
    }
    unsigned pending = 0;
    int pendingBits = 0;
    for (int i = 0; i < count; ++i)
    {
        const HuffmanNode16* const leaf = m_byValue[data[i]];
        if (!leaf)
        {
            return false;
        }
        for (int j = 0; j < leaf->level; ++j)
        {
            // The first bit of a code goes to the lowest free bit, the order walkCode reads. Codes
            // 0, 10 and 11 in a row give the bits 0 1 0 1 1, which make the byte 0x1a.
            pending |= (shiftRight(leaf->code, j) & 1) << pendingBits;
            if (++pendingBits == 8)
            {
                out.add(static_cast<unsigned char>(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    if (pendingBits > 0)
    {
        // The unused high bits of the last byte are 0, and the bit count keeps the reader from
        // taking them for codes.
        out.add(static_cast<unsigned char>(pending));
    }
    return true;
}

void Huffman16::writeTree(Array<unsigned char>& out)
{
    // Clearing out means the head has to be written before anything else.
    out.clear();
    const int levels = getLevelCounts(m_leaves, m_levelCounts);
    out.add(static_cast<unsigned char>(levels));
    for (int level = 0; level < m_levelCounts.size(); ++level)
    {
        if (m_levelCounts[level] > 0)
        {
            out.add(static_cast<unsigned char>(level));
            appendU16(out, m_levelCounts[level]);
        }
    }
    // Symbols are written without their lengths, so the leaves must already be sorted by length as
    // assignCodes leaves them; the reader hands out lengths by position.
    for (const HuffmanNode16* const leaf : m_leaves)
    {
        appendU16(out, leaf->value);
    }
}

bool Huffman16::buildTree(const unsigned short* data, int count)
{
    deleteTree();
    m_leaves.clear();
    // For now m_leaves is a table indexed by symbol, with null for a symbol that does not occur.
    // Joining overwrites its slots, so the leaves are collected anew from the finished tree below.
    m_leaves.resize(SYMBOL_COUNT, nullptr);
    for (int i = 0; i < count; ++i)
    {
        HuffmanNode16*& slot = m_leaves[data[i]];
        if (slot)
        {
            ++slot->count;
        }
        else
        {
            slot = new HuffmanNode16();
            slot->value = data[i];
            slot->count = 1;
            slot->merged = false;
            m_allocatedNodes.add(slot);
        }
    }
    m_root = buildTree(m_leaves.data(), SYMBOL_COUNT);
    updateDepth(m_root, 0);
    assignNonCanonicalCodes(m_root);
    getLeafNodes(m_root, m_leaves);
    // Replaces the codes just taken from the tree shape; only the lengths carry over. It also
    // fills m_levelCounts, which fitsStream checks next.
    assignCodes(m_leaves);
    if (!fitsStream())
    {
        return false;
    }
    // Reading the written head back gives the very tree a reader of the stream builds.
    Array<unsigned char> head;
    writeTree(head);
    // This frees the heap tree and puts pool nodes in its place, so no pointer to an earlier node
    // may be kept past it.
    readTree(head.data(), head.size());
    return true;
}

bool Huffman16::fitsStream() const
{
    for (int level = 0; level < m_levelCounts.size(); ++level)
    {
        // All 65536 symbols used equally often would each get length 16, one symbol more than the
        // count field holds, so such data is refused.
        if (m_levelCounts[level] > 0 && (level > MAX_CODE_LENGTH || m_levelCounts[level] > MAX_LEVEL_SYMBOLS))
        {
            return false;
        }
    }
    return true;
}

// Joins the two rarest nodes until one is left. With counts A 2, B 1, C 1, B and C are joined into
// a node of count 2, which is then joined with A, giving lengths 1, 2 and 2. Without any symbol
// the result is null.
Huffman16::HuffmanNode16* Huffman16::buildTree(HuffmanNode16** slots, int slotCount)
{
    for (;;)
    {
        const int first = findMinCountNode(slots, slotCount);
        if (first < 0)
        {
            return nullptr;
        }
        // Marked before the second search, or the same node would be found again.
        slots[first]->merged = true;
        const int second = findMinCountNode(slots, slotCount);
        if (second < 0)
        {
            return slots[first];
        }
        slots[second]->merged = true;
        HuffmanNode16* const joined = new HuffmanNode16(slots[first], slots[second]);
        m_allocatedNodes.add(joined);
        // The joined node takes the first slot. The second slot keeps its old node, which the
        // search skips because it is marked as merged.
        slots[first] = joined;
    }
}

int Huffman16::findMinCountNode(HuffmanNode16* const* slots, int count)
{
    int best = -1;
    for (int i = 0; i < count; ++i)
    {
        const HuffmanNode16* const node = slots[i];
        // The strict comparison gives a tie to the lowest slot, so equal input yields the same
        // tree each time.
        if (node && !node->merged && (best < 0 || node->count < slots[best]->count))
        {
            best = i;
        }
    }
    return best;
}

void Huffman16::assignCodes(Array<HuffmanNode16*>& leaves)
{
    for (HuffmanNode16* const leaf : leaves)
    {
        // Ranks leaves by length first and by value within a length. Writer and reader both depend
        // on this order to derive the same codes.
        leaf->sortKey = leaf->value + leaf->level * SYMBOL_COUNT;
    }
    quicksort(leaves.begin(), leaves.end(), HuffmanNodeSorter16());
    getLevelCounts(leaves, m_levelCounts);
    unsigned code = 0;
    for (int i = 0; i < leaves.size(); ++i)
    {
        if (i > 0)
        {
            // The next code is the previous one plus 1, extended with zeros when the length grows:
            // lengths 1, 2, 2 give 0, then (0 + 1) << 1 = 10, then 11 in binary.
            code = shiftLeft(code + 1, leaves[i]->level - leaves[i - 1]->level);
        }
        // Stored reversed so that bit 0 is the first bit in the stream: 10 becomes 01.
        leaves[i]->code = reverseBits(static_cast<int>(code), leaves[i]->level);
    }
}

void Huffman16::assignNonCanonicalCodes(HuffmanNode16* root)
{
    if (!root)
    {
        return;
    }
    if (root->value != -1)
    {
        root->code = getHuffmanCode(root);
    }
    assignNonCanonicalCodes(root->left);
    assignNonCanonicalCodes(root->right);
}

// Climbs to the root, so the leaf's own branch lands in bit 0 and the path has to be reversed at
// the end. A left child under the root's right child collects 10 in binary and returns 01.
int Huffman16::getHuffmanCode(const HuffmanNode16* leaf)
{
    unsigned path = 0;
    int length = 0;
    for (const HuffmanNode16* node = leaf; node->parent; node = node->parent, ++length)
    {
        if (node->parent->right == node)
        {
            path |= shiftLeft(1u, length);
        }
    }
    return reverseBits(static_cast<int>(path), length);
}

int Huffman16::reverseBits(int value, int n)
{
    unsigned result = 0;
    for (int i = 0; i < n; ++i)
    {
        // Bit i moves to n - 1 - i: 110 over 3 bits becomes 011.
        result |= shiftLeft(shiftRight(static_cast<unsigned>(value), i) & 1, n - 1 - i);
    }
    return static_cast<int>(result);
}

// Tree walks

int Huffman16::getLevelCounts(const Array<HuffmanNode16*>& leaves, Array<int>& counts)
{
    int deepest = -1;
    for (const HuffmanNode16* const leaf : leaves)
    {
        deepest = leaf->level > deepest ? leaf->level : deepest;
    }
    counts.clear();
    counts.resize(deepest + 1, 0);
    int levels = 0;
    for (const HuffmanNode16* const leaf : leaves)
    {
        // Only the first leaf of a length finds a count of 0, so the sum is the number of
        // different lengths. Lengths 1, 2, 2 give the counts 0, 1, 2 and return 2; the leaves may
        // come in any order.
        levels += counts[leaf->level]++ == 0;
    }
    return levels;
}

void Huffman16::getLeafNodes(HuffmanNode16* root, Array<HuffmanNode16*>& out)
{
    out.clear();
    getLeafNodesR(root, out);
}

void Huffman16::getLeafNodesR(HuffmanNode16* node, Array<HuffmanNode16*>& out)
{
    if (!node)
    {
        return;
    }
    if (node->value != -1)
    {
        out.add(node);
    }
    getLeafNodesR(node->left, out);
    getLeafNodesR(node->right, out);
}

void Huffman16::getLinearTableByValue(const Array<HuffmanNode16*>& leaves, Array<HuffmanNode16*>& table)
{
    table.clear();
    table.resize(SYMBOL_COUNT, nullptr);
    for (HuffmanNode16* const leaf : leaves)
    {
        table[leaf->value & 0xffff] = leaf;
    }
}

void Huffman16::getLinearTableByCode(const Array<HuffmanNode16*>& leaves, Array<HuffmanNode16*>& table)
{
    table.clear();
    table.resize(SYMBOL_COUNT, nullptr);
    for (HuffmanNode16* const leaf : leaves)
    {
        // Longer codes whose value does not fit the table are left out, as are those with bit 31
        // set, which read as negative.
        if (leaf->code >= 0 && leaf->code < SYMBOL_COUNT)
        {
            table[leaf->code] = leaf;
        }
    }
}

void Huffman16::increaseLevel(HuffmanNode16* node)
{
    if (node)
    {
        ++node->level;
        increaseLevel(node->left);
        increaseLevel(node->right);
    }
}

// Counts nodes and not steps: 0 for no node, 1 for a lone leaf.
int Huffman16::getDepth(const HuffmanNode16* node)
{
    if (!node)
    {
        return 0;
    }
    const int left = getDepth(node->left);
    const int right = getDepth(node->right);
    return 1 + (left > right ? left : right);
}

void Huffman16::updateDepth(HuffmanNode16* node, int depth)
{
    if (!node)
    {
        return;
    }
    node->level = depth;
    int height = 0;
    for (HuffmanNode16* const child : {node->left, node->right})
    {
        if (child)
        {
            // Nodes linked by readTree get their parent only here.
            child->parent = node;
            updateDepth(child, depth + 1);
            height = child->height > height ? child->height : height;
        }
    }
    // Taken after the children, whose heights it needs. A leaf has height 1, and a tree with codes
    // of up to 2 bits has 3 at its root.
    node->height = height + 1;
}

int Huffman16::getUniqueLeafLevelCount(const Array<HuffmanNode16*>& leaves)
{
    int levels = 0;
    for (int i = 0; i < leaves.size(); ++i)
    {
        // Compares neighbours only, so the leaves must be sorted by length to be counted rightly.
        levels += i == 0 || leaves[i]->level != leaves[i - 1]->level;
    }
    return levels;
}

bool Huffman16::checkTree(const HuffmanNode16* node)
{
    if (!node)
    {
        return true;
    }
    for (const HuffmanNode16* const child : {node->left, node->right})
    {
        // Tests just the links from child to parent; the parent of the node first passed in is not
        // looked at.
        if (child && child->parent != node)
        {
            return false;
        }
    }
    return checkTree(node->left) && checkTree(node->right);
}

// Diagnostics

void Huffman16::getBitString(int code, int n, char* text)
{
    // Writes the highest bit first, so a stored code appears with its last stream bit in front: 10
    // in the stream, stored as 01, prints as 01. The text needs room for n + 1 characters.
    for (int i = 0; i < n; ++i)
    {
        text[i] = (shiftRight(static_cast<unsigned>(code), n - 1 - i) & 1) ? '1' : '0';
    }
    text[n > 0 ? n : 0] = '\0';
}

void Huffman16::printCodes(const Array<HuffmanNode16*>& leaves)
{
    // A stream's levels fit one byte.
    char bits[256 + 1];
    for (const HuffmanNode16* const leaf : leaves)
    {
        // Null entries are skipped, so a table indexed by symbol can be printed too.
        if (leaf)
        {
            getBitString(leaf->code, leaf->level < 256 ? leaf->level : 256, bits);
            Debug::printf("value=0x%4x | count=%d | level=%d | code=%8s\n", leaf->value, leaf->count,
                          leaf->level, bits);
        }
    }
}

void Huffman16::printTree(const HuffmanNode16* node)
{
    if (!node)
    {
        return;
    }
    // Inner nodes have no code and print an empty one.
    char bits[256 + 1] = "";
    if (node->value != -1)
    {
        getBitString(node->code, node->level < 256 ? node->level : 256, bits);
    }
    Debug::printf("%*s0x%x, count %d (code=%s)\n", 4 * node->level, "", node->value, node->count, bits);
    printTree(node->left);
    printTree(node->right);
}

} // namespace lang
