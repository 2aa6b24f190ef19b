// CPtrList: the framework's linked list with block-allocated, recycled nodes.
#include "platform/afx/CPtrList.h"

#include <cstddef>
#include <new>
#include <stdexcept>

// A block is a header followed by m_blockSize nodes in one allocation; blocks are chained so the
// list can free them all at once. Header and nodes are both pointer-aligned, so the nodes may
// follow the header directly.
struct CPtrList::Block {
    Block* next;
    Node* nodes() { return reinterpret_cast<Node*>(this + 1); }
};

CPtrList::CPtrList(int nBlockSize) : m_blockSize(nBlockSize > 0 ? nBlockSize : 1) {}

CPtrList::~CPtrList() { freeBlocks(); }

CPtrList::Node* CPtrList::newNode(Node* prev, Node* next, void* data) {
    static_assert(sizeof(Block) % alignof(Node) == 0 && alignof(Node) <= alignof(std::max_align_t));
    if (!m_free) {
        void* raw = ::operator new(sizeof(Block) + sizeof(Node) * std::size_t(m_blockSize));
        Block* block = static_cast<Block*>(raw);
        block->next = m_blocks;
        m_blocks = block;
        Node* nodes = block->nodes();
        // Chained in reverse so that nodes are handed out in address order.
        for (int i = m_blockSize - 1; i >= 0; --i) {
            nodes[i].next = m_free;
            m_free = &nodes[i];
        }
    }
    Node* node = m_free;
    m_free = node->next;
    node->prev = prev;
    node->next = next;
    node->data = data;
    ++m_count;
    return node;
}

void CPtrList::freeNode(Node* node) {
    node->next = m_free;
    m_free = node;
    if (--m_count == 0) RemoveAll();
}

void CPtrList::freeBlocks() {
    while (m_blocks) {
        Block* next = m_blocks->next;
        ::operator delete(m_blocks);
        m_blocks = next;
    }
    m_free = nullptr;
}

void CPtrList::RemoveAll() {
    freeBlocks();
    m_head = m_tail = nullptr;
    m_count = 0;
}

void* CPtrList::GetHead() const {
    if (!m_head) throw std::out_of_range("CPtrList::GetHead on an empty list");
    return m_head->data;
}

void* CPtrList::GetTail() const {
    if (!m_tail) throw std::out_of_range("CPtrList::GetTail on an empty list");
    return m_tail->data;
}

POSITION CPtrList::AddHead(void* element) {
    Node* node = newNode(nullptr, m_head, element);
    if (m_head) {
        m_head->prev = node;
    } else {
        m_tail = node;
    }
    m_head = node;
    return toPosition(node);
}

POSITION CPtrList::AddTail(void* element) {
    Node* node = newNode(m_tail, nullptr, element);
    if (m_tail) {
        m_tail->next = node;
    } else {
        m_head = node;
    }
    m_tail = node;
    return toPosition(node);
}

void* CPtrList::RemoveHead() {
    if (!m_head) throw std::out_of_range("CPtrList::RemoveHead on an empty list");
    void* data = m_head->data;
    RemoveAt(toPosition(m_head));
    return data;
}

void* CPtrList::RemoveTail() {
    if (!m_tail) throw std::out_of_range("CPtrList::RemoveTail on an empty list");
    void* data = m_tail->data;
    RemoveAt(toPosition(m_tail));
    return data;
}

void* CPtrList::GetNext(POSITION& pos) const {
    Node* node = toNode(pos);
    pos = toPosition(node->next);
    return node->data;
}

void* CPtrList::GetPrev(POSITION& pos) const {
    Node* node = toNode(pos);
    pos = toPosition(node->prev);
    return node->data;
}

void CPtrList::RemoveAt(POSITION pos) {
    Node* node = toNode(pos);
    if (node->prev) {
        node->prev->next = node->next;
    } else {
        m_head = node->next;
    }
    if (node->next) {
        node->next->prev = node->prev;
    } else {
        m_tail = node->prev;
    }
    freeNode(node);
}

POSITION CPtrList::InsertBefore(POSITION pos, void* element) {
    if (!pos) return AddHead(element);
    Node* at = toNode(pos);
    Node* node = newNode(at->prev, at, element);
    if (at->prev) {
        at->prev->next = node;
    } else {
        m_head = node;
    }
    at->prev = node;
    return toPosition(node);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* element) {
    if (!pos) return AddTail(element);
    Node* at = toNode(pos);
    Node* node = newNode(at, at->next, element);
    if (at->next) {
        at->next->prev = node;
    } else {
        m_tail = node;
    }
    at->next = node;
    return toPosition(node);
}

POSITION CPtrList::Find(void* value, POSITION after) const {
    for (Node* node = after ? toNode(after)->next : m_head; node; node = node->next) {
        if (node->data == value) return toPosition(node);
    }
    return nullptr;
}

POSITION CPtrList::FindIndex(int index) const {
    if (index < 0 || index >= m_count) return nullptr;
    Node* node = m_head;
    while (index-- > 0) node = node->next;
    return toPosition(node);
}
