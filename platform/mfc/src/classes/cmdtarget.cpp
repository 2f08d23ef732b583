// Command targets: walking message maps, most-derived class first.
#include "afxwin.h"

// Finds and runs handlers by walking from the object's own map to its bases, until a map has no
// pfnGetBaseMap. OnCmdMsg packs a command into AFX_MSGARGS and hands it to DispatchEntries;
// FindMessageEntry makes the same search without calling a handler. Within a map, entries are
// tried in order.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The entry with a null pfn ends a list; a map without one would be read past its end.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

namespace {

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
  return entry.nMessage == message && entry.nCode == code && id >= entry.nID && id <= entry.nLastID;
}

}  // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (Matches(*entry, message, code, id)) return entry;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::DispatchEntries(UINT message, UINT code, UINT id, AFX_MSGARGS& args) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn; ++entry) {
      if (!Matches(*entry, message, code, id)) continue;
      args.id = id;
      // A handler that returns FALSE passes the message on, so a later entry or a base class can
      // still take it.
      if (entry->pfn(this, args)) return TRUE;
    }
  }
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* extra, void*) {
  AFX_MSGARGS args{WM_COMMAND, 0, 0, 0, nID, extra};
  return DispatchEntries(WM_COMMAND, (UINT)nCode, nID, args);
}
