#include "hgr/DefaultResourceManager.h"

#include "../gr/FakeContext.h"
#include "hgr/Globals.h"
#include "lang/GlobalStorage.h"

#include <gtest/gtest.h>

namespace
{

using lang::GlobalStorage;

class DefaultResourceManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { hgr::Globals::cleanup(); }

    static hgr::ResourceManager* installed()
    {
        const hgr::Globals* globals = GlobalStorage::sm_instance.hgrGlobals;
        return globals ? globals->resourceManager.ptr() : nullptr;
    }
};

// The start-up and shut-down of the entry layer: install, hand over, uninstall, clean up.
TEST_F(DefaultResourceManagerTest, InstalledManagerLivesUntilReplacedOrCleanedUp)
{
    ASSERT_EQ(GlobalStorage::sm_instance.hgrGlobals, nullptr);
    test::ContextRecord contextRecord;
    lang::Ptr<gr::Context> context = new test::FakeContext(8, 8, gr::Context::ORIENTATION_0, &contextRecord);
    lang::Ptr<hgr::DefaultResourceManager> first = new hgr::DefaultResourceManager(context.ptr());
    hgr::DefaultResourceManager::set(first.ptr());
    ASSERT_NE(GlobalStorage::sm_instance.hgrGlobals, nullptr) << "made on first use";
    EXPECT_EQ(installed(), first.ptr());
    hgr::DefaultResourceManager::set(first.ptr());
    EXPECT_EQ(first->referenceCount(), 2) << "installing the installed one again keeps it";

    hgr::DefaultResourceManager::set(new hgr::DefaultResourceManager(context.ptr()));
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(context->referenceCount(), 3);
    hgr::DefaultResourceManager::set(nullptr);
    EXPECT_EQ(installed(), nullptr);
    EXPECT_EQ(context->referenceCount(), 2) << "the replaced manager is gone with its reference";

    hgr::DefaultResourceManager::set(first.ptr());
    first = nullptr;
    context = nullptr;
    EXPECT_FALSE(contextRecord.destroyed) << "the installed manager holds its context";
    hgr::Globals::cleanup();
    EXPECT_EQ(GlobalStorage::sm_instance.hgrGlobals, nullptr);
    EXPECT_TRUE(contextRecord.destroyed);
    hgr::Globals::cleanup();
}

} // namespace
