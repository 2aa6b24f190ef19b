// CPtrList: a doubly linked list of untyped pointers. Nodes come from blocks of nBlockSize nodes
// and are recycled through a free list, so adding and removing in a steady state allocates
// nothing; the blocks are freed when the list becomes empty and when it is destroyed.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/afx/Position.h"

class CPtrList : public CObject {
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList() override;
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    // Head and tail access on an empty list throws std::out_of_range.
    void* GetHead() const;
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* element);
    POSITION AddTail(void* element);

    POSITION GetHeadPosition() const { return toPosition(m_head); }
    POSITION GetTailPosition() const { return toPosition(m_tail); }
    // Return the element at pos and move pos to the next (previous) one, nullptr past the end.
    void* GetNext(POSITION& pos) const;
    void* GetPrev(POSITION& pos) const;
    void* GetAt(POSITION pos) const { return toNode(pos)->data; }
    void SetAt(POSITION pos, void* element) { toNode(pos)->data = element; }
    void RemoveAt(POSITION pos);
    // A null pos inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, void* element);
    POSITION InsertAfter(POSITION pos, void* element);

    // The first element equal to value after the given position (from the head when null).
    POSITION Find(void* value, POSITION after = nullptr) const;
    // The position of the index-th element from the head, or nullptr when out of range.
    POSITION FindIndex(int index) const;
    void RemoveAll();

private:
    struct Node {
        Node* next;
        Node* prev;
        void* data;
    };
    struct Block;

    static POSITION toPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* toNode(POSITION pos) { return reinterpret_cast<Node*>(pos); }

    Node* newNode(Node* prev, Node* next, void* data);
    void freeNode(Node* node);
    void freeBlocks();

    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    Node* m_free = nullptr;
    Block* m_blocks = nullptr;
    int m_count = 0;
    int m_blockSize;
};
