#pragma once

#include "lang/Object.h"
#include "lang/Ptr.h"

namespace gr
{

// Base of every object a rendering context creates. The class id tells the families apart without
// run-time type information; locking brackets direct access to an object's data.
class ContextObject : public lang::Object
{
public:
    enum ClassId : int
    {
        CLASSID_PRIMITIVE = 0,
        CLASSID_SHADER = 1,
        CLASSID_TEXTURE = 2,
        CLASSID_CUBETEXTURE = 3,
        CLASSID_PALETTE = 4,
        CLASSID_IMAGE = 5
    };

    enum LockType : int
    {
        LOCK_READ = 1,
        LOCK_WRITE = 2,
        LOCK_READWRITE = 3
    };

    // Locks one object for a scope and holds a reference to it meanwhile.
    class Lock
    {
    public:
        // The object must not be null.
        Lock(ContextObject* object, LockType type);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        lang::Ptr<ContextObject> m_object;
    };

    explicit ContextObject(ClassId classId);
    ~ContextObject() override;

    // The defaults do nothing: objects whose data lives only in client memory need no locking.
    virtual void lock(LockType type);
    virtual void unlock();
    virtual LockType locked() const;

    ClassId classId() const { return m_classId; }

private:
    ClassId m_classId;
};

} // namespace gr
