#pragma once

#include <map>
#include <string>

namespace fuzz
{

// A stand-in for the host's Java side: io::FileInputStream fetches every asset through JNI, and this
// answers its calls from files kept in memory, so the asset readers run unchanged without a Java VM.
// Created on first use, it is then the caller of record for the library's calls into Java.
class AssetHost
{
public:
    static AssetHost& instance();

    AssetHost(const AssetHost&) = delete;
    AssetHost& operator=(const AssetHost&) = delete;

    // Serves the bytes under the name.
    void put(const std::string& name, const std::string& bytes);
    // Serves these bytes for every name not put; without a fallback such names are missing.
    void setFallback(const std::string& bytes);

    // The host's answer to a request for the name; false when it has no such file.
    bool read(const std::string& name, std::string& bytes) const;

private:
    AssetHost();

    std::map<std::string, std::string> m_files;
    std::string m_fallback;
    bool m_hasFallback;
};

} // namespace fuzz
