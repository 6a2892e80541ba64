#pragma once

namespace lang
{

// Base of every shared engine and game object: an intrusive, non-atomic reference count.
// Objects that cross threads are handed over under a lock.
class Object
{
public:
    Object();
    // A copy is a new object: it starts with no references of its own.
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    void addReference();
    // Drops one reference; the last one deletes the object.
    void release();

    int referenceCount() const { return m_references; }

private:
    int m_references;
};

} // namespace lang
