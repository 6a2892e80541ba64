/*
 * Reads a cJSON tree through views of two pointers: m_tree, null in a view that owns nothing, and
 * m_value, the node looked at. A getter finds the child with member or element, then converts it
 * with a typed helper. A missing child stays null on the way and ends as the fallback, so lookups
 * chain without tests between them.
 */
#include "util/JSONObject.h"

#include <cJSON.h>

namespace util
{

namespace
{

cJSON* member(const cJSON* value, const char* name)
{
    return value ? cJSON_GetObjectItem(value, name) : nullptr;
}

cJSON* element(const cJSON* value, int index)
{
    // An index outside the list gives null; cJSON walks from the first child, so later elements
    // take longer.
    return value ? cJSON_GetArrayItem(value, index) : nullptr;
}

const char* stringOf(const cJSON* value)
{
    return cJSON_IsString(value) ? value->valuestring : nullptr;
}

int intOf(const cJSON* value, int fallback)
{
    // cJSON has already cut off the fraction in valueint: 2.9 reads as 2.
    return cJSON_IsNumber(value) ? value->valueint : fallback;
}

float floatOf(const cJSON* value, float fallback)
{
    return cJSON_IsNumber(value) ? static_cast<float>(value->valuedouble) : fallback;
}

bool boolOf(const cJSON* value, bool fallback)
{
    return cJSON_IsBool(value) ? cJSON_IsTrue(value) != 0 : fallback;
}

} // namespace

JSONObject::JSONObject() : m_tree(nullptr), m_value(nullptr) {}

// m_value reads m_tree, which works because m_tree is declared first and so initialised first.
JSONObject::JSONObject(const char* text) : m_tree(text ? cJSON_Parse(text) : nullptr), m_value(m_tree) {}

JSONObject::JSONObject(cJSON* value) : m_tree(nullptr), m_value(value) {}

JSONObject::JSONObject(const JSONObject& other) : m_tree(nullptr), m_value(other.m_value) {}

JSONObject::JSONObject(JSONObject&& other) : m_tree(other.m_tree), m_value(other.m_value)
{
    // Leaves a single owner to free the tree; the other still refers to its value in it.
    other.m_tree = nullptr;
}

JSONObject::~JSONObject()
{
    cJSON_Delete(m_tree);
}

JSONObject& JSONObject::operator=(const JSONObject& other)
{
    m_value = other.m_value;
    return *this;
}

JSONObject& JSONObject::operator=(JSONObject&& other)
{
    // Covers v = v.getObject("a"): the temporary owns nothing, so v narrows to the member and
    // keeps the tree that the member lies in.
    if (!other.m_tree)
    {
        m_value = other.m_value;
        return *this;
    }
    // Each view keeps a value inside the tree it owns, so the moved-from view stays usable.
    cJSON* const tree = m_tree;
    cJSON* const value = m_value;
    m_tree = other.m_tree;
    m_value = other.m_value;
    other.m_tree = tree;
    other.m_value = value;
    return *this;
}

int JSONObject::getArraySize() const
{
    return m_value ? cJSON_GetArraySize(m_value) : 0;
}

JSONObject JSONObject::getObject(const char* name) const
{
    return JSONObject(member(m_value, name));
}

const char* JSONObject::getString(const char* name) const
{
    return stringOf(member(m_value, name));
}

int JSONObject::getInt(const char* name, int fallback) const
{
    return intOf(member(m_value, name), fallback);
}

float JSONObject::getFloat(const char* name, float fallback) const
{
    return floatOf(member(m_value, name), fallback);
}

bool JSONObject::getBool(const char* name, bool fallback) const
{
    return boolOf(member(m_value, name), fallback);
}

JSONObject JSONObject::getObjectAt(int index) const
{
    return JSONObject(element(m_value, index));
}

const char* JSONObject::getStringAt(int index) const
{
    return stringOf(element(m_value, index));
}

int JSONObject::getIntAt(int index) const
{
    // A missing element cannot be told from a stored 0.
    return intOf(element(m_value, index), 0);
}

float JSONObject::getFloatAt(int index) const
{
    return floatOf(element(m_value, index), 0.0f);
}

bool JSONObject::getBoolAt(int index) const
{
    return boolOf(element(m_value, index), false);
}

} // namespace util
