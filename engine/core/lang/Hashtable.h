#pragma once

#include "lang/Hash.h"
#include "lang/Object.h"

#include <utility>

namespace lang
{

template <class K, class V> class HashtableIterator;

// One slot of a hash chain. A free pair keeps its place in the chain and is reused.
template <class K, class V> struct HashtablePair
{
    K key = K();
    V value = V();
    HashtablePair* next = nullptr;
    bool used = false;
};

// The bucket count that follows capacity: the primes 37, 67, ..., 129403, then odd steps of 129403.
int Hashtable_getLargerInt(int capacity);

// Chained hash map. The first pair of every chain lives in the bucket table; the table grows before an
// insertion would reach three quarters of its capacity and never shrinks. A missing key reads as the
// table's default value. Lookups through the const operator[] still file the key, so the storage is mutable.
template <class K, class V, class H = Hash<K>> class Hashtable : public Object
{
public:
    Hashtable() { defaults(); }
    Hashtable(const Hashtable& other) : Object(other)
    {
        defaults();
        copyFrom(other);
    }
    ~Hashtable() override { destroy(); }

    Hashtable& operator=(const Hashtable& other)
    {
        if (this != &other)
        {
            destroy();
            copyFrom(other);
        }
        return *this;
    }

    // Files the default value under a missing key; grows first when the next insertion would reach the
    // threshold, even when the key is present.
    V& operator[](const K& key) { return file(key); }
    const V& operator[](const K& key) const { return file(key); }

    void put(const K& key, const V& value) { file(key) = value; }

    // The value under key, or the default value; never files the key.
    const V& get(const K& key) const
    {
        const HashtablePair<K, V>* const pair = find(key);
        return pair ? pair->value : m_defaultValue;
    }

    bool containsKey(const K& key) const { return find(key) != nullptr; }

    // The pair becomes free; an overflow pair is unlinked and freed, a bucket pair stays for reuse.
    void remove(const K& key)
    {
        if (m_count == 0)
        {
            return;
        }
        HashtablePair<K, V>* const first = &m_table[bucket(key, m_capacity)];
        HashtablePair<K, V>* previous = nullptr;
        for (HashtablePair<K, V>* pair = first; pair; previous = pair, pair = pair->next)
        {
            if (pair->used && pair->key == key)
            {
                --m_count;
                if (previous)
                {
                    previous->next = pair->next;
                    delete pair;
                }
                else
                {
                    pair->used = false;
                    pair->key = K();
                    pair->value = V();
                }
                return;
            }
        }
    }

    // Frees every pair's contents but keeps the bucket table and the overflow pairs.
    void clear()
    {
        for (int i = 0; i < m_capacity; ++i)
        {
            for (HashtablePair<K, V>* pair = &m_table[i]; pair; pair = pair->next)
            {
                if (pair->used)
                {
                    pair->used = false;
                    pair->key = K();
                    pair->value = V();
                    --m_count;
                }
            }
        }
    }

    // Frees the overflow pairs and the bucket table and returns to the empty state.
    void destroy()
    {
        deallocateTable(m_table, m_capacity);
        defaults();
    }

    int size() const { return m_count; }
    int capacity() const { return m_capacity; }
    const V& defaultValue() const { return m_defaultValue; }

private:
    friend class HashtableIterator<K, V>;

    static constexpr float LOAD_FACTOR = 0.75f;

    static int bucket(const K& key, int capacity)
    {
        return static_cast<int>((H()(key) & 0x7fffffffu) % static_cast<unsigned int>(capacity));
    }

    void defaults()
    {
        m_capacity = 0;
        m_table = nullptr;
        m_loadFactor = LOAD_FACTOR;
        m_count = 0;
        m_threshold = 0;
    }

    void copyFrom(const Hashtable& other)
    {
        if (other.m_count == 0)
        {
            return;
        }
        m_table = allocateTable(other.m_capacity);
        m_capacity = other.m_capacity;
        for (int i = 0; i < other.m_capacity; ++i)
        {
            for (const HashtablePair<K, V>* pair = &other.m_table[i]; pair; pair = pair->next)
            {
                if (pair->used)
                {
                    HashtablePair<K, V>* const copy = getPair(m_table, m_capacity, pair->key);
                    copy->value = pair->value;
                    copy->used = true;
                }
            }
        }
        m_loadFactor = other.m_loadFactor;
        m_count = other.m_count;
        m_threshold = other.m_threshold;
    }

    V& file(const K& key) const
    {
        if (m_count + 1 >= m_threshold)
        {
            grow();
        }
        HashtablePair<K, V>* const pair = getPair(m_table, m_capacity, key);
        if (!pair->used)
        {
            pair->used = true;
            ++m_count;
        }
        return pair->value;
    }

    const HashtablePair<K, V>* find(const K& key) const
    {
        if (m_count == 0)
        {
            return nullptr;
        }
        for (const HashtablePair<K, V>* pair = &m_table[bucket(key, m_capacity)]; pair; pair = pair->next)
        {
            if (pair->used && pair->key == key)
            {
                return pair;
            }
        }
        return nullptr;
    }

    // The used pair holding key, else a free pair of its chain (reused or newly linked after the chain's
    // first pair) set to key and the default value, still free.
    HashtablePair<K, V>* getPair(HashtablePair<K, V>* table, int capacity, const K& key) const
    {
        HashtablePair<K, V>* const first = &table[bucket(key, capacity)];
        HashtablePair<K, V>* free = nullptr;
        for (HashtablePair<K, V>* pair = first; pair; pair = pair->next)
        {
            if (!pair->used)
            {
                free = pair;
            }
            else if (pair->key == key)
            {
                return pair;
            }
        }
        if (free)
        {
            free->key = key;
            free->value = m_defaultValue;
            return free;
        }
        first->next = new HashtablePair<K, V>{key, m_defaultValue, first->next, false};
        return first->next;
    }

    // Moves every used pair into a larger table. The result is what inserting each pair in turn would give
    // (a free bucket pair first, else a pair linked right after it); old overflow pairs are relinked rather
    // than reallocated.
    void grow() const
    {
        const int capacity = Hashtable_getLargerInt(m_capacity);
        HashtablePair<K, V>* const table = allocateTable(capacity);
        for (int i = 0; i < m_capacity; ++i)
        {
            HashtablePair<K, V>* pair = &m_table[i];
            while (pair)
            {
                HashtablePair<K, V>* const next = pair->next;
                const bool overflow = pair != &m_table[i];
                if (!pair->used)
                {
                    if (overflow)
                    {
                        delete pair;
                    }
                }
                else
                {
                    HashtablePair<K, V>* const first = &table[bucket(pair->key, capacity)];
                    if (!first->used)
                    {
                        first->key = std::move(pair->key);
                        first->value = std::move(pair->value);
                        first->used = true;
                        if (overflow)
                        {
                            delete pair;
                        }
                    }
                    else if (overflow)
                    {
                        pair->next = first->next;
                        first->next = pair;
                    }
                    else
                    {
                        first->next = new HashtablePair<K, V>{std::move(pair->key), std::move(pair->value),
                                                              first->next, true};
                    }
                }
                pair = next;
            }
        }
        delete[] m_table;
        m_table = table;
        m_capacity = capacity;
        m_threshold = static_cast<int>(capacity * m_loadFactor);
    }

    static HashtablePair<K, V>* allocateTable(int capacity) { return new HashtablePair<K, V>[capacity]; }

    static void deallocateTable(HashtablePair<K, V>* table, int capacity)
    {
        for (int i = 0; i < capacity; ++i)
        {
            HashtablePair<K, V>* pair = table[i].next;
            while (pair)
            {
                HashtablePair<K, V>* const next = pair->next;
                delete pair;
                pair = next;
            }
        }
        delete[] table;
    }

    mutable int m_capacity;
    mutable HashtablePair<K, V>* m_table;
    float m_loadFactor;
    mutable int m_count;
    mutable int m_threshold;
    V m_defaultValue = V();
};

} // namespace lang
