#pragma once

#include "gr/Context.h"
#include "hgr/ResourceManager.h"
#include "lang/Ptr.h"

namespace hgr
{

// The resource manager over one rendering context. It holds a reference on the context, so a context
// outlives the manager made for it.
class DefaultResourceManager : public ResourceManager
{
public:
    explicit DefaultResourceManager(gr::Context* context);
    ~DefaultResourceManager() override;

    // Makes the manager the installed one, creating the process's hgr::Globals when there are none; the
    // new manager is referenced before the old one is released. Null uninstalls.
    static void set(ResourceManager* manager);

    gr::Context* context() const { return m_context.ptr(); }

private:
    lang::Ptr<gr::Context> m_context;
};

} // namespace hgr
