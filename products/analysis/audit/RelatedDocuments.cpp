// The documents related to an analysis document in its tree (its ancestors through
// "fspvUNIDParent_WB", its children found by a search) and the values rules read from them.
#include <string>

#include "audit/AncestorWalk.h"
#include "audit/DocumentCode.h"
#include "audit/FormulaText.h"
#include "audit/QORDAudit.h"
#include "core/handles/INAPHandle.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemTextList.h"
#include "items/AnalysisItemNames.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/search.h"

namespace {

// The code matching every document.
constexpr char kEveryCode[] = "All";
// The view title the child search names.
constexpr char kChildSearchView[] = "All Documents";

// "code::item" split in two; false for an empty argument or one without "::".
bool SplitCodeItem(std::string_view argument, std::string* code, std::string* item) {
  const size_t colons = argument.find("::");
  if (argument.empty() || colons == std::string_view::npos) return false;
  code->assign(argument.substr(0, colons));
  item->assign(argument.substr(colons + 2));
  return true;
}

bool HasItem(NOTEHANDLE note, const std::string& item, uint16_t* type) {
  return ItemInfo(note, item.c_str(), static_cast<uint16_t>(item.size()), nullptr, type, nullptr, nullptr) == 0;
}

// The item's value as list constants: each entry of a text list, else the item's text.
void AppendItemLiterals(NOTEHANDLE note, const std::string& item, uint16_t type, std::string* list) {
  if (type == TYPE_TEXT_LIST) {
    std::vector<CKRVString> entries;
    ReadTextListItem(note, item.c_str(), entries);
    for (const CKRVString& entry : entries) AppendListLiteral(list, entry.GetText());
    return;
  }
  CKRVString text;
  ReadItemAsText(note, item.c_str(), text, ' ');
  AppendListLiteral(list, text.GetText());
}

// The item's value for GetParentValue: raw text, or constants.
std::string ParentItemValue(NOTEHANDLE note, const std::string& item, uint16_t type, bool raw) {
  std::string value;
  if (!raw) {
    AppendItemLiterals(note, item, type, &value);
    return value;
  }
  CKRVString text;
  ReadItemAsText(note, item.c_str(), text, ' ');
  return text.GetText();
}

struct ChildCollector {
  UNID parent;
  UnidSet* children;
};

STATUS CollectChildUnid(void* context, const SEARCH_MATCH* match, const void*) {
  auto& collector = *static_cast<ChildCollector*>(context);
  if (!(match->MatchFlags & SEARCH_MATCH_SELECTED)) return NOERROR;
  UNID unid;
  std::memcpy(&unid, &match->OriginatorID, sizeof unid);
  // The top document names itself as its parent; it is not its own child.
  if (!SameUnid(unid, collector.parent)) collector.children->Insert(unid);
  return NOERROR;
}

}  // namespace

KRVSTATUS CQORDAudit::OpenParentDocument(NOTEHANDLE document, NOTEHANDLE* parent) const {
  CKRVString parentText;
  ReadTextItem(document, QORD_ITEM_UNID_PARENT, parentText);
  if (parentText.IsEmpty()) return STATUS_NOT_FOUND;
  UNID unid{};
  ParseUnidText(parentText.GetText(), &unid);
  NOTEID id = 0;
  return NoteIdByUnid(m_analysisDb, &unid, 0, &id, parent);
}

KRVSTATUS CQORDAudit::CollectChildren(NOTEHANDLE document, const std::string& code, UnidSet* children) const {
  // The code stands inside quotes of the selection: one that could leave them is refused.
  if (code.find_first_of("\"\\") != std::string::npos) return MSG_BAD_FORMULA;
  ChildCollector collector{NoteUnid(document), children};
  CKRVString id;
  FormatUnid(id, collector.parent);
  std::string selection = code.empty() ? "SELECT " : "SELECT FORM=\"" + code + "\" & ";
  selection += std::string(QORD_ITEM_UNID_PARENT) + " = \"" + id.GetText() + "\"";

  CINAPMemoryHandle formula;
  uint16_t formulaLength = 0;
  if (KRVSTATUS status = CompileFormulaText(selection, &formula, &formulaLength)) return status;
  return DbSearch(m_analysisDb, formula.handle, kChildSearchView, SEARCH_SUMMARY, NOTE_CLASS_DOCUMENT, nullptr,
                  CollectChildUnid, &collector, nullptr);
}

KRVSTATUS CQORDAudit::GetParentValue(NOTEHANDLE document, std::string_view argument, std::string* value, bool* found,
                                     bool raw) {
  *found = false;
  value->clear();
  std::string code, item;
  if (!SplitCodeItem(argument, &code, &item)) return MSG_BAD_FORMULA;
  AncestorWalk walk(*this, document);
  if (KRVSTATUS status = walk.Up()) return status;
  while (true) {
    const std::string form = ReadDocumentCode(walk.Current()).GetText();
    const bool every = code == kEveryCode;
    uint16_t type = 0;
    if ((every || code == form) && HasItem(walk.Current(), item, &type)) {
      *found = true;
      *value = ParentItemValue(walk.Current(), item, type, raw);
      return value->size() > FORMULA_VALUE_MAX_BYTES ? MSG_BAD_FORMULA : 0;
    }
    if ((!every && code == form) || form == QORD_DATABASE_CODE) return 0;
    if (KRVSTATUS status = walk.Up()) return status;
  }
}

KRVSTATUS CQORDAudit::GetChildValues(NOTEHANDLE document, std::string_view argument, std::string* value,
                                     bool* found) {
  *found = false;
  value->clear();
  std::string code, item;
  if (!SplitCodeItem(argument, &code, &item)) return MSG_BAD_FORMULA;
  UnidSet children;
  if (KRVSTATUS status = CollectChildren(document, code, &children)) return status;
  std::string list;
  for (const UnidSet::Key& key : children) {
    const UNID unid = UnidOfKey(key);
    CINAPNoteHandle child;
    NOTEID id = 0;
    if (KRVSTATUS status = NoteIdByUnid(m_analysisDb, &unid, 0, &id, &child.handle)) return status;
    child.owns = true;
    uint16_t type = 0;
    if (HasItem(child.handle, item, &type)) AppendItemLiterals(child.handle, item, type, &list);
    if (list.size() > FORMULA_VALUE_MAX_BYTES) return MSG_BAD_FORMULA;
  }
  *found = !list.empty();
  *value = std::move(list);
  return 0;
}
