#include "world/levels/LevelTexts.h"

#include <atomic>

namespace zq
{

namespace
{

// Levels are also built on the sharing workers.
std::atomic<const LevelTexts*> s_installed{nullptr};

} // namespace

void LevelTexts::Install(const LevelTexts* texts)
{
    s_installed.store(texts);
}

lang::String LevelTexts::Get(const lang::String& id)
{
    const LevelTexts* const texts = s_installed.load();
    return texts != nullptr ? texts->GetLocalizedString(id) : id;
}

} // namespace zq
