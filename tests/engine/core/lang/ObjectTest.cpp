/*
 * Checks the reference count that lives inside lang::Object and the way lang::Ptr drives it.
 * Tracked increments an outside counter from its destructor, so a test can read destruction from a
 * local int after the object is gone. The count rises with each Ptr that holds the target, and the
 * target is deleted when the last of them lets go.
 */
#include "lang/Object.h"
#include "lang/Ptr.h"

#include <gtest/gtest.h>

namespace
{

// Records its own destruction so tests can see when the last reference went.
class Tracked : public lang::Object
{
public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    // Borrowed from the test. The int has to be declared before the object or Ptr, so that it
    // still exists when the destructor increments it.
    int* m_destroyed;
};

class Derived : public Tracked
{
public:
    using Tracked::Tracked;
};

} // namespace

TEST(Object, CopiesStartWithoutReferences)
{
    int destroyed = 0;
    Tracked original(&destroyed);
    // Raises the count to 1, so a count carried over by the copy would show as 1 and not 0.
    original.addReference();
    Tracked copy(original);
    EXPECT_EQ(0, copy.referenceCount());
    copy = original;
    EXPECT_EQ(0, copy.referenceCount());
    EXPECT_EQ(1, original.referenceCount());
}

TEST(Ptr, DeletesTargetWithLastReference)
{
    int destroyed = 0;
    {
        lang::Ptr<Tracked> first(new Tracked(&destroyed));
        EXPECT_EQ(1, first->referenceCount());
        {
            const lang::Ptr<Tracked> second(first);
            EXPECT_EQ(2, second->referenceCount());
        }
        EXPECT_EQ(1, first->referenceCount());
        EXPECT_EQ(0, destroyed);
    }
    EXPECT_EQ(1, destroyed);
}

TEST(Ptr, SurvivesSelfAssignment)
{
    int destroyed = 0;
    lang::Ptr<Tracked> p(new Tracked(&destroyed));
    lang::Ptr<Tracked>& alias = p;
    // p holds the only reference, so releasing the old target before taking the new one would
    // delete the object here.
    p = alias;
    p = p.ptr();
    EXPECT_EQ(0, destroyed);
    EXPECT_EQ(1, p->referenceCount());
}

TEST(Ptr, ReleasesOldTargetOnAssignment)
{
    int destroyed = 0;
    lang::Ptr<Tracked> p(new Tracked(&destroyed));
    p = new Tracked(&destroyed);
    EXPECT_EQ(1, destroyed);
    p = nullptr;
    EXPECT_EQ(2, destroyed);
    EXPECT_FALSE(p);
}

TEST(Ptr, HoldsDerivedObjectsAsBase)
{
    int destroyed = 0;
    const lang::Ptr<Derived> derived(new Derived(&destroyed));
    const lang::Ptr<lang::Object> base(derived);
    EXPECT_EQ(2, base->referenceCount());
    // The count is in the object, so a second Ptr made from the raw pointer joins the same count.
    EXPECT_TRUE(base == lang::Ptr<lang::Object>(derived.ptr()));
}
