// Loading and saving a 1 MB property list, beside a baseline of libcrypto's AES-256-CBC and a plain
// TinyXML parse or print of the same text, measured in the same run; the text form's reading and printing
// on their own beside TinyXML's.

#include "Containers/DataDictionary.h"
#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/AESUtil.h"
#include "support/Ratio.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

const char* const FILE_NAME = "Bench.plist";

// A lower bound for the text, not its exact size, because fill checks the length only now and
// then.
const int TEXT_BYTES = 1 << 20;

// A level-like list of items, grown until its text reaches 1 MB.
void fill(Containers::DataDictionary& dictionary)
{
    dictionary.AddValueString("title", "Benchmark level");
    dictionary.AddValueInteger("backgroundIndex", 3);
    // The list is attached while still empty and filled afterwards. The loop below depends on the
    // outer dictionary referring to this same object: if later items did not show up in its text,
    // the length would never reach the limit.
    Containers::DataDictionary* const items = new Containers::DataDictionary();
    dictionary.AddValueArray("itemInfos", items);
    lang::String text;
    for (int i = 0; text.length() < TEXT_BYTES; ++i)
    {
        Containers::DataDictionary* const item = new Containers::DataDictionary();
        item->AddValueInteger("type", i % 43);
        item->AddValueDouble("x", i * 0.37);
        item->AddValueDouble("y", -i * 1.25);
        item->AddValueFloat("angle", 0.5f * static_cast<float>(i));
        item->AddValueBool("locked", i % 2 == 0);
        item->AddValueString("name", "item");
        char key[16];
        std::snprintf(key, sizeof key, "%d", i);
        items->AddValueDictionary(key, item);
        // Printing the whole dictionary for each item would make filling quadratic, so the length
        // is refreshed at items 0, 500, 1000 and so on. The loop ends right after the refresh that
        // reaches the limit, so the number of items is a multiple of 500 plus one.
        if (i % 500 == 0)
        {
            dictionary.ToString(text);
        }
    }
}

// The data directory, the key and the saved file shared by every benchmark.
class Setup
{
public:
    // The order matters: the root paths and the file key must be set before Save, which writes the
    // file that both load benchmarks read.
    Setup()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lu4m-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        io::AppDataInputStream::setRootPath(m_root.c_str());
        io::AppDataOutputStream::setRootPath(m_root.c_str());
        lang::Array<unsigned char> key;
        for (int i = 0; i < crypto::KeyStore::FILE_KEY_BYTES; ++i)
        {
            key.add(static_cast<unsigned char>(std::rand()));
        }
        crypto::KeyStore::setFileKey(key);
        fill(dictionary);
        dictionary.Save(FILE_NAME);
        lang::String printed;
        dictionary.ToString(printed);
        // A std::string copy of the printed form, which serves as TinyXML's input and as the byte
        // count behind all the reported rates.
        text.assign(printed.c_str(), printed.length());
    }
    // The one instance is a static, so this runs at normal program exit, after the benchmarks have
    // finished with the directory.
    ~Setup() { std::filesystem::remove_all(m_root); }

    std::string path(const char* name) const { return m_root + "/" + name; }

    Containers::DataDictionary dictionary;
    std::string text;

private:
    std::string m_root;
};

// Built by whichever benchmark asks first. Each one calls it before its timed loop, so the filling
// and first save are not measured.
Setup& setup()
{
    static Setup instance;
    return instance;
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    std::fseek(file, 0, SEEK_END);
    std::vector<unsigned char> bytes(static_cast<size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Keeps only the bytes really read, should the read come up short of the size found by
    // seeking.
    bytes.resize(read);
    return bytes;
}

// The same replacing write as the data directory's: a temporary file, synced, moved over the target, and
// the directory synced.
void replaceFile(const std::string& path, const unsigned char* data, size_t size)
{
    const std::string temporary = path + ".tmp";
    std::FILE* const file = std::fopen(temporary.c_str(), "wb");
    std::fwrite(data, 1, size, file);
    // fsync sees only what has reached the kernel, so the stdio buffer must be flushed first. The
    // sync in turn comes before the rename, so that the target name never points to data not yet
    // written out.
    std::fflush(file);
    fsync(fileno(file));
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
    // The rename is a change to the directory, and it takes a sync of the directory itself to make
    // it last.
    const int directory = open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    fsync(directory);
    close(directory);
}

// Uses the key set by Setup, so it can decipher what Save wrote. The 16 spare bytes hold the
// padding, and the final resize cuts the buffer to the bytes the two calls reported.
std::vector<unsigned char> evp(bool encrypt, const unsigned char* data, size_t size)
{
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(),
                                                                             EVP_CIPHER_CTX_free);
    const unsigned char iv[16] = {};
    std::vector<unsigned char> out(size + 16);
    int written = 0;
    int last = 0;
    EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, crypto::KeyStore::getFileKey().data(), iv,
                      encrypt ? 1 : 0);
    EVP_CipherUpdate(context.get(), out.data(), &written, data, static_cast<int>(size));
    EVP_CipherFinal_ex(context.get(), out.data() + written, &last);
    out.resize(static_cast<size_t>(written + last));
    return out;
}

// Whole operations

void Load(benchmark::State& state)
{
    // The loop itself never calls setup, so without this line a run of this benchmark alone would
    // have no root path, key or file to load.
    setup();
    for (auto _ : state)
    {
        Containers::DataDictionary dictionary;
        benchmark::DoNotOptimize(dictionary.Load(FILE_NAME, false));
    }
    // All rates here count the plain text and not the enciphered file, which makes the figures
    // comparable across the benchmarks.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(Load)->Name("DictionaryLoad/lang")->Unit(benchmark::kMicrosecond);

void BaselineLoad(benchmark::State& state)
{
    const std::string path = setup().path(FILE_NAME);
    for (auto _ : state)
    {
        const std::vector<unsigned char> file = readFile(path);
        std::vector<unsigned char> text = evp(false, file.data(), file.size());
        // TinyXML parses up to a terminating zero, which the deciphered bytes do not have.
        text.push_back(0);
        TiXmlDocument document;
        document.Parse(reinterpret_cast<const char*>(text.data()), nullptr, TIXML_ENCODING_UNKNOWN);
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(BaselineLoad)->Name("DictionaryLoad/evp+tinyxml")->Unit(benchmark::kMicrosecond);

void Save(benchmark::State& state)
{
    // Saves over the file that the load benchmarks read. The dictionary is const and unchanged, so
    // they find the same contents whatever order the benchmarks run in.
    const Containers::DataDictionary& dictionary = setup().dictionary;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(dictionary.Save(FILE_NAME));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(Save)->Name("DictionarySave/lang")->Unit(benchmark::kMicrosecond);

void BaselineSave(benchmark::State& state)
{
    TiXmlDocument document;
    // Parsed once off the clock, because Save also starts from a structure already in memory. Only
    // printing, enciphering and writing are timed.
    document.Parse(setup().text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    // A file of its own, so the one read by the load benchmarks is left alone.
    const std::string path = setup().path("Baseline.plist");
    for (auto _ : state)
    {
        // A printer collects its output, so reusing one would append each pass to the text of the
        // last.
        TiXmlPrinter printer;
        printer.SetIndent("    ");
        document.Accept(&printer);
        const std::vector<unsigned char> file =
            evp(true, reinterpret_cast<const unsigned char*>(printer.CStr()), printer.Size());
        replaceFile(path, file.data(), file.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(BaselineSave)->Name("DictionarySave/evp+tinyxml")->Unit(benchmark::kMicrosecond);

// The text form on its own

void ReadText(benchmark::State& state)
{
    // Converted once before the loop, so the copy into the engine's string is not timed.
    const lang::String text(setup().text.c_str());
    for (auto _ : state)
    {
        Containers::DataDictionary dictionary;
        benchmark::DoNotOptimize(dictionary.FromString(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(ReadText)->Name("DictionaryReadText/lang")->Unit(benchmark::kMicrosecond);

void ParseText(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new document per pass, as ReadText takes a new dictionary, so building and freeing the
        // tree is timed on both sides.
        TiXmlDocument document;
        document.Parse(setup().text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        benchmark::DoNotOptimize(document.FirstChildElement());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(ParseText)->Name("DictionaryReadText/tinyxml")->Unit(benchmark::kMicrosecond);

void PrintText(benchmark::State& state)
{
    const Containers::DataDictionary& dictionary = setup().dictionary;
    for (auto _ : state)
    {
        // Starts empty in each pass, so growing the string is part of the printing time, as it is
        // for the printer in PrintDocument.
        lang::String text;
        dictionary.ToString(text);
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(PrintText)->Name("DictionaryPrintText/lang")->Unit(benchmark::kMicrosecond);

void PrintDocument(benchmark::State& state)
{
    TiXmlDocument document;
    document.Parse(setup().text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    for (auto _ : state)
    {
        TiXmlPrinter printer;
        printer.SetIndent("    ");
        document.Accept(&printer);
        benchmark::DoNotOptimize(printer.CStr());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(setup().text.size()));
}
BENCHMARK(PrintDocument)->Name("DictionaryPrintText/tinyxml")->Unit(benchmark::kMicrosecond);

// Each pair sets the engine's result against its baseline by registered name, with 1.5 as the
// limit: a baseline of 10 ms goes with up to 15 ms.
const bench::Ratio ratios[] = {
    {"DictionaryLoad/lang", "DictionaryLoad/evp+tinyxml", 1.5},
    {"DictionarySave/lang", "DictionarySave/evp+tinyxml", 1.5},
    {"DictionaryReadText/lang", "DictionaryReadText/tinyxml", 1.5},
    {"DictionaryPrintText/lang", "DictionaryPrintText/tinyxml", 1.5},
};

} // namespace
