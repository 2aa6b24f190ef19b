// CPtrArray: a growable array of untyped pointers, indexed from 0.
#pragma once

#include <vector>

#include "platform/afx/CObject.h"

class CPtrArray : public CObject {
public:
    CPtrArray() = default;

    int GetSize() const { return int(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    // New elements are null. growBy is accepted for the framework's signature; storage grows
    // geometrically regardless.
    void SetSize(int newSize, int growBy = -1);

    // Indexes outside 0 .. GetUpperBound() throw std::out_of_range rather than touch memory.
    void* GetAt(int index) const { return m_items.at(checked(index)); }
    void SetAt(int index, void* element) { m_items.at(checked(index)) = element; }
    void*& ElementAt(int index) { return m_items.at(checked(index)); }
    void* operator[](int index) const { return GetAt(index); }
    void*& operator[](int index) { return ElementAt(index); }

    // Appends and returns the new element's index.
    int Add(void* element);
    // Inserts count copies of element before index; an index past the end first grows the array
    // with nulls up to it.
    void InsertAt(int index, void* element, int count = 1);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_items.clear(); }

    void** GetData() { return m_items.data(); }
    void* const* GetData() const { return m_items.data(); }

private:
    // Negative indexes become out of range for the vector's own check.
    static std::size_t checked(int index) {
        return index < 0 ? std::size_t(-1) : std::size_t(index);
    }

    std::vector<void*> m_items;
};
