#pragma once

#include <cstdint>

namespace lang
{

// The AES rounds of 128-bit blocks on the processor's own AES instructions, for the processors that have
// them; the cipher falls back to its table rounds elsewhere. Both give the same bytes.
class AESInstructions
{
public:
    // Whole blocks of 16 bytes from round keys as the cipher holds them (one big-endian word per column,
    // rounds + 1 round keys; the equivalent inverse cipher's for deciphering). Chained is CBC from an
    // all-zero initialisation vector, else ECB. Input and output may be the same buffer.
    typedef void (*Blocks)(const uint32_t* roundKeys, int rounds, const unsigned char* input,
                           unsigned char* output, int blocks, bool chained);

    // The block functions when the processor has the instructions (asked once per process) and they are
    // not switched off; null otherwise.
    static Blocks encryption();
    static Blocks decryption();

    // Whether the processor has them at all.
    static bool available();
    // Switches the instructions off or on again for every cipher of the process; the tests compare the
    // table rounds with them this way.
    static void setEnabled(bool enabled);
};

} // namespace lang
