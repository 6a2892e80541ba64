#pragma once

struct cJSON;

namespace util
{

// Read-only view over a parsed JSON value, for the replies of the level server. A view made by parsing a
// text owns the tree and frees it when destroyed; every other view refers into a tree owned elsewhere and
// must not outlive its owner. Getters fall back on a missing or wrongly typed value; names match without
// regard to letter case.
class JSONObject
{
public:
    JSONObject();
    // Owns the parsed tree; an invalid text gives a view without value.
    explicit JSONObject(const char* text);
    JSONObject(cJSON* value);
    // Refers to the other's value without owning it.
    JSONObject(const JSONObject& other);
    // Takes over the other's tree, so an owning view can be returned by value.
    JSONObject(JSONObject&& other);
    ~JSONObject();

    // Refers to the other's value. A view that owns a tree keeps it until it is destroyed, so views into
    // it stay valid.
    JSONObject& operator=(const JSONObject& other);
    // As the copy, except that an other view that owns a tree exchanges tree and value with this one: the
    // moved-from view then holds this view's former tree and value, which stay alive with it.
    JSONObject& operator=(JSONObject&& other);

    // True without a value; a JSON null is a value.
    bool isNull() const { return m_value == nullptr; }
    // The number of children of an array or object, 0 without value.
    int getArraySize() const;

    // Members by name
    JSONObject getObject(const char* name) const;
    // The member's text when it is a string, else null; the text belongs to the tree.
    const char* getString(const char* name) const;
    int getInt(const char* name, int fallback) const;
    float getFloat(const char* name, float fallback) const;
    bool getBool(const char* name, bool fallback) const;

    // Elements by index
    JSONObject getObjectAt(int index) const;
    const char* getStringAt(int index) const;
    int getIntAt(int index) const;
    float getFloatAt(int index) const;
    bool getBoolAt(int index) const;

private:
    cJSON* m_tree;
    cJSON* m_value;
};

} // namespace util
