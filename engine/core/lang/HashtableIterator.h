#pragma once

#include "lang/Hashtable.h"

namespace lang
{

// Walks the used pairs of a table once, bucket by bucket and along each chain. A default-made iterator is
// the end; a new iterator over a table stands on its first used pair.
template <class K, class V> class HashtableIterator
{
public:
    HashtableIterator() : m_table(nullptr), m_lastBucket(-1), m_bucket(-1), m_pair(nullptr) {}

    template <class H>
    explicit HashtableIterator(const Hashtable<K, V, H>& table)
        : m_table(table.m_table), m_lastBucket(table.m_capacity - 1), m_bucket(-1), m_pair(nullptr)
    {
        ++*this;
    }

    HashtableIterator& operator++()
    {
        m_pair = m_pair ? m_pair->next : nullptr;
        while (!m_pair || !m_pair->used)
        {
            if (m_pair)
            {
                m_pair = m_pair->next;
            }
            else if (m_bucket < m_lastBucket)
            {
                m_pair = &m_table[++m_bucket];
            }
            else
            {
                m_pair = nullptr;
                break;
            }
        }
        return *this;
    }

    const K& key() const { return m_pair->key; }
    const V& value() const { return m_pair->value; }

    friend bool operator==(const HashtableIterator& a, const HashtableIterator& b)
    {
        return a.m_pair == b.m_pair;
    }
    friend bool operator!=(const HashtableIterator& a, const HashtableIterator& b)
    {
        return a.m_pair != b.m_pair;
    }

private:
    const HashtablePair<K, V>* m_table;
    int m_lastBucket;
    int m_bucket;
    const HashtablePair<K, V>* m_pair;
};

} // namespace lang
