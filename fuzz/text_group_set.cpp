// The text reader as the localisation service meets its text file: the input is the file. Every listed
// locale of an accepted file loads a group that the set then hands out, has no group, or fails with an
// error, after which the set hands out nothing for it; "ALL" answers the first locale's group; releasing
// "ALL" leaves nothing loaded. A file in the writer's form, chunked or legacy, loads the writer's texts.

#include "game/TextChunk.h"
#include "game/TextGroupSet.h"
#include "lang/Exception.h"
#include "lang/Throwable.h"
#include "support/AssetHost.h"
#include "support/FuzzTarget.h"
#include "support/require.h"

#include <cstring>
#include <functional>
#include <string>

namespace
{

const char* const FILE_NAME = "fuzz/texts.dat";
// Each load reads the file again: a few locales show every path.
const int MOST_LOCALES = 8;

bool refused(const std::function<void()>& work)
{
    try
    {
        work();
    }
    catch (const lang::Throwable&)
    {
        return true;
    }
    return false;
}

// The writer's content of the file, when the file is exactly what the writer makes.
bool writerForm(const uint8_t* data, size_t size, game::TextChunk& chunk)
{
    const auto word = [&](size_t at)
    { return static_cast<size_t>(data[at]) << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3]; };
    if (size >= 18 && std::memcmp(data, "LU4M", 4) == 0 && std::memcmp(data + 8, "TEXT", 4) == 0 &&
        word(4) == size - 8 && word(12) == size - 16 && data[16] == 0 && data[17] == 1)
    {
        return chunk.read(data + 18, static_cast<int>(size - 18));
    }
    return chunk.readLegacy(data, static_cast<int>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::AssetHost::instance().put(FILE_NAME, std::string(reinterpret_cast<const char*>(data), size));
    const lang::Ptr<game::TextGroupSet> set = new game::TextGroupSet(FILE_NAME);
    if (refused([&] { set->loadLocaleCodes(); }))
    {
        return 0;
    }
    game::TextChunk written;
    const bool known = writerForm(data, size, written);
    const lang::Array<lang::String>& locales = set->getLocales();
    fuzz::require(!known || locales.size() == written.locales.size(), "the writer's locales are read");
    const int count = locales.size() < MOST_LOCALES ? locales.size() : MOST_LOCALES;
    for (int k = 0; k < count; ++k)
    {
        const lang::String& locale = locales[k];
        game::TextGroup* group = nullptr;
        const bool failed = refused([&] { group = set->loadTextGroup(locale); });
        fuzz::require(!known || !failed, "the writer's texts load");
        if (!group)
        {
            continue;
        }
        fuzz::require(set->getTextGroup(locale) == group, "a loaded group is handed out");
        lang::Array<lang::String> ids;
        group->getIDs(ids);
        const int first = locales.indexOf(locale);
        if (known && first < written.groups.size())
        {
            // The last text of an ID listed twice is the one kept.
            int distinct = 0;
            for (int i = 0; i < written.ids.size(); ++i)
            {
                int last = i;
                for (int j = i + 1; j < written.ids.size(); ++j)
                {
                    last = written.ids[j] == written.ids[i] ? j : last;
                }
                distinct += written.ids.indexOf(written.ids[i]) == i ? 1 : 0;
                fuzz::require(group->get(written.ids[i]) == written.groups[first][last],
                              "each ID has its text");
            }
            fuzz::require(ids.size() == distinct, "the group holds the writer's IDs");
        }
    }
    game::TextGroup* all = nullptr;
    if (count == locales.size() && !refused([&] { all = set->loadTextGroup("ALL"); }))
    {
        fuzz::require(all ? all == set->getTextGroup(locales[0])
                          : locales.size() == 0 || refused([&] { set->getTextGroup(locales[0]); }),
                      "ALL answers the first locale's group");
    }
    set->releaseTextGroup("ALL");
    for (int k = 0; k < count; ++k)
    {
        fuzz::require(refused([&] { set->getTextGroup(locales[k]); }), "nothing stays loaded");
    }
    return 0;
}
