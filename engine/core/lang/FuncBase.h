#pragma once

namespace lang
{

// A delegate: a call bound to an object, copied onto the heap wherever it has to outlive its maker
// (a thread runs its own copy).
class FuncBase
{
public:
    virtual void operator()() = 0;
    virtual FuncBase* clone() const = 0;
    virtual ~FuncBase() = default;
};

} // namespace lang
