// Stepping through lists of collected objects with a cursor the caller keeps: a fresh
// cursor starts at the first node, each call moves to the next one, and the end answers
// MSG_ENTRY_NOT_FOUND with the output left alone.
#pragma once
#include <cstddef>

#include "core/messages/FrameworkMessageIds.h"
#include "design/references/DesignReference.h"

// The cursor of a standard sequence (list, vector ...): empty until a node was handed out.
template <class List>
struct ListCursor {
  typename List::const_iterator at{};
  bool started = false;
};

template <class List>
KRVSTATUS ListIteratorNext(const List& list, ListCursor<List>* cursor, const typename List::value_type** element) {
  const auto next = cursor->started ? std::next(cursor->at) : list.begin();
  if (next == list.end()) return MSG_ENTRY_NOT_FOUND;
  cursor->at = next;
  cursor->started = true;
  *element = &*next;
  return 0;
}

// The collected design references: the cursor counts the references handed out (0: none yet).
inline KRVSTATUS ListIteratorNext2(const DesignReferenceList& list, size_t* cursor, const DesignReference** element) {
  if (*cursor >= list.GetCount()) return MSG_ENTRY_NOT_FOUND;
  *element = &list.GetReference((*cursor)++);
  return 0;
}
