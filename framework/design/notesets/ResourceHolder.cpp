// The release of each kind of held object, one table entry per kind.
#include "design/notesets/ResourceHolder.h"

#include <iterator>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "core/string/KRVString.h"
#include "design/notesets/NoteSet.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"

namespace {

// Deleting through a void pointer would not run the destructor, so T must be the type the object
// was created as.
template <typename T>
void DeleteAs(void* object) {
  delete static_cast<T*>(object);
}

void DestroyNoteSet(void* object) { CKRVNoteSet::Destroy(static_cast<CKRVNoteSet*>(object)); }

void CloseProgressWindow(void* window) {
  SendHostUI(HUI_PROGRESS_CLOSE, reinterpret_cast<HUIVALUE>(window), 0);
}

void PopLocation(void* path) { CKRVLocationPath::Pop(static_cast<CKRVLocationPath*>(path)); }

void DestroyLocationPath(void* path) { CKRVLocationPath::Destroy(static_cast<CKRVLocationPath*>(path)); }

// Indexed by kind, RK_GROW_BUFFER to RK_STRING_LIST.
constexpr void (*kReleases[])(void*) = {
    DeleteAs<CKRVGrowBuffer>, DestroyNoteSet, CloseProgressWindow,
    DeleteAs<DesignReference>, DeleteAs<DesignReferenceList>, DeleteAs<CKRVNoteIdMap>,
    PopLocation, DestroyLocationPath, DeleteAs<std::vector<CKRVString>>,
};
// Checks the count only: two swapped entries still compile, yet would release objects as the wrong
// type.
static_assert(std::size(kReleases) == RK_NONE, "one release per kind below RK_NONE");

}  // namespace

void CKRVResourceHolder::Release() {
  // The range test guards the table index: kind 8 picks the last entry, while 9 or a negative kind
  // calls nothing.
  const bool releases = owns && object && kind >= 0 && kind < RK_NONE;
  if (releases) kReleases[kind](object);
  // Cleared even for an object not owned, so a later call or the destructor does nothing; kind
  // keeps its value.
  object = nullptr;
  owns = false;
}
