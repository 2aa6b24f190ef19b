// CPtrArray: the framework's pointer array over std::vector.
#include "platform/afx/CPtrArray.h"

#include <stdexcept>

void CPtrArray::SetSize(int newSize, int /*growBy*/) {
    if (newSize < 0) throw std::out_of_range("CPtrArray::SetSize");
    m_items.resize(std::size_t(newSize), nullptr);
}

int CPtrArray::Add(void* element) {
    m_items.push_back(element);
    return GetUpperBound();
}

void CPtrArray::InsertAt(int index, void* element, int count) {
    if (index < 0 || count < 0) throw std::out_of_range("CPtrArray::InsertAt");
    if (std::size_t(index) > m_items.size()) m_items.resize(std::size_t(index), nullptr);
    m_items.insert(m_items.begin() + index, std::size_t(count), element);
}

void CPtrArray::RemoveAt(int index, int count) {
    if (index < 0 || count < 0 || std::size_t(index) + std::size_t(count) > m_items.size())
        throw std::out_of_range("CPtrArray::RemoveAt");
    m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
}
