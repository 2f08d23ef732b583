// The "CRFF00" document of one server entry of a replication setting: the server, what is
// replicated from it (note classes, selection formula, folder, view, fields) as texts and as
// the class and type lists.
#include <cstring>
#include <vector>

#include "core/items/IdentifierText.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "items/AnalysisItemNames.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/note.h"

namespace {

// The document code; the class-mask bits and their entries of frepClass, in the list's order.
constexpr char kEntryCode[] = "CRFF00";
struct ClassEntry {
  uint32_t bit;
  const char* name;
};
constexpr ClassEntry kClassEntries[] = {
    {0x40, "ACL"}, {0x800, "Replication"}, {0x200, "Agents"}, {0x4, "FormsViews"}, {0x8000, "Deletions"}};

// Formulas that select nothing less than every document (as the platform prints them), or
// that the setting's editor could not express, are no subset.
constexpr char kSelectAll[] = "SELECT @All";
constexpr char kByViewNotSupported[] = "BY_VIEW_NOT_SUPPORTED";

bool IsSubsetFormula(const CKRVString& formula) {
  return !formula.IsEmpty() && std::strcmp(formula, kSelectAll) != 0 && !std::strstr(formula, kByViewNotSupported);
}

// The lists of what the entry replicates, built alongside the items.
struct EntryLists {
  std::vector<CKRVString> classes;
  std::vector<CKRVString> types;

  void Add(const char* className, const char* typeName) {
    classes.emplace_back(className);
    types.emplace_back(typeName);
  }
};

// An optional text of the entry: deleted, then written with its class and type when not empty.
void WriteSubsetText(NOTEHANDLE note, const char* item, const CKRVString& text, const char* className,
                     const char* typeName, EntryLists* lists) {
  DeleteItemAll(note, item);
  if (text.IsEmpty()) return;
  WriteTextItem(note, item, text);
  lists->Add(className, typeName);
}

void WriteEntryItems(NOTEHANDLE note, const ReplServerEntry& entry) {
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kEntryCode));
  WriteTextItem(note, "frepSrcServer", entry.server);
  WriteTextItem(note, QORD_ITEM_NAME, entry.server);
  EntryLists lists;
  const auto mask = static_cast<uint32_t>(entry.classMask.ToInt());
  for (const ClassEntry& classEntry : kClassEntries)
    if (mask & classEntry.bit) lists.classes.emplace_back(classEntry.name);
  DeleteItemAll(note, "frepFormula");
  if (IsSubsetFormula(entry.formula)) {
    CreateCodeCompoundText(note, "frepFormula", entry.formula, CODE_FORMULA);
    lists.Add("Subset", "Formula");
  }
  WriteSubsetText(note, "frepFolder", entry.folder, "Subset", "Folder", &lists);
  WriteSubsetText(note, "frepView", entry.view, "Subset", "View", &lists);
  WriteSubsetText(note, "frepFields", entry.fields, "Fields", "Fields", &lists);
  WriteTextListFromList(note, "frepType", lists.types);
  WriteTextListFromList(note, "frepClass", lists.classes);
}

}  // namespace

KRVSTATUS CQORDReplFormulaForumula::Analyze(const ReplServerEntry& entry, UNID* outId) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = CreateNodeDocument(this, &note)) return status;
  WriteEntryItems(note, entry);
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  const KRVSTATUS status = SaveNodeDocument(this, note, UPDATE_NAME_KEY_WARNING, nullptr);
  if (status == 0 && outId) *outId = NoteUnid(note);
  NoteClose(note);
  return status;
}
