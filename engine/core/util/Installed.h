#pragma once

namespace util
{

// The one installed implementation of an interface that a lower layer declares and a higher layer
// provides. The interface derives from Installed of itself; an implementation installs itself as it is
// made and takes itself away as it goes, so that code run without one finds none.
template <class Interface> class Installed
{
public:
    // Null while none is installed.
    static Interface* Find()
    {
        return s_installed != nullptr ? static_cast<Interface*>(s_installed) : nullptr;
    }

protected:
    Installed() { s_installed = this; }
    ~Installed()
    {
        if (s_installed == this)
        {
            s_installed = nullptr;
        }
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    static inline Installed* s_installed = nullptr;
};

} // namespace util
