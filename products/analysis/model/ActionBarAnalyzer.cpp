// The action-bar analyzer: below the element's "Actions" heading, the bar's own document, then
// one "CNAC00" document per action with its options, code, hide-when settings and the records
// that extend it (control, JavaScript events, target frame, graphic).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "core/hostui/NoteErrorReports.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "descriptions/SimpleAction.h"
#include "design/notes/ActionBar.h"
#include "items/AnalysisItemNames.h"
#include "model/FormFamilyItems.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "records/OdsRecordReaders.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDAction.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/ods.h"
#include "writers/CodeProperties.h"
#include "writers/EventProperties.h"
#include "writers/LinkProperties.h"
#include "xref/FieldCrossReference.h"

namespace {

constexpr const char* kActionForm = "CNAC00";
constexpr int32_t kActionIcon = 159;
constexpr const char* kUntitled = "(Untitled)";

// Action types and the code-type words of the language-entry record.
enum : uint16_t {
  ACTION_FORMULA = 1,
  ACTION_SCRIPT = 2,
  ACTION_SIMPLE = 3,
  ACTION_STANDARD = 4,
  ACTION_STANDARD_TOO = 5,
  ACTION_JAVASCRIPT = 7,
  ACTION_JAVASCRIPT_TOO = 8,
};

// Action flags (the platform's stored values).
enum : uint32_t {
  FLAG_MENU = 0x01,
  FLAG_BAR = 0x02,
  FLAG_HIDE_READ_PREVIEW = 0x04,
  FLAG_HIDE_READ = 0x08,
  FLAG_HIDE_EDIT = 0x10,
  FLAG_FLOW = 0x20,
  FLAG_FLOW_CLOSE = 0x40,
  FLAG_NO_HIDE_WHEN = 0x80,
  FLAG_HIDE_EDIT_PREVIEW = 0x100,
  FLAG_FLOW_FRONT = 0x1000,
  FLAG_HIDE_CLIENT = 0x2000,
  FLAG_HIDE_WEB = 0x4000,
  FLAG_SHARED = 0x10000,
  FLAG_PICTURE_RIGHT = 0x80000,
  FLAG_NO_PICTURE = 0x100000,
  FLAG_ICON_ONLY = 0x800000,
  FLAG_HIDE_MOBILE = 0x4000000,
  FLAG_POPUP = 0x10000000,
  FLAG_SPLIT = 0x20000000,
};

// The extension record (word header): control type and the three formula lengths and the
// composite id's, then the parts in that order after the fixed part.
enum : uint16_t {
  EXT_CONTROL_TYPE = 8,
  EXT_CONTROL_FORMULA = 10,
  EXT_LABEL_FORMULA = 12,
  EXT_PARENT_LABEL_FORMULA = 14,
  EXT_COMPOSITE_ID = 16,
  EXT_LENGTH = 28,
};
// The language-entry record (word header): platform and code type.
enum : uint16_t { ENTRY_PLATFORM = 4, ENTRY_CODE_TYPE = 8, ENTRY_LENGTH = 16 };
constexpr uint16_t kEntryPlatformWeb = 1;

// "fnacOptions": flag entries in their order (the flow entry sits between, see below).
struct FlagWord {
  uint32_t flag;
  const char* word;
};
constexpr FlagWord kOptionsBeforeFlow[] = {
    {FLAG_MENU, "Menu"}, {FLAG_BAR, "ActionBar"}, {FLAG_FLOW, "RivovFlow"}, {FLAG_FLOW_FRONT, "RivovFlow_Front"}};
constexpr FlagWord kOptionsAfterFlow[] = {{FLAG_PICTURE_RIGHT, "RightAlign"},
                                          {FLAG_ICON_ONLY, "IconOnly"},
                                          {FLAG_SHARED, "Shared"},
                                          {FLAG_POPUP, "Popup"},
                                          {FLAG_SPLIT, "Split"}};
// "fhwpHide": entries named when their flag is clear, then those named when it is set.
constexpr FlagWord kShownUnlessSet[] = {{FLAG_HIDE_READ, "Read"},
                                        {FLAG_HIDE_READ_PREVIEW, "Read_Preview"},
                                        {FLAG_HIDE_EDIT, "Edit"},
                                        {FLAG_HIDE_EDIT_PREVIEW, "Edit_Preview"}};
constexpr FlagWord kHiddenWhenSet[] = {
    {FLAG_HIDE_WEB, "Web"}, {FLAG_HIDE_CLIENT, "Rivov"}, {FLAG_HIDE_MOBILE, ".mobile"}};

// Items an action's earlier analysis may hold that a new one must not keep.
constexpr const char* kPictureItems[] = {"fnacPicture", "fnacGraphic", "fnacGraphicName"};
constexpr const char* kCodeItems[] = {"fccdFormula",      "fccdFormula_2",    "fccdScript",
                                      "fccdAction",       "fccdJava",         "fccdJavaFiles",
                                      "fccdJavaCodePath", "fccdJavaClassName", "fhwpFormula"};
constexpr const char* kControlItems[] = {"fnacCtrlType", "fnacCtrlFormula", "fnacLabelFormula", "fnacPLFormula",
                                         "fnacCompActionID"};
constexpr const char* kControlTypes[] = {"Button", "Checkbox", "Menu"};

typedef std::vector<CKRVString> Words;

void AddWord(Words* words, const char* word) {
  if (std::none_of(words->begin(), words->end(), [&](const CKRVString& w) { return std::strcmp(w, word) == 0; }))
    words->emplace_back(word);
}
void DeleteAll(NOTEHANDLE note, std::span<const char* const> items) {
  for (const char* item : items) DeleteItemAll(note, item);
}

// A compiled formula as formula-coloured source text; an empty formula or one that cannot be
// turned into text leaves the item out.
void WriteFormulaText(NOTEHANDLE note, const char* item, std::span<const uint8_t> formula, FieldCrossReference* xref) {
  const auto length = static_cast<uint16_t>(std::min<size_t>(formula.size(), UINT16_MAX));
  CKRVString text;
  if (length == 0 || DecompileFormula(formula.data(), length, &text) != 0) return;
  xref->ScanFormula(formula.data(), length);
  CreateCodeCompoundText(note, item, text, CODE_FORMULA);
}

// "$$ACTSRC_n" of the action at `position` (counting from 1).
std::string SourceItemName(int32_t position) { return ACTION_SOURCE_PREFIX + std::to_string(position - 1); }

// Code of zero bytes only is no code (a script action keeps its source in the design note).
bool HasCode(std::span<const uint8_t> code) {
  return std::any_of(code.begin(), code.end(), [](uint8_t b) { return b != 0; });
}

// An action record cut into its parts by the lengths of its fixed part; the code is what
// remains. A title or hide formula that runs past the record leaves title, code and hide
// formula empty, so that only the fixed part's items are written.
struct ActionParts {
  ODS_ACTION_RECORD fixed{};
  CKRVString title;
  std::span<const uint8_t> code;
  std::span<const uint8_t> hideFormula;
};
bool ReadAction(const CKRVCDRecord& record, ActionParts* parts) {
  const RecordFixedPart part(RecordSpan(record), ODS_ACTION);
  if (!part.IsRead()) return false;
  std::memcpy(&parts->fixed, part.GetBytes(), sizeof parts->fixed);
  const std::span<const uint8_t> rest = RecordSpan(record).subspan(part.GetLength());
  const size_t title = parts->fixed.TitleLength, paddedTitle = (title + 1u) & ~size_t{1};
  if (paddedTitle + parts->fixed.FormulaLength > rest.size()) return true;
  parts->title = CKRVString(reinterpret_cast<const char*>(rest.data()), title);
  parts->code = rest.subspan(paddedTitle, rest.size() - paddedTitle - parts->fixed.FormulaLength);
  parts->hideFormula = rest.last(parts->fixed.FormulaLength);
  return true;
}

// The code type of actions of type 7 and 8, told by their bytes; an empty body is script
// when the design note holds the action's source.
uint16_t DetectCodeType(const ActionParts& action, NOTEHANDLE designNote, int32_t position) {
  const uint16_t type = action.fixed.Type;
  if (type != ACTION_JAVASCRIPT && type != ACTION_JAVASCRIPT_TOO) return type;
  if (!HasCode(action.code)) return HasItem(designNote, SourceItemName(position).c_str()) ? uint16_t{ACTION_SCRIPT} : type;
  ODS_ACTION_RECORD fixed = action.fixed;
  // The classifier reads the body after the padded title; hand it the body with no title.
  fixed.TitleLength = 0;
  fixed.FormulaLength = 0;
  fixed.Length = static_cast<uint32_t>(OdsLength(ODS_ACTION) + action.code.size());
  return ClassifyActionBody(action.code.data(), fixed);
}

// What one action's analysis works with.
struct ActionContext {
  NOTEHANDLE note;
  NOTEHANDLE designNote;
  CQORDNode* node;
  int32_t position;
  FieldCrossReference xref;
  Words codeTypes;  // "fccdType"
  Words allTypes;   // "fnacType"
};

// Adds a type name to both lists where missing, and writes them again.
void AddType(ActionContext& action, const char* type) {
  AddWord(&action.codeTypes, type);
  AddWord(&action.allTypes, type);
  WriteTextListFromList(action.note, "fccdType", action.codeTypes);
  WriteTextListFromList(action.note, "fnacType", action.allTypes);
}

// Writes the code items of `type`; answers its type name, and marks JavaScript when asked.
const char* WriteActionCode(ActionContext& action, uint16_t type, std::span<const uint8_t> code, bool* javaScript) {
  switch (type) {
    case ACTION_FORMULA:
      WriteFormulaText(action.note, "fccdFormula", code, &action.xref);
      return "Formula";
    case ACTION_SCRIPT:
      if (HasCode(code)) {
        const CKRVString text(reinterpret_cast<const char*>(code.data()), code.size());
        CreateCodeCompoundText(action.note, "fccdScript", text, CODE_RIVOVSCRIPT);
        action.node->AddScriptChunks(text, nullptr, true);
      } else if (const std::string item = SourceItemName(action.position); HasItem(action.designNote, item.c_str())) {
        LoadScriptItemSource(action.designNote, action.note, item.c_str(), "fccdScript");
        action.node->AddScriptFromItem(action.designNote, item.c_str());
      }
      return "Script";
    case ACTION_SIMPLE:
      if (!code.empty())
        DescribeSimpleActions(code.data(), static_cast<uint32_t>(code.size()), action.note, "fccdAction");
      return "Simple_Action";
    case ACTION_STANDARD:
    case ACTION_STANDARD_TOO:
      return "Standard";
    case ACTION_JAVASCRIPT:
    case ACTION_JAVASCRIPT_TOO:
      if (javaScript) *javaScript = true;
      return "JavaScript";
    default:
      return "Unknown";
  }
}

void WriteFlagWords(Words* words, uint32_t flags, std::span<const FlagWord> table, bool whenSet) {
  for (const FlagWord& entry : table)
    if (((flags & entry.flag) != 0) == whenSet) words->emplace_back(entry.word);
}

// "fnacTitle" through "fhwpFormula".
void WriteActionProperties(ActionContext& action, const ActionParts& parts, uint16_t type) {
  const NOTEHANDLE note = action.note;
  const uint32_t flags = parts.fixed.Flags;
  WriteTextItem(note, "fnacTitle", parts.title);
  ItemSetNumber(note, "fnacPosition", action.position);
  Words options;
  WriteFlagWords(&options, flags, kOptionsBeforeFlow, true);
  options.emplace_back(flags & FLAG_FLOW_CLOSE ? "RivovFlow_Close" : "RivovFlow_Open");
  WriteFlagWords(&options, flags, kOptionsAfterFlow, true);
  WriteTextListFromList(note, "fnacOptions", options);
  DeleteAll(note, kPictureItems);
  if (!(flags & FLAG_NO_PICTURE))
    WriteTextItem(note, "fnacPicture", CKRVString(std::to_string(parts.fixed.IconIndex).c_str()));
  WriteTextItem(note, "fnacPictureLocation", CKRVString(flags & FLAG_PICTURE_RIGHT ? "Right" : "Left"));
  DeleteAll(note, kCodeItems);
  bool javaScript = false;
  Words& types = action.codeTypes;
  types.emplace_back(WriteActionCode(action, type, parts.code, &javaScript));
  if (!(flags & FLAG_NO_HIDE_WHEN)) types.emplace_back("Hide_When");
  WriteTextListFromList(note, "fccdType", types);
  action.allTypes = types;
  if (javaScript) AddWord(&action.allTypes, "JavaScript");
  WriteTextListFromList(note, "fnacType", action.allTypes);
  Words hide;
  WriteFlagWords(&hide, flags, kShownUnlessSet, false);
  WriteFlagWords(&hide, flags, kHiddenWhenSet, true);
  if (!parts.hideFormula.empty()) hide.emplace_back("Formula");
  WriteTextListFromList(note, "fhwpHide", hide);
  if (!parts.hideFormula.empty()) WriteFormulaText(note, "fhwpFormula", parts.hideFormula, &action.xref);
}

// The control type, the three formulas and the composite action id of an extension record;
// a part that runs past the record ends what is written.
void WriteActionControl(ActionContext& action, const CKRVCDRecord& record) {
  const RecordFixedPart ext(RecordSpan(record), 0, EXT_LENGTH);
  if (!ext.IsRead()) return;
  const uint16_t control = ext.Word(EXT_CONTROL_TYPE);
  if (control < std::size(kControlTypes)) WriteTextItem(action.note, "fnacCtrlType", CKRVString(kControlTypes[control]));
  std::span<const uint8_t> rest = RecordSpan(record).subspan(ext.GetLength());
  const std::pair<uint16_t, const char*> formulas[] = {{EXT_CONTROL_FORMULA, "fnacCtrlFormula"},
                                                       {EXT_LABEL_FORMULA, "fnacLabelFormula"},
                                                       {EXT_PARENT_LABEL_FORMULA, "fnacPLFormula"}};
  for (const auto& [offset, item] : formulas) {
    const uint16_t length = ext.Word(offset);
    if (length > rest.size()) return;
    if (length != 0) WriteFormulaText(action.note, item, rest.first(length), &action.xref);
    rest = rest.subspan(length);
  }
  const uint16_t idLength = std::min<size_t>(ext.Word(EXT_COMPOSITE_ID), rest.size());
  WriteTextItem(action.note, "fnacCompActionID", CKRVString(reinterpret_cast<const char*>(rest.data()), idLength));
}

// The language entry of a type-7 action: the code again, as the type the entry names.
void WriteLanguageEntry(ActionContext& action, const CKRVCDRecord& record, const ActionParts& parts) {
  const RecordFixedPart entry(RecordSpan(record), 0, ENTRY_LENGTH);
  const uint16_t codeType = entry.Word(ENTRY_CODE_TYPE);
  if (!entry.IsRead() || entry.Word(ENTRY_PLATFORM) != kEntryPlatformWeb || codeType == ACTION_SIMPLE) return;
  constexpr uint16_t kMapped[] = {ACTION_FORMULA, ACTION_SIMPLE, ACTION_SCRIPT};
  const uint16_t type = codeType < std::size(kMapped) ? kMapped[codeType] : codeType;
  AddType(action, WriteActionCode(action, type, parts.code, nullptr));
}

// The records after the action up to the next one; answers the last one handled.
CompositeRecordList::iterator WriteFollowingRecords(ActionContext& action, CompositeRecordList& records,
                                                    CompositeRecordList::iterator at, const ActionParts& parts) {
  bool entrySeen = false;
  for (auto next = std::next(at); next != records.end() && (*next)->GetKind() != CD_KIND_ACTION; next = std::next(at)) {
    at = next;
    const CKRVCDRecord& record = **at;
    switch (record.GetKind()) {
      case CD_KIND_ACTION_EXTENSION:
        DeleteAll(action.note, kControlItems);
        WriteActionControl(action, record);
        break;
      case CD_KIND_ACTION_LANGUAGE_ENTRY:
        if (!entrySeen && parts.fixed.Type == ACTION_JAVASCRIPT) WriteLanguageEntry(action, record, parts);
        entrySeen = true;
        break;
      case CD_KIND_EVENT_V6:
      case CD_KIND_EVENT: {
        auto before = std::prev(at);
        WriteEventProperties(action.note, records, &before, &action.xref, nullptr);
        if (before == records.end()) return std::prev(records.end());
        at = before;
        AddType(action, "JavaScript");
        break;
      }
      case CD_KIND_TARGET:
        WriteFormulaProperty(record, &action.xref, action.note, "fnacTarget");
        break;
      case CD_KIND_RESOURCE:
        WriteLinkProperties(action.note, "fnacGraphic", record, &action.xref);
        break;
      default:
        break;
    }
  }
  return at;
}

// One action's document and node; *at ends on the last record that belongs to the action.
KRVSTATUS AnalyzeAction(CQORDNode* group, CompositeRecordList& records, CompositeRecordList::iterator* at,
                        NOTEHANDLE designNote, int32_t position) {
  ActionParts parts;
  const bool read = ReadAction(***at, &parts);
  const DBHANDLE db = group->GetContext()->analysisDb;
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteCreate(db, &note);
  if (status != 0) {
    ReportNoteOpenError(status, db);
    return status | STATUS_REPORTED_BIT;
  }
  const CKRVString key = parts.title.IsEmpty() ? CKRVString(kUntitled) : parts.title;
  WriteTextItem(note, QORD_ITEM_KEY, key);
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kActionForm));
  WriteTextItem(note, QORD_ITEM_NAME, key);
  ItemSetNumber(note, QORD_ITEM_SORT, position);
  ItemSetNumber(note, QORD_ITEM_ICON, kActionIcon);
  group->WriteHeaderFields(note, true);
  group->WriteParentRef(note, group->GetNoteId());
  auto node = std::make_unique<CQORDNode>(group->GetContext());
  if ((status = SaveNodeDocument(node.get(), note, UPDATE_NAME_KEY_WARNING, nullptr)) != 0) {
    NoteClose(note);
    return status;
  }
  node->SetKey(parts.title);
  ActionContext action{note, designNote, group->AddChild(std::move(node)), position, {}, {}, {}};
  if (read) {
    WriteActionProperties(action, parts, DetectCodeType(parts, designNote, position));
    WriteFieldCrossReference(action.xref, note);
    *at = WriteFollowingRecords(action, records, *at, parts);
  }
  WriteFieldCrossReference(action.xref, note);
  status = SaveNodeDocument(action.node, note, UPDATE_NAME_KEY_WARNING, nullptr);
  NoteClose(note);
  return status;
}

}  // namespace

KRVSTATUS CQORDObject::AnalyzeActionBar(CKRVItemComposite& bar, NOTEHANDLE designNote) {
  CKRVString heading;
  LoadMessageString(MSG_QORD_ACTIONS, &heading);
  CQORDNode* group = nullptr;
  if (GetGroupNode(heading, &group) != 0 || !group) return 0;
  auto* barNode = static_cast<CQORDActionBar*>(group->AddChild(std::make_unique<CQORDActionBar>(GetContext())));
  CompositeRecordList& records = bar.GetRecords();
  CompositeRecordList::const_iterator stop = records.cbegin();
  if (KRVSTATUS status = barNode->WriteDocument(records, &stop)) return status;
  int32_t position = 0;
  for (auto at = records.erase(stop, stop); at != records.end(); ++at) {
    if ((*at)->GetKind() != CD_KIND_ACTION) continue;
    if (KRVSTATUS status = AnalyzeAction(group, records, &at, designNote, ++position)) return status;
  }
  return 0;
}

KRVSTATUS CQORDObject::AnalyzeDesignActions(NOTEHANDLE designNote) {
  for (const char* item : {"$V5ACTIONS", "$ACTIONS"}) {
    KRVSTATUS status = 0;
    CKRVItemComposite bar(designNote, item, &status);
    if (status == 0) return AnalyzeActionBar(bar, designNote);
  }
  return 0;
}
