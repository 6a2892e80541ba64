#pragma once

#include "lang/FuncBase.h"

#include <type_traits>

namespace lang
{

// Delegate of a member function with one argument, stored by value in the delegate and in each clone;
// the function's result is dropped.
template <class R, class F, class P, class A> class Func2 : public FuncBase
{
public:
    Func2(const P& object, F function, const A& argument)
        : m_function(function), m_object(object), m_argument(argument)
    {
    }

    void operator()() override { ((*m_object).*m_function)(m_argument); }
    FuncBase* clone() const override { return new Func2(*this); }

private:
    F m_function;
    P m_object;
    A m_argument;
};

// The stored argument has the type the function takes, so a text literal given for a lang::String
// parameter is kept as a string, not as a pointer to the caller's memory.
template <class R, class C, class P, class B, class V>
Func2(P, R (C::*)(B), V) -> Func2<R, R (C::*)(B), P, std::decay_t<B>>;
template <class R, class C, class P, class B, class V>
Func2(P, R (C::*)(B) const, V) -> Func2<R, R (C::*)(B) const, P, std::decay_t<B>>;

} // namespace lang
