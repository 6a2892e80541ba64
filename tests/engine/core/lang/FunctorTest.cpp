/*
 * Checks who owns what when a functor is copied, assigned or deleted. Each test binds a method of
 * a Recorder, hands it to a Functor and reads the effect of the calls from the Recorder. Sources
 * are deleted or altered before the calls, so that anything still shared would show.
 */
#include "lang/Functor.h"

#include "lang/Func1.h"
#include "lang/Func2.h"
#include "lang/Object.h"
#include "lang/Ptr.h"
#include "lang/String.h"

#include <gtest/gtest.h>

namespace
{

struct Recorder : public lang::Object
{
    void count() { ++calls; }
    bool remember(const lang::String& text)
    {
        seen = seen + text;
        return true;
    }
    int peek() const { return calls; }

    int calls = 0;
    lang::String seen;
};

TEST(Functor, CopyOwnsAnIndependentClone)
{
    Recorder recorder;
    lang::Functor* original = new lang::Functor(new lang::Func1(&recorder, &Recorder::count));
    const lang::Functor copy(*original);
    // Bound to peek, which counts nothing, so the final 2 proves that the assignment replaced the
    // target.
    lang::Functor assigned(new lang::Func1(&recorder, &Recorder::peek));
    assigned = *original;
    delete original;
    copy();
    assigned();
    EXPECT_EQ(2, recorder.calls);
}

TEST(Functor, StoredArgumentIsACopyOfTheFunctionsType)
{
    Recorder recorder;
    char text[] = "abc";
    const lang::Functor delegate(new lang::Func2(&recorder, &Recorder::remember, text));
    // Both calls still append abc, since the argument was converted to a String earlier.
    text[0] = 'x';
    const lang::Functor clone(delegate);
    delegate();
    clone();
    EXPECT_EQ(lang::String("abcabc"), recorder.seen);
}

TEST(Functor, ReferenceCountedObjectLivesAsLongAsTheDelegate)
{
    lang::Ptr<Recorder> recorder = new Recorder;
    Recorder* const raw = recorder.ptr();
    lang::Functor* delegate = new lang::Functor(new lang::Func1(recorder, &Recorder::count));
    recorder = nullptr;
    EXPECT_EQ(1, raw->referenceCount());
    (*delegate)();
    EXPECT_EQ(1, raw->calls);
    delete delegate;
}

} // namespace
