#pragma once

#include "lang/Array.h"

namespace lang
{

// Growable stack of values held by value; the last pushed is on top.
template <class T> class Stack
{
public:
    void push(const T& element) { m_elements.add(element); }
    // The caller keeps the stack non-empty.
    T& top() { return m_elements[m_elements.size() - 1]; }
    const T& top() const { return m_elements[m_elements.size() - 1]; }
    // Popping an empty stack does nothing.
    void pop()
    {
        if (m_elements.size() > 0)
        {
            m_elements.remove(m_elements.size() - 1);
        }
    }
    int size() const { return m_elements.size(); }

private:
    Array<T> m_elements;
};

} // namespace lang
