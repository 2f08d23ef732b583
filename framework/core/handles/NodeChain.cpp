/*
 * Keeps head, last, count and both links of each neighbour in step while nodes are inserted or
 * freed.
 */
#include "core/handles/NodeChain.h"

void FreeNodeChain(CKRVNodeList* list) {
  while (list->head) {
    // Read before the delete, as the node's links go with it.
    CKRVListNode* next = list->head->next;
    delete list->head;
    list->head = next;
  }
  list->last = nullptr;
  list->count = 0;
}

namespace {

void LinkAfter(CKRVNodeList* list, CKRVListNode* anchor, CKRVListNode* node) {
  node->previous = anchor;
  node->next = anchor->next;
  if (anchor->next)
    anchor->next->previous = node;
  else
    list->last = node;
  // Set last, because the steps above still need the anchor's old successor.
  anchor->next = node;
}

void LinkBefore(CKRVNodeList* list, CKRVListNode* anchor, CKRVListNode* node) {
  node->next = anchor;
  node->previous = anchor->previous;
  if (anchor->previous)
    anchor->previous->next = node;
  else
    list->head = node;
  anchor->previous = node;
}

}  // namespace

CKRVListNode* InsertListNode(CKRVNodeList* list, CKRVListNode* before, void* data) {
  auto* node = new CKRVListNode;
  node->data = data;
  // Without `before`, adding X to A, B gives A, X, B.
  if (before)
    LinkBefore(list, before, node);
  else if (list->head)
    LinkAfter(list, list->head, node);
  else
    list->head = list->last = node;
  ++list->count;
  return node;
}
