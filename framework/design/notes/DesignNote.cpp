// CKRVDesignNote: the items every design element shares, and the reference-collecting pass.
#include "design/notes/DesignNote.h"

#include "design/notes/NoteItemSteps.h"
#include "richtext/location/LocationPath.h"
#include "richtext/rewrite/ReferenceCollector.h"

namespace {

// Location code of the entry the design properties are walked under ("Korvane Properties").
constexpr int32_t kPropertiesLocation = 11;

// Derived classes such as CKRVAgent run this table through the base Rewrite before their own, so
// an item added here is visited for them too and should not be repeated in their tables.
constexpr NoteItemStep kCommonItems[] = {
    {"$TITLE", 13},
    {"$Class", 2, REWRITE_REMOVE_EMPTY},
    {"$Comment", 1, REWRITE_REMOVE_EMPTY},
    {"$TemplateBuild", 153},
    {"$TemplateBuildName", 154},
    {"$TemplateBuildTool", 155},
    {"$KRVProperties", KEEP_DETAIL_KIND, 0, kPropertiesLocation},
    {"$FrameInfo", 62},
};

}  // namespace

KRVSTATUS CKRVDesignNote::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                  void* userData) {
  // Done before the first step, so that the path names this note while its items are walked.
  if (path) path->SetNote(GetNoteHandle());
  return RunItemSteps(NoteWalk{GetNoteHandle(), flags, path, callback, userData}, kCommonItems);
}

KRVSTATUS CKRVDesignNote::RunCollectingPass(CKRVLocationPath* path, DBHANDLE database, DesignReferenceList* list) {
  ReferenceCollector collector;
  collector.path = path;
  collector.database = database;
  collector.references = list;
  // The call is virtual: for a CKRVAgent it walks the agent's own table too. The collector lives
  // on this stack frame, so its address is good only until the walk returns.
  return Rewrite(COLLECT_PASS_FLAGS, path, CollectTextReferences, &collector);
}

KRVSTATUS CKRVDesignNote::CollectReferences(uint32_t, CKRVLocationPath* path, DBHANDLE database,
                                            DesignReferenceList* list) {
  return RunCollectingPass(path, database, list);
}
