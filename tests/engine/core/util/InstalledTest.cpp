#include "util/Installed.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class Service : public util::Installed<Service>
{
public:
    virtual ~Service() = default;
};

class Implementation : public Service
{
};

// An implementation is found while it lives; one that goes takes itself away only when it is the one
// installed, so that a later implementation outliving an earlier one stays found.
TEST(Installed, TheLatestLivingImplementationIsFoundUntilItGoes)
{
    EXPECT_EQ(Service::Find(), nullptr);
    auto first = std::make_unique<Implementation>();
    EXPECT_EQ(Service::Find(), first.get());
    auto second = std::make_unique<Implementation>();
    EXPECT_EQ(Service::Find(), second.get());
    first.reset();
    EXPECT_EQ(Service::Find(), second.get());
    second.reset();
    EXPECT_EQ(Service::Find(), nullptr);
}

} // namespace
