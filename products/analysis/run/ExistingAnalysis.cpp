// Rebuilding the node tree of an earlier analysis of the source database from the entries
// of the analysis database's "LoadView": one node per entry, below the node of the entry
// one indent level up.
#include <algorithm>
#include <cstring>

#include "core/hostui/Reporting.h"
#include "core/items/IdentifierText.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewWalk.h"
#include "items/AnalysisItemNames.h"
#include "model/AnalysisRunContext.h"
#include "model/ElementFactory.h"
#include "model/QORDDatabase.h"
#include "model/QordMessageIds.h"
#include "rivov/collection.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/status.h"
#include "rivov/view.h"

namespace {

// The view listing every analysis document, sorted by its source database's replica id.
constexpr const char* kLoadView = "LoadView";
// The parts each entry of the view is read with: note id, class, indent level, summary.
constexpr uint32_t kLoadViewParts = ENTRY_NOTEID | ENTRY_NOTECLASS | ENTRY_INDENT | ENTRY_SUMMARY | WALK_PAST_MATCHES;
// Byte offsets of an entry's parts: the note id, then the class, the indent and the summary.
constexpr size_t kIndentOffset = sizeof(NOTEID) + sizeof(uint16_t);
constexpr size_t kSummaryOffset = kIndentOffset + sizeof(uint16_t);
// Status bits that do not change what a status means here.
constexpr KRVSTATUS kStatusFlagBits = STATUS_IGNORED_BIT | STATUS_REPORTED_BIT;

KRVSTATUS BindEntryCallback(DBHANDLE, uint32_t, const void* entry, void* context) {
  const auto* bytes = static_cast<const uint8_t*>(entry);
  NOTEID noteId = 0;
  uint16_t indent = 0;
  std::memcpy(&noteId, bytes, sizeof noteId);
  std::memcpy(&indent, bytes + kIndentOffset, sizeof indent);
  return static_cast<AnalysisRunContext*>(context)->BindExistingEntry(indent, noteId, bytes + kSummaryOffset);
}

// Whether the information text names `templateName` as design template or among its categories.
bool IsAnalysisDatabase(const char* info, const char* templateName) {
  char field[DB_INFO_FIELD_MAX] = {};
  DbInfoFieldGet(info, INFOFIELD_DESIGN_CLASS, field, sizeof field);
  const auto nameLength = static_cast<uint32_t>(std::strlen(templateName));
  if (SameText(field, static_cast<uint32_t>(std::strlen(field)), templateName, nameLength, COMPARE_TEXT_EXACT))
    return true;
  DbInfoFieldGet(info, INFOFIELD_CATEGORIES, field, sizeof field);
  return std::strstr(field, templateName) != nullptr;
}

// $QORDType of a summary: 0 when absent, -1 when present as anything but one number.
int32_t SummaryTypeCode(const void* summary) {
  uint16_t type = 0, length = 0;
  const void* value = nullptr;
  if (!SummaryValueLocate(summary, QORD_ITEM_TYPE, &type, &value, &length)) return 0;
  double number = 0;
  if (type != TYPE_NUMBER || length != sizeof number) return -1;
  std::memcpy(&number, value, sizeof number);
  return static_cast<int32_t>(number);
}

}  // namespace

KRVSTATUS AnalysisRunContext::LoadExistingAnalysis(const char* templateName) {
  char info[DB_INFO_SIZE] = {};
  if (KRVSTATUS status = DbInfoGet(analysisDb, info, sizeof info)) return status;
  if (!IsAnalysisDatabase(info, templateName)) return MSG_QORD_NOT_ANALYSIS_DB;
  CKRVString key;
  FormatDbId(sourceDb, key);
  SetProgressText(HUI_PROGRESS_TEXT1, MSG_QORD_SCANNING);
  NOTEID view = 0;
  KRVSTATUS status = DesignNoteFind(analysisDb, kLoadView, NOTE_CLASS_VIEW, &view);
  if (status) status = DesignNoteFindExt(analysisDb, kLoadView, NOTE_CLASS_VIEW, &view);
  if (status) return status;
  status = WalkViewEntries(analysisDb, view, key, NAVIGATE_NEXT, kLoadViewParts, WALK_ALL_ENTRIES, BindEntryCallback,
                           this);
  return (status & ~kStatusFlagBits) == MSG_QORD_SCAN_FINISHED ? 0 : status;
}

KRVSTATUS AnalysisRunContext::BindExistingEntry(uint16_t indent, NOTEID noteId, const void* summary) {
  if (indent >= QORD_NODE_STACK_DEPTH) {
    if (!deepEntriesReported) ReportMessage(HUI_LEVEL_WARNING, MSG_QORD_DEEP_ENTRIES, int(QORD_NODE_STACK_DEPTH));
    deepEntriesReported = true;
    return 0;
  }
  const int32_t typeCode = SummaryTypeCode(summary);
  CQORDNode* parent = indent > 0 ? nodeStack[indent - 1] : nullptr;
  StackEntry(indent, nullptr);
  if (typeCode < 0 || (indent > 0 && !parent) || (indent == 0 && typeCode != QORD_TYPE_DATABASE)) return 0;
  if (indent == 0 && root) return MSG_QORD_SCAN_FINISHED;
  std::unique_ptr<CQORDNode> made;
  CreateNode(typeCode, &made);
  if (!made) return MSG_OUT_OF_MEMORY;
  made->Bind(noteId, summary, this);
  CQORDNode* node = made.get();
  if (parent) {
    IndexElement(parent, parent->AddChild(std::move(made)));
  } else {
    SetRoot(std::unique_ptr<CQORDDatabase>(static_cast<CQORDDatabase*>(made.release())));
  }
  StackEntry(indent, node);
  const DesignElementKind kind = SelectionIndexOfType(typeCode);
  if ((selection && selection->typeFlags[kind] == 1) || (parent && parent->IsInScope() && typeCode != 0))
    node->SetInScope();
  return 0;
}

// The node of an entry at `indent` (or none); the levels below it belong to earlier entries.
void AnalysisRunContext::StackEntry(uint16_t indent, CQORDNode* node) {
  nodeStack[indent] = node;
  std::fill(nodeStack + indent + 1, nodeStack + QORD_NODE_STACK_DEPTH, nullptr);
}
