/*
 * Runs an object's virtual lock and unlock as a scoped pair; by default both do nothing and
 * locked() reports read-write access.
 */
#include "gr/ContextObject.h"

namespace gr
{

ContextObject::Lock::Lock(ContextObject* object, LockType type) : m_object(object)
{
    m_object->lock(type);
}

ContextObject::Lock::~Lock()
{
    m_object->unlock();
}

ContextObject::ContextObject(ClassId classId) : m_classId(classId) {}

ContextObject::~ContextObject() = default;

void ContextObject::lock(LockType) {}

void ContextObject::unlock() {}

ContextObject::LockType ContextObject::locked() const
{
    return LOCK_READWRITE;
}

} // namespace gr
