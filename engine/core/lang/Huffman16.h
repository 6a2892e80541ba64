#pragma once

#include "lang/Array.h"

namespace lang
{

// Canonical Huffman coder for 16-bit symbols, the compression of NTX texture bodies. A stream carries
// its own code table, so it decodes without shared state:
//   N (1 byte), N entries of level (1 byte) and symbol count (2 bytes), the symbols by level and value
//   (2 bytes each), the number of code bits (4 bytes), the code bits least significant bit first;
//   all little-endian. A malformed or truncated stream raises io::DataCorruptedException.
// One coder serves one thread at a time.
class Huffman16
{
public:
    // One node of a code tree; a default node is a detached inner node that takes part in no merge.
    class HuffmanNode16
    {
    public:
        HuffmanNode16* left = nullptr;   // reached by a 0 bit
        HuffmanNode16* right = nullptr;  // reached by a 1 bit
        HuffmanNode16* parent = nullptr; // null at the root
        int value = -1;                  // the symbol at a leaf, -1 at an inner node
        int code = -1;                   // the code with its first sent bit in bit 0
        int count = 0;                   // occurrences of the symbol, or the sum over the children
        int level = 0;                   // depth below the root: the code length of a leaf
        int height = 0;                  // height of the subtree, 1 for a leaf
        int sortKey = 0;                 // value + level * 65536, the order of the leaves
        bool merged = true;              // joined under a parent, or no candidate for joining

        HuffmanNode16() = default;
        // Joins first (the 0 branch) and second (the 1 branch) under this new node.
        HuffmanNode16(HuffmanNode16* first, HuffmanNode16* second);
    };

    // Orders leaves by sortKey, smallest first.
    class HuffmanNodeSorter16
    {
    public:
        bool operator()(const HuffmanNode16* a, const HuffmanNode16* b) const
        {
            return a->sortKey < b->sortKey;
        }
    };

    static const int SYMBOL_COUNT = 65536;

    Huffman16();
    ~Huffman16();
    Huffman16(const Huffman16&) = delete;
    Huffman16& operator=(const Huffman16&) = delete;

    // Decodes a whole stream of size bytes into out, which holds outCount symbols. A stream of more
    // symbols than that is malformed; on failure out keeps the symbols decoded before it.
    void decompress(const unsigned char* data, int size, unsigned short* out, int outCount);
    // The same into an array, emptied first.
    void decompress(const unsigned char* data, int size, Array<unsigned short>& out);
    // Writes the whole stream of the symbols to out. False, with out empty, when the symbols need a code
    // longer than 32 bits or more than 65535 codes of one length, which the stream cannot carry.
    bool compress(const unsigned short* data, int count, Array<unsigned char>& out);

    // The steps of the two directions.

    // Builds the tree that a stream's head describes; returns the bytes it took.
    int readTree(const unsigned char* data, int size);
    // The head of a stream for the current tree: level table and symbols.
    void writeTree(Array<unsigned char>& out);
    // Walks the bits from firstBit up to bitCount from the root, emitting each symbol reached; bits that
    // end inside a code emit nothing. Codes are looked up several bits at a time in tables made from the
    // tree, with the same result. The caller keeps bitCount within data.
    void decode(const unsigned char* data, long long bitCount, unsigned short* out, int outCount,
                long long firstBit);
    void decode(const unsigned char* data, long long bitCount, Array<unsigned short>& out,
                long long firstBit);
    // Appends the packed code bits of the symbols; false when a symbol has no leaf.
    bool encode(const unsigned short* data, int count, Array<unsigned char>& out);
    // The tree of the symbols as a reader of its stream builds it; false when the stream cannot carry it.
    bool buildTree(const unsigned short* data, int count);
    // Merges the two least frequent nodes of the slots until one is left; returns it, null for no nodes.
    HuffmanNode16* buildTree(HuffmanNode16** slots, int slotCount);
    // Sorts the leaves by length and value and gives them the canonical codes.
    void assignCodes(Array<HuffmanNode16*>& leaves);

    static void assignNonCanonicalCodes(HuffmanNode16* root);
    // The leaf's path from the root, the root's step in bit 0.
    static int getHuffmanCode(const HuffmanNode16* leaf);
    // Bit i of value becomes bit n - 1 - i, for i below n.
    static int reverseBits(int value, int n);
    // Refills counts with the leaves per level; returns the number of levels that have leaves.
    static int getLevelCounts(const Array<HuffmanNode16*>& leaves, Array<int>& counts);
    // The leaves in pre-order.
    static void getLeafNodes(HuffmanNode16* root, Array<HuffmanNode16*>& out);
    static void getLinearTableByValue(const Array<HuffmanNode16*>& leaves, Array<HuffmanNode16*>& table);
    // Leaves whose code does not fit a 16-bit index are left out.
    static void getLinearTableByCode(const Array<HuffmanNode16*>& leaves, Array<HuffmanNode16*>& table);
    // The slot of the least count among the nodes not yet merged, the lowest slot on a tie; -1 for none.
    static int findMinCountNode(HuffmanNode16* const* slots, int count);
    static void increaseLevel(HuffmanNode16* node);
    // The height of the subtree.
    static int getDepth(const HuffmanNode16* node);
    // Sets level (the node at the given depth), height and the parent links of the whole subtree.
    static void updateDepth(HuffmanNode16* node, int depth);
    void deleteTree();
    // The number of distinct levels in a level-ordered leaf list.
    static int getUniqueLeafLevelCount(const Array<HuffmanNode16*>& leaves);
    // True when every node of the subtree is the parent of its children.
    static bool checkTree(const HuffmanNode16* node);

    // Diagnostics through lang::Debug::printf.
    // Writes bits n - 1 down to 0 of code as '1' and '0' characters and a NUL.
    static void getBitString(int code, int n, char* text);
    static void printCodes(const Array<HuffmanNode16*>& leaves);
    static void printTree(const HuffmanNode16* node);

    const HuffmanNode16* root() const { return m_root; }
    const Array<HuffmanNode16*>& leaves() const { return m_leaves; }

private:
    static void getLeafNodesR(HuffmanNode16* node, Array<HuffmanNode16*>& out);
    HuffmanNode16* takePoolNode(int* next);
    bool fitsStream() const;
    template <class Emit>
    void decodeBits(const unsigned char* data, long long bitCount, long long firstBit, Emit emit) const;
    void buildDecodeTable();
    void fillDecodeTable(const HuffmanNode16* node, int depth, unsigned prefix, int offset, int bits,
                         int shift);
    unsigned subtableEntry(const HuffmanNode16* node, int shift);

    Array<HuffmanNode16*> m_leaves;
    HuffmanNode16* m_root;
    Array<int> m_levelCounts;
    Array<HuffmanNode16*> m_byValue;
    Array<HuffmanNode16> m_nodePool;
    Array<HuffmanNode16*> m_allocatedNodes;
    // The decoding tables of the current tree: a first table indexed by its first m_rootBits bits, then
    // tables for the longer codes; empty while there is no tree.
    Array<unsigned> m_decodeTable;
    int m_rootBits;
    int m_decodeTableLimit;
};

} // namespace lang
