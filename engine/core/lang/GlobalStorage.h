#pragma once

namespace hgr
{
class Globals;
}

namespace framework
{
class App;
}

namespace lang
{

class lang_Globals;

// The process-wide record of the engine's singletons. Each slot is filled and cleared by the subsystem
// it belongs to; shut-down clears them all, so a later start in the same process begins afresh.
class GlobalStorage
{
public:
    // Zero at load.
    static GlobalStorage sm_instance;

    // The slots are owned by their subsystems, which clean up themselves; nothing is left for the record.
    static void release();

    hgr::Globals* hgrGlobals;
    lang_Globals* langGlobals;
    framework::App* app;
};

} // namespace lang
