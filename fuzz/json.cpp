// The JSON view over the level server's replies: a reply text is parsed and walked through every getter,
// by index and by name, and the views are copied and moved around while views into their trees are used.
// The library's own reading of the same text tells what each element holds.

#include "support/FuzzTarget.h"
#include "support/require.h"
#include "util/JSONObject.h"

#include <cJSON.h>

#include <cstring>
#include <string>
#include <utility>

namespace
{

bool SameText(const char* a, const char* b)
{
    return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

void Walk(const util::JSONObject& view, const cJSON* reference)
{
    const int count = view.getArraySize();
    fuzz::require(
        count == (cJSON_IsArray(reference) || cJSON_IsObject(reference) ? cJSON_GetArraySize(reference) : 0),
        "a view counts the children of its value");
    int index = 0;
    for (const cJSON* child = reference->child; child; child = child->next, ++index)
    {
        fuzz::require(SameText(view.getStringAt(index), cJSON_IsString(child) ? child->valuestring : nullptr),
                      "an element's text is the element's");
        view.getIntAt(index);
        view.getFloatAt(index);
        view.getBoolAt(index);
        if (child->string)
        {
            const util::JSONObject member = view.getObject(child->string);
            fuzz::require(!member.isNull(), "a member is found by its name");
            view.getString(child->string);
            view.getInt(child->string, -1);
            view.getFloat(child->string, -1.0f);
            view.getBool(child->string, true);
        }
        Walk(view.getObjectAt(index), child);
    }
    // Past the end and before the start nothing is found.
    fuzz::require(view.getObjectAt(count).isNull() && view.getObjectAt(-1).isNull(),
                  "no element outside the list");
    fuzz::require(view.getStringAt(count) == nullptr && view.getIntAt(-1) == 0, "no value outside the list");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    cJSON* const reference = cJSON_Parse(text.c_str());
    util::JSONObject reply(text.c_str());
    fuzz::require((reference == nullptr) == reply.isNull(),
                  "a view has a value exactly when the text parses");
    if (reference)
    {
        Walk(reply, reference);
        // A view into an owned tree outlives the moves of its owner, which keeps the tree alive.
        const util::JSONObject first = reply.getObjectAt(0);
        util::JSONObject other("[1]");
        other = std::move(reply);
        Walk(other, reference);
        if (!first.isNull())
        {
            Walk(first, reference->child);
        }
        util::JSONObject moved(std::move(other));
        Walk(moved, reference);
        // The moved-from reply holds the tree the other view gave up.
        cJSON* const one = cJSON_Parse("[1]");
        Walk(reply, one);
        cJSON_Delete(one);
    }
    cJSON_Delete(reference);
    return 0;
}
