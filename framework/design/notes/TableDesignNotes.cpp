// The design-note classes whose walks are short tables of items: the database icon note,
// shared fields and columns, navigators, framesets, help documents, V3 macros, database
// scripts, script libraries, web service consumers, replication formulas and data
// connections.
#include <cstring>
#include <string>

#include "core/design/DesignElementKind.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/DbInfoRewrite.h"
#include "design/notes/DesignNoteClasses.h"
#include "design/notes/NoteItemSteps.h"
#include "design/notes/NoteReferences.h"
#include "richtext/location/LocationPath.h"
#include "rivov/db.h"
#include "rivov/item.h"

namespace {

// Location codes pushed around items: "Field" and "Korvane Properties".
constexpr int32_t kFieldLocation = 4;
constexpr int32_t kPropertiesLocation = 11;
// The icon note's "$TITLE" holds the database information, at most this many bytes.
constexpr uint16_t kIconTitleMax = 128;
// Database events "$DBAction1" to "$DBAction9", reported under detail kinds 207 to 215.
constexpr char kDbEventPrefix[] = "$DBAction";
constexpr unsigned kDbEventLast = 9;
constexpr int32_t kDbEventDetailKind = 207;

// An icon note seldom needs all of these: RunItemSteps passes over the missing ones, and each item
// has a detail kind of its own, so their order does not affect the reporting.
constexpr NoteItemStep kIconItems[] = {
    {"$DefaultNavigator", 131},   {"$DefaultWebPage", 132},       {"$DefaultFrameset", 133},
    {"$DefaultWebNavigator", 134}, {"$DefaultWebFrameset", 135},  {"$DefaultWebLaunchPage", 136},
    {"$LaunchWebViewName", 137},   {"$DefaultXPage", 162},        {"$DefaultClientXPage", 163},
};
// Kept apart from kSharedFieldItems because the name is walked before the body and those items
// after it.
constexpr NoteItemStep kSharedFieldName[] = {{"$TITLE", 13, REWRITE_TEXT_AS_NAMES}};
// "$KRVProperties" does not inherit kind 2 from "$Class": with a path, the push of
// kPropertiesLocation resets the kind and KEEP_DETAIL_KIND leaves it so.
constexpr NoteItemStep kSharedFieldItems[] = {
    {"$Class", 2, REWRITE_REMOVE_EMPTY},
    {"$KRVProperties", KEEP_DETAIL_KIND, 0, kPropertiesLocation},
    {"$Fields", 72},
};
constexpr NoteItemStep kSharedFieldObjectCode[] = {
    {"$$FormScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE}};
// "$Comment" is the common walk's: a second visit would replace again in what the first
// wrote, and count its matches twice.
constexpr NoteItemStep kV3MacroItems[] = {
    {"$Formula", 4, 0, 0, STEP_SELECTION_FORMULA},
    {"$Formula2"},
    {"$MachineName", 46},
};
constexpr NoteItemStep kSharedColumnItems[] = {{"$ViewFormat"}};
constexpr NoteItemStep kNavigatorDataset[] = {{"$ViewMapDataset"}};
// The object code comes right after its source and sets no kind, so it relies on the 9 set by the
// step before it.
constexpr NoteItemStep kDbScriptItems[] = {
    {"$DBScript", 9, REWRITE_TEXT_AS_SCRIPT},
    {"$DBScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
};
// The order matters beyond this walk: kWebServiceConsumerItems is the first four entries. An item
// meant for both classes belongs before "$ServerJavaScriptLibrary", with the count there raised;
// one put in front without that would push "$JavaScriptLibrary" out of the consumer's walk.
constexpr NoteItemStep kScriptLibraryItems[] = {
    {"$ScriptLib", 9, REWRITE_TEXT_AS_SCRIPT},
    {"$ScriptLib_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
    {"$AssistAction"},
    {"$JavaScriptLibrary", KEEP_DETAIL_KIND, REWRITE_POST_PROCESS},
    {"$ServerJavaScriptLibrary", KEEP_DETAIL_KIND, REWRITE_POST_PROCESS},
};
// A consumer walks the library's items but the server JavaScript.
constexpr std::span<const NoteItemStep> kWebServiceConsumerItems(kScriptLibraryItems, 4);
constexpr NoteItemStep kFramesetItems[] = {
    {"$FrameSet"},
    {"$WindowTitle", 77},
    {"$CompAppName", 77},
};
constexpr NoteItemStep kReplFormulaItems[] = {
    {"$ReplFormula", 78, REWRITE_FORMULA_LIST},
    {"$ReplSrcServers", 79},
    {"$ReplView", 80},
    {"$ReplPrivateFolder", 81},
    {"$ReplFields", 82},
};
constexpr NoteItemStep kDataConnectionItems[] = {{"$DCRGenProps", 93}};

// The walk of a class without the common items: the path still names the note.
NoteWalk BeginWalk(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                   void* userData) {
  if (path) path->SetNote(note);
  return NoteWalk{note, flags, path, callback, userData};
}

// The common items, then the table.
KRVSTATUS RewriteCommonThen(CKRVDesignNote* note, std::span<const NoteItemStep> steps, uint32_t flags,
                            CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  // The qualified name calls the base version directly. A plain virtual call would land in the
  // override of the note's class, which calls this function again without end.
  if (KRVSTATUS status = note->CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  return RunItemSteps(NoteWalk{note->GetNoteHandle(), flags, path, callback, userData}, steps);
}

// The database information of "$TITLE", field by field under their detail kinds, written
// back whole (a find-only walk writes nothing).
KRVSTATUS RewriteIconTitle(const NoteWalk& walk) {
  char info[DB_INFO_SIZE] = {};
  // The size passed is 129: 128 bytes of text and the terminator, so `info` must hold at least
  // that many. A length of 0 stands for a missing and for an empty title alike, and both leave
  // nothing to rewrite.
  if (ItemGetText(walk.note, "$TITLE", info, kIconTitleMax + 1) == 0) return 0;
  // Set by hand because the title does not go through NoteWalk::Item; the callback can then see
  // which item is being walked. It is cleared again before the status is tested, so a failure
  // leaves no stale name on the path.
  if (walk.path) walk.path->SetItemName("$TITLE");
  const KRVSTATUS status = RewriteDbInfo(info, walk.flags, walk.path, walk.callback, walk.userData);
  if (walk.path) walk.path->SetItemName("");
  if (status) return status;
  if (walk.flags & REWRITE_FIND_ONLY) return 0;
  // The length is measured anew, since a replacement may have made the text longer or shorter than
  // what was read. A replacing walk stores the title even when no part of it changed.
  return ItemSetText(walk.note, "$TITLE", info, static_cast<uint16_t>(std::strlen(info)));
}

}  // namespace

// Classes whose walk is the common items, then their table.
#define KRV_COMMON_THEN_TABLE(name, table)                                                               \
  KRVSTATUS name::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,         \
                          void* userData) {                                                               \
    return RewriteCommonThen(this, table, flags, path, callback, userData);                                \
  }
// Each line defines the whole Rewrite of its class. A class that needs a body walk or numbered
// items besides its table, as CKRVNavigator and CKRVDbScript do, has its own method below instead.
KRV_COMMON_THEN_TABLE(CKRVV3Macro, kV3MacroItems)
KRV_COMMON_THEN_TABLE(CKRVSharedColumn, kSharedColumnItems)
KRV_COMMON_THEN_TABLE(CKRVScriptLibrary, kScriptLibraryItems)
KRV_COMMON_THEN_TABLE(CKRVWebServiceConsumer, kWebServiceConsumerItems)
KRV_COMMON_THEN_TABLE(CKRVFrameset, kFramesetItems)
KRV_COMMON_THEN_TABLE(CKRVReplFormula, kReplFormulaItems)
KRV_COMMON_THEN_TABLE(CKRVDataConnection, kDataConnectionItems)
#undef KRV_COMMON_THEN_TABLE

KRVSTATUS CKRVIconNote::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  const NoteWalk walk = BeginWalk(GetNoteHandle(), flags, path, callback, userData);
  // An absent title gives 0 and goes on to the default elements; a failed rewrite or store of the
  // title ends the walk before them.
  if (KRVSTATUS status = RewriteIconTitle(walk)) return status;
  return RunItemSteps(walk, kIconItems);
}

KRVSTATUS CKRVSharedField::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                   void* userData) {
  const NoteWalk walk = BeginWalk(GetNoteHandle(), flags, path, callback, userData);
  CKRVString name;
  // Read before kSharedFieldName can replace the title, because the items below are looked up
  // under the name the note had on entry. If "Total" becomes "Sum" in this walk, the script is
  // still sought as "$$Total" and the last item as "Total".
  ReadTextItem(walk.note, "$TITLE", name);
  const std::string field(name);
  KRVSTATUS status = RunItemSteps(walk, kSharedFieldName);
  // A plain test is enough here, as RunItemSteps has already turned a missing title into 0.
  if (status) return status;
  if (EndsWalk(status = walk.Body("$Body"))) return status;
  if (EndsWalk(status = RunItemSteps(walk, kSharedFieldItems))) return status;
  // Without a name the lookups below would ask for "$$" and for an item with an empty name, so
  // only the object code, whose item name is fixed, is left to visit.
  if (field.empty()) return RunItemSteps(walk, kSharedFieldObjectCode);
  if (path) path->Push(kFieldLocation, name);
  status = walk.Item(("$$" + field).c_str(), REWRITE_TEXT_AS_SCRIPT);
  CKRVLocationPath::Pop(path);
  // The object code is walked after the pop, outside the "Field" entry, and also when the script
  // was missing. If the script's status ends the walk, the second half is not evaluated and that
  // status is returned.
  if (EndsWalk(status) || EndsWalk(status = RunItemSteps(walk, kSharedFieldObjectCode))) return status;
  // The last item bears the field's own name, without a prefix, and its text is treated as names;
  // a shared field without it is no failure.
  return MissingAsZero(walk.Item(field.c_str(), REWRITE_TEXT_AS_NAMES));
}

KRVSTATUS CKRVSharedColumn::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                              DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  // The actions are the one composite collected here beyond the collecting pass; a column without
  // them gives 0.
  return MissingAsZero(CollectCompositeReferences(GetNoteHandle(), "$V5ACTIONS", mode, path, database, list));
}

KRVSTATUS CKRVNavigator::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                 void* userData) {
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  const NoteWalk walk{GetNoteHandle(), flags, path, callback, userData};
  // The layout plays the part of the body: with REWRITE_USE_EDITOR and an editor on the path it is
  // the editor that rewrites it. A missing layout still lets the dataset be walked.
  if (const KRVSTATUS status = walk.Body("$ViewMapLayout"); EndsWalk(status)) return status;
  return RunItemSteps(walk, kNavigatorDataset);
}

KRVSTATUS CKRVNavigator::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                           DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  // Neither status is used, so a navigator without a layout still has its dataset collected, and
  // only a failure of the collecting pass reaches the caller.
  CollectCompositeReferences(GetNoteHandle(), "$ViewMapLayout", mode, path, database, list);
  CollectCompositeReferences(GetNoteHandle(), "$ViewMapDataset", mode, path, database, list);
  return 0;
}

KRVSTATUS CKRVHelpNote::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  return NoteWalk{GetNoteHandle(), flags, path, callback, userData}.Body("$Body");
}

KRVSTATUS CKRVDbScript::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  // Script and object code come before the numbered events; a database script without either still
  // goes on, because the table's walk gives 0 for missing items.
  KRVSTATUS status = RewriteCommonThen(this, kDbScriptItems, flags, path, callback, userData);
  if (status) return status;
  const NoteWalk walk{GetNoteHandle(), flags, path, callback, userData};
  // RunNumberedItems hands back the last item's status as it is, so without MissingAsZero a note
  // lacking "$DBAction9" would report a missing item even if the other events were walked.
  return MissingAsZero(RunNumberedItems(walk, kDbEventPrefix, 1, kDbEventLast, kDbEventDetailKind));
}

KRVSTATUS CKRVFrameset::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                          DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  const NOTEHANDLE note = GetNoteHandle();
  // "$CompAppName" is looked at only after "$FrameSet" was collected with status 0; with any other
  // status, a missing item included, the collection ends here with 0 and keeps what the collecting
  // pass added.
  if (CollectCompositeReferences(note, "$FrameSet", mode, path, database, list)) return 0;
  return MissingAsZero(AddItemTextReference(note, "$CompAppName", DESIGN_KIND_COMPOSITE_APPLICATION, path, list));
}
