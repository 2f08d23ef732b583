// The code item names the compiled item; the source sits in its source item, in a rich-text
// record of the body or the navigator, in the actions, or in the agent's action.
#include "source/ProcedureSourceLookup.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/SamrelMessageIds.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemTextList.h"
#include "source/ScriptModules.h"
#include "source/ScriptRecordSource.h"

namespace {

// Rich-text items whose records hold script, and the record kinds counted by the ordinal.
constexpr const char* kRichTextItems[] = {"$Body", "$ViewMapLayout"};
constexpr uint16_t kCountedKinds[] = {0x00B5, 0xFFB1, 0xFFBA};
constexpr uint16_t kObjectCodeKind = 0xFFB1;
// Actions: the compiled item "$SCRIPTOBJ_<n>" and the action items searched for its source.
constexpr char kActionObjectPrefix[] = "$SCRIPTOBJ_";
constexpr char kActionItem[] = "$V5ACTIONS";
constexpr char kOldActionItem[] = "$ACTIONS";
constexpr uint16_t kActionKind = 0xFFBE;
// Agents: the extended action item, the agent's source item and its compiled item.
constexpr char kAgentExtended[] = "$AssistAction_Ex";
constexpr char kAgentScript[] = "$AgentHScript";
constexpr char kAgentObject[] = "$AgentHScript_O";
// Compiled items whose source items do not follow the "_O" rule.
struct SourceItemPair {
  const char* object;
  const char* source;
};
constexpr SourceItemPair kSourcePairs[] = {{"$$Script_O", "$Script"}, {"$$$FormScript_O", "$$FormScript"}};
constexpr char kObjectSuffix[] = "_O";
constexpr char kFieldsItem[] = "$Fields";
// Bytes of the platform's time value.
constexpr size_t kTimeBytes = 8;

bool Is(const char* name, const char* other) { return std::strcmp(name, other) == 0; }

bool HasItem(NOTEHANDLE note, const char* name) {
  return ItemInfo(note, name, static_cast<uint16_t>(std::strlen(name)), nullptr, nullptr, nullptr, nullptr) == 0;
}

bool IsCounted(const CKRVCDRecord& record) {
  for (uint16_t kind : kCountedKinds)
    if (static_cast<uint16_t>(record.GetKind()) == kind) return true;
  return false;
}

// The record the ordinal names in a rich-text item. An object-code record stands for the
// script record beside it: the one after it, or else the one before it, as the compiler
// writes it after its hotspot or navigator action.
bool ExtractFromRichText(NOTEHANDLE note, const char* item, int32_t ordinal, const CKRVString& procedure,
                         ProcedureSource& source) {
  KRVSTATUS status = 0;
  const CKRVItemComposite composite(note, item, &status);
  if (status || ordinal < 1) return false;
  const CompositeRecordList& records = composite.GetRecords();
  int32_t count = 0;
  for (auto record = records.begin(); record != records.end(); ++record) {
    if (!IsCounted(**record) || ++count < ordinal) continue;
    if (static_cast<uint16_t>((*record)->GetKind()) != kObjectCodeKind)
      return ExtractFromRecord(**record, procedure, source);
    const auto after = std::next(record);
    if (after != records.end() && ExtractFromRecord(**after, procedure, source)) return true;
    return record != records.begin() && ExtractFromRecord(**std::prev(record), procedure, source);
  }
  return false;
}

// The `index`-th (from 0) action record of an action item.
bool ExtractFromAction(NOTEHANDLE note, const char* item, int index, const CKRVString& procedure,
                       ProcedureSource& source) {
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(note, item, &status);
  if (status) return false;
  for (const auto& record : actions.GetRecords())
    if (static_cast<uint16_t>(record->GetKind()) == kActionKind && index-- == 0)
      return ExtractFromRecord(*record, procedure, source);
  return false;
}

bool ExtractFromActions(NOTEHANDLE note, const char* codeItem, const CKRVString& procedure,
                        ProcedureSource& source) {
  int number = 0;
  if (std::sscanf(codeItem + std::strlen(kActionObjectPrefix), "%d", &number) != 1 || number < 0) return false;
  return ExtractFromAction(note, kActionItem, number, procedure, source) ||
         ExtractFromAction(note, kOldActionItem, 0, procedure, source);
}

bool ExtractFromAgent(NOTEHANDLE note, const CKRVString& procedure, ProcedureSource& source) {
  if (!HasItem(note, kAgentScript)) return ExtractFromAssistAction(note, procedure, source);
  return ExtractFromScriptItem(note, kAgentScript, procedure, source) ||
         ExtractFromAssistAction(note, procedure, source);
}

// The source item of a compiled item; a field's source is "$$" and the field's name when
// "$Fields" lists it.
std::string SourceItemName(NOTEHANDLE note, const char* codeItem) {
  std::string name = codeItem;
  const size_t suffix = std::strlen(kObjectSuffix);
  if (name.size() >= suffix && name.compare(name.size() - suffix, suffix, kObjectSuffix) == 0)
    name.erase(name.size() - suffix);
  for (const SourceItemPair& pair : kSourcePairs)
    if (Is(codeItem, pair.object)) name = pair.source;
  std::vector<CKRVString> fields;
  if (name.empty() || ReadTextListItem(note, kFieldsItem, fields) != 0) return name;
  for (const CKRVString& field : fields)
    if (Is(field.GetText(), name.c_str() + 1)) return "$$" + name.substr(1);
  return name;
}

bool ExtractFromCodeItem(NOTEHANDLE note, const char* codeItem, const CKRVString& procedure,
                         ProcedureSource& source) {
  if (Is(codeItem, kAgentObject) && !HasItem(note, kAgentScript) &&
      ExtractFromAssistAction(note, procedure, source))
    return true;
  return ExtractFromScriptItem(note, SourceItemName(note, codeItem).c_str(), procedure, source);
}

bool ExtractSource(NOTEHANDLE note, const ProcedureLocation& location, ProcedureSource& source) {
  const char* item = location.codeItemName;
  const CKRVString& procedure = *location.procedureName;
  for (const char* richText : kRichTextItems)
    if (Is(item, richText)) return ExtractFromRichText(note, item, location.recordOrdinal, procedure, source);
  if (std::strncmp(item, kActionObjectPrefix, std::strlen(kActionObjectPrefix)) == 0)
    return ExtractFromActions(note, item, procedure, source);
  if (Is(item, kAgentExtended)) return ExtractFromAgent(note, procedure, source);
  return ExtractFromCodeItem(note, item, procedure, source);
}

}  // namespace

KRVSTATUS FindProcedureSource(DBHANDLE db, const ProcedureLocation& location, ProcedureSource& source) {
  NOTEHANDLE note = NULLHANDLE;
  if (KRVSTATUS status = NoteOpenById(db, location.noteId, 0, &note)) return status;
  ORIGINATORID originator{};
  KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &originator);
  if (status == 0 && std::memcmp(&originator.SequenceTime, location.noteTime, kTimeBytes) != 0)
    status = MSG_SAMREL_SOURCE_MODIFIED;
  if (status == 0 && !ExtractSource(note, location, source)) status = MSG_ENTRY_NOT_FOUND;
  NoteClose(note);
  return status;
}
