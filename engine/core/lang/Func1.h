#pragma once

#include "lang/FuncBase.h"

namespace lang
{

// Delegate of a member function without argument; its result is dropped.
// The object pointer P may be a plain pointer or a lang::Ptr, which then keeps the object alive.
template <class R, class F, class P> class Func1 : public FuncBase
{
public:
    Func1(const P& object, F function) : m_function(function), m_object(object) {}

    void operator()() override { ((*m_object).*m_function)(); }
    FuncBase* clone() const override { return new Func1(*this); }

private:
    F m_function;
    P m_object;
};

template <class R, class C, class P> Func1(P, R (C::*)()) -> Func1<R, R (C::*)(), P>;
template <class R, class C, class P> Func1(P, R (C::*)() const) -> Func1<R, R (C::*)() const, P>;

} // namespace lang
