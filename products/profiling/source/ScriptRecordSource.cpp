// One row per record kind that can hold RivovScript: the fixed part to read, the field that
// says it holds script, and where the text starts and how long it is. Every length is
// measured against the record before the text is read.
#include "source/ScriptRecordSource.h"

#include <cstring>
#include <string>

#include "common/SamrelMessageIds.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemLSText.h"
#include "richtext/records/CDEventRecords.h"
#include "richtext/records/FixedPart.h"
#include "source/ScriptModules.h"

namespace {

// What marks a record as holding script.
enum class ScriptCondition { WordEquals, WordHasBit, LongerThanFixed };
// How long the text is: a 16-bit or 32-bit field, or the rest of the record.
enum class ScriptLength { Word, Long, Rest };

struct ScriptRecordLayout {
  uint16_t kind;
  uint16_t odsType;
  ScriptCondition condition;
  uint16_t conditionOffset;
  uint16_t conditionValue;
  uint16_t skipOffset;  // a 16-bit field counting bytes before the text; 0 for none
  ScriptLength length;
  uint16_t lengthOffset;
};

// Record kinds and the offsets of their stored fixed parts, as the platform stores them.
constexpr uint16_t kNoSkip = 0;
constexpr ScriptRecordLayout kLayouts[] = {
    {0x00B5, ODS_VIEWMAP_ACTION, ScriptCondition::WordEquals, 12, 5, kNoSkip, ScriptLength::Word, 14},
    {0xFFBA, ODS_VIEWMAP_ACTION, ScriptCondition::WordEquals, 12, 5, kNoSkip, ScriptLength::Word, 14},
    {0xFF7E, ODS_HOTSPOT_BEGIN, ScriptCondition::WordHasBit, 6, 0x0100, kNoSkip, ScriptLength::Rest, 0},
    {0xFFAD, ODS_HOTSPOT_BEGIN, ScriptCondition::WordHasBit, 6, 0x0100, kNoSkip, ScriptLength::Rest, 0},
    {0xFF85, ODS_ACTION_SCRIPT, ScriptCondition::LongerThanFixed, 0, 0, kNoSkip, ScriptLength::Rest, 0},
    {0xFFBE, ODS_ACTION, ScriptCondition::WordEquals, 6, 2, 14, ScriptLength::Rest, 0},
    {0xFFF9, ODS_EVENT, ScriptCondition::WordEquals, EVENT_ACTION_TYPE, EVENT_ACTION_SCRIPT, kNoSkip,
     ScriptLength::Long, EVENT_ACTION_LENGTH},
};
// The agent actions' item and the kind of its script record.
constexpr char kAssistActionItem[] = "$AssistAction";
constexpr uint16_t kAgentScriptKind = 0xFF85;

const ScriptRecordLayout* LayoutOf(uint16_t kind) {
  for (const ScriptRecordLayout& layout : kLayouts)
    if (layout.kind == kind) return &layout;
  return nullptr;
}

bool HoldsScript(const ScriptRecordLayout& layout, const uint8_t* fixed, const CKRVRecordReader& reader) {
  switch (layout.condition) {
    case ScriptCondition::WordEquals:
      return GetFieldWord(fixed, layout.conditionOffset) == layout.conditionValue;
    case ScriptCondition::WordHasBit:
      return (GetFieldWord(fixed, layout.conditionOffset) & layout.conditionValue) != 0;
    case ScriptCondition::LongerThanFixed:
      return reader.GetRemaining() != 0;
  }
  return false;
}

// The script text of the record (up to a NUL); false when its lengths run past the record.
bool ScriptText(const ScriptRecordLayout& layout, const uint8_t* fixed, CKRVRecordReader& reader, std::string& text) {
  const uint8_t* skipped = nullptr;
  if (layout.skipOffset != kNoSkip && !reader.Take(GetFieldWord(fixed, layout.skipOffset), &skipped)) return false;
  uint32_t length = reader.GetRemaining();
  if (layout.length == ScriptLength::Word) length = GetFieldWord(fixed, layout.lengthOffset);
  if (layout.length == ScriptLength::Long) length = GetFieldLong(fixed, layout.lengthOffset);
  const uint8_t* bytes = nullptr;
  if (!reader.Take(length, &bytes)) return false;
  const auto* chars = reinterpret_cast<const char*>(bytes);
  const void* nul = std::memchr(chars, 0, length);
  text.assign(chars, nul ? static_cast<const char*>(nul) - chars : length);
  return true;
}

}  // namespace

bool ExtractFromRecord(const CKRVCDRecord& record, const CKRVString& procedure, ProcedureSource& source) {
  const ScriptRecordLayout* layout = LayoutOf(static_cast<uint16_t>(record.GetKind()));
  if (!layout || !record.GetData()) return false;
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  uint8_t fixed[RAW_FIXED_PART_MAX] = {};
  if (!reader.ReadOds(layout->odsType, fixed, sizeof fixed) || !HoldsScript(*layout, fixed, reader)) return false;
  std::string text;
  if (!ScriptText(*layout, fixed, reader, text)) return false;
  KRVSTATUS status = 0;
  const CKRVItemLSText value(text.data(), static_cast<uint32_t>(text.size()), &status);
  ScriptModuleQuery query(procedure);
  for (const std::string& module : value.GetChunks())
    if (MatchScriptModule(query, module) == MSG_SAMREL_MODULE_MATCHED) break;
  return TakeQueryResult(query, source);
}

bool ExtractFromAssistAction(NOTEHANDLE note, const CKRVString& procedure, ProcedureSource& source) {
  KRVSTATUS status = 0;
  const CKRVItemComposite actions(note, kAssistActionItem, &status);
  if (status) return false;
  for (const auto& record : actions.GetRecords())
    if (static_cast<uint16_t>(record->GetKind()) == kAgentScriptKind)
      return ExtractFromRecord(*record, procedure, source);
  return false;
}
