// CKRVAgent and CKRVWebService.
#include <cstring>

#include "core/items/ItemText.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/notes/NoteItemSteps.h"
#include "design/notes/NoteReferences.h"
#include "richtext/location/LocationPath.h"

namespace {

// "P" in "$AssistFlags": the agent's own items are found, never replaced.
constexpr char kProtectedFlag = 'P';

// The action first; an agent without one (its script in "$AgentHScript") still has the rest
// walked. Each script's object code comes after its source. "$Comment" is the common walk's
// alone: a second visit would replace again in what the first wrote.
constexpr NoteItemStep kAgentItems[] = {
    {"$AssistAction", KEEP_DETAIL_KIND, 0, 0, STEP_SELECTION_FORMULA},
    {"$AgentHScript", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_SCRIPT, 0, STEP_SELECTION_FORMULA},
    {"$AgentHScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
    {"$AssistQuery"},
    {"$AssistAction_Ex"},
    {"$MachineName", 46},
    {"$OnBehalfOf", 165},
};

constexpr NoteItemStep kWebServiceItems[] = {
    {"$WSPortName", 144},
    {"$WSPortType", 145},
    {"$WSPortClass", 146},
    {"$WSEltName", 147},
};

bool IsProtected(NOTEHANDLE note) {
  CKRVString flags;
  return ReadTextItem(note, "$AssistFlags", flags) == 0 && std::strchr(flags, kProtectedFlag) != nullptr;
}

}  // namespace

KRVSTATUS CKRVAgent::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  const NOTEHANDLE note = GetNoteHandle();
  if (IsProtected(note)) flags |= REWRITE_FIND_ONLY;
  return RunItemSteps(NoteWalk{note, flags, path, callback, userData}, kAgentItems);
}

KRVSTATUS CKRVWebService::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                  void* userData) {
  if (KRVSTATUS status = CKRVAgent::Rewrite(flags, path, callback, userData)) return status;
  if (IsProtected(GetNoteHandle())) flags |= REWRITE_FIND_ONLY;
  return RunItemSteps(NoteWalk{GetNoteHandle(), flags, path, callback, userData}, kWebServiceItems);
}

KRVSTATUS CKRVAgent::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                       DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  const NOTEHANDLE note = GetNoteHandle();
  if (CollectCompositeReferences(note, "$AssistAction", mode, path, database, list)) return 0;
  return MissingAsZero(CollectCompositeReferences(note, "$AssistQuery", mode, path, database, list));
}
