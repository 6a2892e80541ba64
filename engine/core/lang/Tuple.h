#pragma once

namespace lang
{

// Plain record of two values, as a hash-table value.
template <class A, class B> struct Tuple
{
    A first = A();
    B second = B();
};

} // namespace lang
