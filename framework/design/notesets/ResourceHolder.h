// CKRVResourceHolder: the owner of one framework object of a fixed set of kinds, released
// by its kind tag, so that a function can keep several differently typed temporary objects
// and release whatever it holds on every way out. Platform handles have their own owners.
#pragma once
#include <cstdint>

// Kinds: what the holder holds and how it is released.
enum : int32_t {
  RK_GROW_BUFFER = 0,        // CKRVGrowBuffer: deleted
  RK_NOTE_SET = 1,           // CKRVNoteSet: CKRVNoteSet::Destroy
  RK_PROGRESS_WINDOW = 2,    // a window of HUI_PROGRESS_OPEN: closed through the host callback
  RK_DESIGN_REFERENCE = 3,   // DesignReference: deleted
  RK_REFERENCE_LIST = 4,     // DesignReferenceList: deleted with every reference
  RK_MAP_OBJECT = 5,         // CKRVNoteIdMap: deleted with its map
  RK_LOCATION_ENTRY = 6,     // CKRVLocationPath the owner pushed one entry to: that entry popped
  RK_LOCATION_PATH = 7,      // CKRVLocationPath: CKRVLocationPath::Destroy
  RK_STRING_LIST = 8,        // std::vector<CKRVString>: deleted with its strings
  RK_NONE = 9,               // nothing
};

class CKRVResourceHolder {
 public:
  CKRVResourceHolder(void* heldObject, int32_t heldKind, bool owned) : object(heldObject), kind(heldKind), owns(owned) {}
  ~CKRVResourceHolder() { Release(); }
  CKRVResourceHolder(const CKRVResourceHolder&) = delete;
  CKRVResourceHolder& operator=(const CKRVResourceHolder&) = delete;

  // Releases the object by its kind when the holder owns it, once; a null object, or a
  // kind of RK_NONE or above, releases nothing. Releasing cannot fail.
  void Release();

  // Public, as holders are set directly; handing the object on means clearing owns.
  void* object;
  int32_t kind;
  bool owns;
};
