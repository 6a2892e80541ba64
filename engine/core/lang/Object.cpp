#include "lang/Object.h"

namespace lang
{

Object::Object() : m_references(0) {}

Object::Object(const Object&) : m_references(0) {}

Object& Object::operator=(const Object&)
{
    // The count belongs to this object's holders, not to the value being copied.
    return *this;
}

Object::~Object() = default;

void Object::addReference()
{
    ++m_references;
}

void Object::release()
{
    if (--m_references == 0)
    {
        delete this;
    }
}

} // namespace lang
