#pragma once

namespace lang
{

// Intrusive smart pointer to a lang::Object subclass; holds exactly one reference of its target.
template <class T> class Ptr
{
public:
    Ptr() : m_target(nullptr) {}
    Ptr(T* target) : m_target(target) { addReferenceTo(m_target); }
    Ptr(const Ptr& other) : m_target(other.m_target) { addReferenceTo(m_target); }
    template <class U> Ptr(const Ptr<U>& other) : m_target(other.ptr()) { addReferenceTo(m_target); }
    ~Ptr() { releaseReferenceTo(m_target); }

    // The new target is referenced before the old one is released, so self-assignment is safe.
    Ptr& operator=(T* target)
    {
        addReferenceTo(target);
        releaseReferenceTo(m_target);
        m_target = target;
        return *this;
    }
    Ptr& operator=(const Ptr& other) { return *this = other.m_target; }

    T* ptr() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    explicit operator bool() const { return m_target != nullptr; }

    friend bool operator==(const Ptr& a, const Ptr& b) { return a.m_target == b.m_target; }
    friend bool operator!=(const Ptr& a, const Ptr& b) { return a.m_target != b.m_target; }

private:
    static void addReferenceTo(T* target)
    {
        if (target)
        {
            target->addReference();
        }
    }
    static void releaseReferenceTo(T* target)
    {
        if (target)
        {
            target->release();
        }
    }

    T* m_target;
};

} // namespace lang
