/*
 * Checks the base of graphics objects: its scoped lock, its default lock behaviour and the class
 * ids that the derived families report. A recording subclass appends each lock, unlock and
 * deletion to a string, so the order of events can be compared in one go. Minimal subclasses of
 * the image, texture, palette and cube texture bases exist just to be created and asked for their
 * id.
 */
#include "gr/ContextObject.h"

#include "gr/CubeTexture.h"
#include "gr/Image.h"
#include "gr/Palette.h"
#include "gr/Texture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using gr::ContextObject;

// Records the lock calls and the reference count it saw in each.
class LockRecorder : public ContextObject
{
public:
    // The class id is needed by the base constructor and plays no part in the lock test. The log
    // is borrowed and must outlive the object, because the destructor still writes to it.
    explicit LockRecorder(std::string* log) : ContextObject(CLASSID_PALETTE), m_log(log) {}
    ~LockRecorder() override { *m_log += "deleted;"; }

    // Writing the count from inside the call shows whether the reference was taken before lock()
    // ran. The lock type is logged as its number, so LOCK_WRITE appears as 2.
    void lock(LockType type) override { *m_log += "lock " + std::to_string(type) + " refs " + refs() + ";"; }
    void unlock() override { *m_log += "unlock refs " + refs() + ";"; }

private:
    std::string refs() const { return std::to_string(referenceCount()); }

    std::string* m_log;
};

TEST(ContextObject, LockHoldsReferenceForItsScope)
{
    std::string log;
    // A plain pointer holds no reference, so the count of 1 inside the scope comes from the lock
    // alone. The pointer dangles once the scope ends, and from there on only the log may be read.
    ContextObject* const object = new LockRecorder(&log);
    {
        const ContextObject::Lock lock(object, ContextObject::LOCK_WRITE);
        EXPECT_EQ(object->referenceCount(), 1);
    }
    // The lock held the only reference: unlocking comes before the object goes.
    EXPECT_EQ(log, "lock 2 refs 1;unlock refs 1;deleted;");
}

TEST(ContextObject, DefaultsDoNothingAndReportReadWrite)
{
    // Overrides none of the lock methods, so the calls below reach the base versions.
    class Plain : public ContextObject
    {
    public:
        Plain() : ContextObject(CLASSID_SHADER) {}
    };
    Plain plain;
    // The methods are called directly because plain lives on the stack: a scoped lock would drop
    // the last reference and delete it.
    plain.lock(ContextObject::LOCK_READ);
    plain.unlock();
    EXPECT_EQ(plain.locked(), ContextObject::LOCK_READWRITE);
    EXPECT_EQ(plain.classId(), ContextObject::CLASSID_SHADER);
}

TEST(ContextObject, FamiliesCarryTheirClassIds)
{
    // The empty overrides make the abstract class instantiable. The constructor is left to the
    // base, so the id checked below is the one that gr::Image passes on.
    class TestImage : public gr::Image
    {
    public:
        void draw(gr::Context*, float, float, int, int, int, int, float, float) override {}
        void draw(gr::Context*, float, float, float, float, const math::float2*) override {}
        void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
                 const gr::SurfaceFormat&) override
        {
        }
        void clear() override {}
        int width() const override { return 0; }
        int height() const override { return 0; }
        gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
        void getData(void**, int*) const override {}
    };
    class TestTexture : public gr::Texture
    {
    public:
        int width() const override { return 0; }
        int height() const override { return 0; }
        gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
        void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
                 const gr::SurfaceFormat&) override
        {
        }
        void clear() override {}
        gr::Rect rect() const override { return gr::Rect(); }
        void getData(void**, int*) const override {}
        // Returns a reference, so the name needs a member to live in; a temporary would be gone
        // after the call.
        const lang::String& getName() const override { return m_name; }
        void setName(const lang::String& name) override { m_name = name; }

    private:
        lang::String m_name;
    };
    class TestPalette : public gr::Palette
    {
    public:
        void setEntries(int, const void*, const gr::SurfaceFormat&, int) override {}
        void getEntries(int, void*, const gr::SurfaceFormat&, int) override {}
        int entries() const override { return 0; }
    };
    class TestCubeTexture : public gr::CubeTexture
    {
    public:
        int width() const override { return 0; }
        int height() const override { return 0; }
        gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
    };

    const TestImage image;
    EXPECT_EQ(image.classId(), ContextObject::CLASSID_IMAGE);
    // The test class does not override getTexture(), so this is the base answer: an image has no
    // texture unless a subclass supplies one.
    EXPECT_EQ(image.getTexture(), nullptr);
    EXPECT_EQ(TestTexture().classId(), ContextObject::CLASSID_TEXTURE);
    EXPECT_EQ(TestPalette().classId(), ContextObject::CLASSID_PALETTE);
    EXPECT_EQ(TestCubeTexture().classId(), ContextObject::CLASSID_CUBETEXTURE);
}

} // namespace
