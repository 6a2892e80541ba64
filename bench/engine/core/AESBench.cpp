// AES-256-CBC over 1 MB, the size of a large property-list file, against libcrypto's EVP interface with
// the same key, the same all-zero initialisation vector and the same padding, measured in the same run.
#include "lang/AESUtil.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace
{

// This is 1048576 bytes, a whole number of 16-byte blocks, so the padding adds one full block and
// the enciphered data has 1048592 bytes.
const int BYTES = 1 << 20;

// The cast keeps the low eight bits, so with step 3 element 86 is 258 - 256 = 2. The largest
// product, about 3.1 million, stays well within an int.
lang::Array<unsigned char> counting(int count, int step)
{
    lang::Array<unsigned char> bytes;
    bytes.resize(count);
    for (int i = 0; i < count; ++i)
    {
        bytes[i] = static_cast<unsigned char>(i * step);
    }
    return bytes;
}

// Built on the first call and shared by both implementations. The 32 bytes are the length AES-256
// needs.
const lang::Array<unsigned char>& key()
{
    static const lang::Array<unsigned char> bytes = counting(32, 7);
    return bytes;
}

// Runs either direction through one code path. The context is freed by the unique_ptr, and a new
// one is made per call, so its setup is timed along with the cipher.
std::vector<unsigned char> evp(bool encrypt, const unsigned char* data, int size)
{
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                             EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    // Enciphering can add up to one block of padding, and EVP also wants a spare block of room
    // when deciphering.
    std::vector<unsigned char> out(static_cast<size_t>(size) + 16);
    int written = 0;
    int last = 0;
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key().data(), iv, encrypt ? 1 : 0);
    EVP_CipherUpdate(context.get(), out.data(), &written, data, size);
    // The final call must write behind what the update wrote. Enciphering 1 MB, it adds the 16
    // padding bytes; deciphering, it checks and strips the block held back by the update and adds
    // 0 bytes, so the resize below trims the result to 1048576.
    EVP_CipherFinal_ex(context.get(), out.data() + written, &last);
    out.resize(static_cast<size_t>(written + last));
    return out;
}

void Encipher(benchmark::State& state)
{
    const lang::Array<unsigned char> plain = counting(BYTES, 3);
    for (auto _ : state)
    {
        // A new output array each time keeps its allocation in the measurement, as the vector
        // returned by evp is in the other one.
        lang::Array<unsigned char> enciphered;
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key(), plain, enciphered);
        benchmark::DoNotOptimize(enciphered.data());
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(Encipher)->Name("AES256CBCEncipher/lang");

void EncipherEVP(benchmark::State& state)
{
    const lang::Array<unsigned char> plain = counting(BYTES, 3);
    for (auto _ : state)
    {
        // The temporary vector lives until the end of this statement, so the pointer is still
        // valid inside DoNotOptimize.
        benchmark::DoNotOptimize(evp(true, plain.data(), plain.size()).data());
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(EncipherEVP)->Name("AES256CBCEncipher/evp");

void Decipher(benchmark::State& state)
{
    lang::Array<unsigned char> enciphered;
    // Enciphered once, before the clock starts. The rate below counts the plain bytes, not the
    // padded ones.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key(), counting(BYTES, 3), enciphered);
    for (auto _ : state)
    {
        lang::Array<unsigned char> plain;
        lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).decrypt(key(), enciphered, plain);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(Decipher)->Name("AES256CBCDecipher/lang");

void DecipherEVP(benchmark::State& state)
{
    lang::Array<unsigned char> enciphered;
    // AESUtil's output is the input here too, so both decipherers work on identical bytes.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(key(), counting(BYTES, 3), enciphered);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(evp(false, enciphered.data(), enciphered.size()).data());
    }
    state.SetBytesProcessed(state.iterations() * BYTES);
}
BENCHMARK(DecipherEVP)->Name("AES256CBCDecipher/evp");

// Deciphering is parallel across blocks, enciphering a chain of one block after another.
const bench::Ratio ratios[] = {
    {"AES256CBCDecipher/lang", "AES256CBCDecipher/evp", 2.0},
    {"AES256CBCEncipher/lang", "AES256CBCEncipher/evp", 3.0},
};

} // namespace
