#pragma once

#include "lang/FuncBase.h"

namespace lang
{

// Owner of one heap delegate; a copy owns a clone of it.
class Functor
{
public:
    // Takes ownership of the delegate.
    explicit Functor(FuncBase* delegate) : m_delegate(delegate) {}
    Functor(const Functor& other) : m_delegate(other.m_delegate->clone()) {}
    Functor& operator=(const Functor& other)
    {
        FuncBase* const copy = other.m_delegate->clone();
        delete m_delegate;
        m_delegate = copy;
        return *this;
    }
    ~Functor() { delete m_delegate; }

    void operator()() const { (*m_delegate)(); }

private:
    FuncBase* m_delegate;
};

} // namespace lang
