// CKRVFormCore and the form, subform, page and shared-actions classes.
#include <string>

#include "design/itemvalues/CompositeRecordFields.h"
#include "design/notes/FormNotes.h"
#include "design/notes/NoteItemSteps.h"
#include "design/notes/NoteReferences.h"
#include "design/references/DesignReference.h"
#include "richtext/location/LocationPath.h"

namespace {

// Location codes of the entries pushed around items (words of the location path).
enum : int32_t {
  // RewriteFieldScripts pushes kFieldLocation together with a field's name; the other codes reach
  // the path through the location column of kWebAndScriptItems, pushed and popped by RunItemStep.
  kFieldLocation = 4,
  kBackgroundLocation = 49,
  kOnLoadLocation = 63,
  kOnUnloadLocation = 64,
  kOnSubmitLocation = 66,
};
// Event formulas "$$FormAction0" to "$$FormActionE", reported under detail kinds 192 + i.
constexpr char kFormEventPrefix[] = "$$FormAction";
// Inclusive: 0 to 14 makes fifteen items, and 14 is printed as "E" by the hexadecimal numbering of
// RunNumberedItems.
constexpr unsigned kFormEventLast = 14;
// "$$FormActionC" is number 12, so the numbered walk reports it under 192 + 12 = 204, while its
// step in kWebAndScriptItems reports it under kFormulaDetailKind.
constexpr int32_t kFormEventDetailKind = 192;
constexpr int32_t kFormulaDetailKind = 4;
constexpr int32_t kScriptDetailKind = 9;

// After the event formulas: backgrounds, web properties, the web events again, scripts.
constexpr NoteItemStep kWebAndScriptItems[] = {
    {"$Background", KEEP_DETAIL_KIND, 0, kBackgroundLocation},
    {"$HTMLCode", 73, REWRITE_POST_PROCESS},
    {"$HTMLBodyTag", 74},
    {"$HTMLHeadTag", 73},
    {"$WEBQueryOpen", 75},
    {"$WEBQuerySave", 76},
    {"$AppHelpFormula", 6},
    {"$$FormActionC", kFormulaDetailKind, 0, kOnLoadLocation},
    {"$$FormActionD", kFormulaDetailKind, 0, kOnUnloadLocation},
    {"$$FormActionE", kFormulaDetailKind, 0, kOnSubmitLocation},
    {"$$ScriptName", 61},
    {"$Fields", 72, REWRITE_TEXT_AS_NAMES},
    {"$$FormScript", 151, REWRITE_TEXT_AS_SCRIPT},
    {"$$$FormScript_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
    {"$Script", 152, REWRITE_TEXT_AS_SCRIPT},
    {"$$Script_O", KEEP_DETAIL_KIND, REWRITE_TEXT_AS_OBJECT_CODE},
};

// CKRVForm::Rewrite runs these after the whole core walk. The two readers items add
// REWRITE_FIND_ONLY to the caller's flags, so a replacing walk searches them without replacing.
// The last step sets no detail kind of its own, so moving it can change the kind it is reported
// under.
constexpr NoteItemStep kFormItems[] = {
    {"$WindowTitle", 77},
    {"$Header", 5},
    {"$Footer", 3},
    {"$Readers", 129, REWRITE_FIND_ONLY},
    {"$FormUsers", 130, REWRITE_FIND_ONLY},
    {"$XPageAlt", 156},
    {"$DefaultDECSInfo", KEEP_DETAIL_KIND},
};

// The last step of the core; its missing item gives 0.
constexpr NoteItemStep kStyleSheetsStep[] = {{"$StyleSheetList", 148}};

constexpr NoteItemStep kPageItems[] = {{"$WindowTitle", 77}};

// Composites whose records' references are collected, the body last.
constexpr const char* kReferenceItems[] = {"$V5ACTIONS", "$Background", "$BackgroundR5", "$StyleSheetList",
                                           "$HTMLCode"};

// "$$F" and, when it was there, "$F_O" of every field F, each under a "Field" entry.
KRVSTATUS RewriteFieldScripts(const NoteWalk& walk, const std::vector<CKRVString>& fields) {
  KRVSTATUS status = 0;
  for (const CKRVString& field : fields) {
    const std::string name(field);
    if (walk.path) walk.path->Push(kFieldLocation, field);
    // Set again for each field, because the push before it resets the detail kind.
    walk.SetDetailKind(kScriptDetailKind);
    // A field "Total" gives "$$Total" and then "$Total_O". The object code is visited only after
    // status 0, so a field without a script goes straight on to the next field.
    status = walk.Item(("$$" + name).c_str(), REWRITE_TEXT_AS_SCRIPT);
    if (status == 0) status = walk.Item(("$" + name + "_O").c_str(), REWRITE_TEXT_AS_OBJECT_CODE);
    // Popped before the status is tested, so that an early return leaves no field entry behind on
    // the path.
    CKRVLocationPath::Pop(walk.path);
    if (EndsWalk(status)) return status;
  }
  // May be STATUS_ITEM_NOT_FOUND when the last field has no script or object code; the caller's
  // EndsWalk lets that pass. Without fields it is 0.
  return status;
}

}  // namespace

KRVSTATUS CheckDuplicateFieldNames(NOTEHANDLE note) {
  KRVSTATUS status = 0;
  CKRVItemComposite body(note, "$BODY", &status);
  if (status) return 0;
  // Has to come before the comparison: a name used once in the form and once in an embedded
  // subform must not count as a duplicate.
  body.DropSubformContents();
  return body.CheckFieldNamesUnique();
}

// Unlike CheckDuplicateFieldNames this drops no subform contents, and it does not merge equal
// names: a name carried by two field records is listed twice.
void CKRVFormCore::CollectFieldNames(std::vector<CKRVString>* names) const {
  // Cleared before the body is read, so a failed read leaves an empty list and not the names of an
  // earlier call.
  names->clear();
  KRVSTATUS status = 0;
  const CKRVItemComposite body(GetNoteHandle(), "$Body", &status);
  if (status) return;
  for (const auto& record : body.GetRecords()) {
    std::string name;
    if (record->GetKind() == CD_KIND_FIELD && FieldName(*record, &name)) names->emplace_back(name.c_str());
  }
}

KRVSTATUS CKRVFormCore::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                void* userData) {
  if (KRVSTATUS status = CKRVDesignNote::Rewrite(flags, path, callback, userData)) return status;
  const NoteWalk walk{GetNoteHandle(), flags, path, callback, userData};
  // A note without a body still has its actions, events and scripts.
  KRVSTATUS status = walk.Body("$Body");
  if (EndsWalk(status)) return status;
  // Runs after the body walk because a replacement can make names collide: with "1" put for "2",
  // the fields City1 and City2 both become City1. A find-only walk changes no name and skips the
  // check. A duplicate ends the walk before the actions, events and scripts are visited; nothing
  // here takes back what the body walk replaced.
  if (!(flags & REWRITE_FIND_ONLY) && (status = CheckDuplicateFieldNames(GetNoteHandle()))) return status;
  if (EndsWalk(status = RewriteActions(flags, path, callback, userData))) return status;
  status = RunNumberedItems(walk, kFormEventPrefix, 0, kFormEventLast, kFormEventDetailKind);
  if (EndsWalk(status)) return status;
  if (EndsWalk(status = RunItemSteps(walk, kWebAndScriptItems))) return status;
  std::vector<CKRVString> fields;
  CollectFieldNames(&fields);
  if (EndsWalk(status = RewriteFieldScripts(walk, fields))) return status;
  // This step alone decides the final result, so a "not found" left over from the field scripts
  // does not reach the caller.
  return RunItemSteps(walk, kStyleSheetsStep);
}

KRVSTATUS CKRVForm::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  // A nonzero status of the core, such as MSG_DUPLICATE_FIELD_NAME, is returned before the form's
  // own items are visited. A missing "$StyleSheetList" does not stop the form, since RunItemSteps
  // turns it into 0.
  if (KRVSTATUS status = CKRVFormCore::Rewrite(flags, path, callback, userData)) return status;
  return RunItemSteps(NoteWalk{GetNoteHandle(), flags, path, callback, userData}, kFormItems);
}

KRVSTATUS CKRVPage::Rewrite(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData) {
  if (KRVSTATUS status = CKRVFormCore::Rewrite(flags, path, callback, userData)) return status;
  return RunItemSteps(NoteWalk{GetNoteHandle(), flags, path, callback, userData}, kPageItems);
}

KRVSTATUS CKRVFormCore::CollectReferences(uint32_t mode, CKRVLocationPath* path, DBHANDLE database,
                                          DesignReferenceList* list) {
  if (KRVSTATUS status = RunCollectingPass(path, database, list)) return status;
  const NOTEHANDLE note = GetNoteHandle();
  // The status is not used, here and in the loop below: a note may lack any of these items, and
  // one that cannot be read does not keep the later ones from being collected.
  AddItemTextReference(note, "$FrameInfo", DESIGN_KIND_FRAMESET, path, list);
  for (const char* item : kReferenceItems) CollectCompositeReferences(note, item, mode, path, database, list);
  return MissingAsZero(CollectCompositeReferences(note, "$Body", mode, path, database, list, true));
}
