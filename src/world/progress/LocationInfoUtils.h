#pragma once

#include "lang/String.h"

namespace zq
{

struct LocationInfo;

// Loads, saves and edits level lists and turns a level of a location into the path of its file.
class LocationInfoUtils
{
public:
    static const int ChapterCount = 4;

    // Built-in chapter 0 to 3 from the assets; any other index leaves a new, empty record. A file that
    // cannot be read gives an empty list with the index set.
    static void Load(LocationInfo& info, int index);
    // A location of the data directory; its index stays -1.
    static void LoadFromDocs(LocationInfo& info, const lang::String& folder);
    // True once the location file of the data-directory folder is in place.
    static bool Save(const LocationInfo& info, const lang::String& folder);
    // The name of a folder's location file, beside its levels.
    static lang::String GetLocationFileName();

    // The level file's path without extension, or an empty text for an index outside the list or a
    // name that is not a plain file name.
    static lang::String CreateLevelPathName(const LocationInfo& info, int levelIndex);
    // Compared without regard to case; -1 when absent.
    static int GetLevelIndex(const LocationInfo& info, const char* name);
    // False, with the list unchanged, when it is full or the name is no plain file name that fits.
    static bool AddLevel(LocationInfo& info, const lang::String& name);
    // False for an index outside the list.
    static bool RemoveLevel(LocationInfo& info, int levelIndex);
    // Appends a number to name that makes it differ from every listed name ignoring case. The base is cut
    // so that the result fits both the caller's capacity and a level name; a capacity without room for a
    // byte of the base and five digits leaves name as it is.
    static void GenerateUniqueFilename(const LocationInfo& info, char* name, int capacity);
    static int GetMaxStarCount(const LocationInfo& info);
    // The level count kept within the record's capacity, for records filled by any hand.
    static int GetLevelCount(const LocationInfo& info);

    // What a level name must be before it becomes part of a path: a plain file name that is none of the
    // names the data directory gives its own files (a level list, a solution, the progress file, the
    // solution cache list), whatever its case.
    static bool IsValidLevelName(const char* name);
};

} // namespace zq
