#pragma once

#include "io/AppDataInputStream.h"
#include "io/AppDataOutputStream.h"
#include "lang/Throwable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace test
{

// A fresh data directory as the root of both app-data streams, emptied again afterwards like at shut-down.
// The root is a folder inside the temporary directory, so that files beside it are outside the root.
class AppDataFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory(root());
        setRoot(root());
    }

    void TearDown() override { setRoot(""); }

    static void setRoot(const std::string& root)
    {
        io::AppDataInputStream::setRootPath(lang::String(root.c_str()));
        io::AppDataOutputStream::setRootPath(lang::String(root.c_str()));
    }

    std::string root() const { return dir.file("data"); }
    std::string path(const std::string& name) const { return root() + "/" + name; }
    std::string content(const std::string& name) const { return TempDir::read(path(name)); }
    std::string write(const std::string& name, const std::string& text) const
    {
        return dir.write("data/" + name, text);
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root()))
        {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    static std::string messageOf(const lang::Throwable& error) { return error.getMessage().format().c_str(); }

    TempDir dir;
};

} // namespace test
