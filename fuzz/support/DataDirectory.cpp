/*
 * Sets up a temporary folder, points the app-data input and output streams at it and loads the
 * file key, all in the constructor on the first call of instance(). Files then go in as given or
 * encrypted first, and the second way ends in the first. At destruction both stream roots are
 * emptied before the folder is deleted.
 */
#include "support/DataDirectory.h"

#include "crypto/KeyStore.h"
#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/AESUtil.h"
#include "lang/Array.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fuzz
{

DataDirectory& DataDirectory::instance()
{
    static DataDirectory directory;
    return directory;
}

DataDirectory::DataDirectory()
{
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and pattern holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "lu4m-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create a temporary data directory");
    }
    m_root = pattern;
    io::AppDataInputStream::setRootPath(m_root.c_str());
    io::AppDataOutputStream::setRootPath(m_root.c_str());
    if (!crypto::KeyStore::load(sourceFile("assets/config/keys.txt").c_str()))
    {
        throw std::runtime_error("assets/config/keys.txt holds no valid keys");
    }
}

DataDirectory::~DataDirectory()
{
    io::AppDataInputStream::setRootPath("");
    io::AppDataOutputStream::setRootPath("");
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

void DataDirectory::put(const std::string& name, const std::string& bytes) const
{
    const std::filesystem::path path = std::filesystem::path(m_root) / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the one test after it catches a failed open,
    // write or flush.
    out.close();
    if (!out)
    {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void DataDirectory::putEnciphered(const std::string& name, const std::string& plain) const
{
    lang::Array<unsigned char> bytes;
    bytes.resize(static_cast<int>(plain.size()));
    for (size_t i = 0; i < plain.size(); ++i)
    {
        bytes[static_cast<int>(i)] = static_cast<unsigned char>(plain[i]);
    }
    // The array is both input and output, so put writes whatever size encrypt leaves in it.
    lang::AESUtil(lang::AESUtil::KEY_LENGTH_256).encrypt(crypto::KeyStore::getFileKey(), bytes, bytes);
    put(name, std::string(bytes.begin(), bytes.end()));
}

void DataDirectory::remove(const std::string& name) const
{
    // A name that does not exist is no error here, and other failures go unreported.
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(m_root) / name, ignored);
}

std::string DataDirectory::sourceFile(const std::string& path)
{
    const std::string full = std::string(LU4M_SOURCE_DIR) + "/" + path;
    std::ifstream in(full, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file marks the failure on content, not on in, and so gives an empty string; a file
    // that did not open has already failed in.
    if (!in)
    {
        throw std::runtime_error("cannot read " + full);
    }
    return content.str();
}

} // namespace fuzz
