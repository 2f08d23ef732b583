// The framework's plain doubly linked list of data pointers: a head node, the nodes after
// it, and the last node. The list owns its nodes, never the data they point at.
#pragma once
#include <cstdint>

struct CKRVListNode {
  CKRVListNode* next = nullptr;
  CKRVListNode* previous = nullptr;
  void* data = nullptr;
};

struct CKRVNodeList {
  int32_t count = 0;
  CKRVListNode* head = nullptr;
  CKRVListNode* last = nullptr;
};

// Frees the head node and every node after it; the list is then empty.
void FreeNodeChain(CKRVNodeList* list);

// Links a new node holding `data` in directly before `before`, or, without it, directly
// after the head node (a list without a head node gets the new node as its head). The
// count grows by one; answers the new node.
CKRVListNode* InsertListNode(CKRVNodeList* list, CKRVListNode* before, void* data);
