// The agent preview: the first action of $AssistAction after its header, written by its
// kind from a table; any kind the table lacks is a list of simple actions.

#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/MessageText.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "render/editors/CodeEditors.h"
#include "richtext/records/CDActionJavaAgent.h"
#include "richtext/records/CDActionRecords.h"
#include "richtext/records/FixedPart.h"

namespace {

// Record kinds of an action item (stored signatures): the header in front of the actions
// and the three actions that hold code.
constexpr int16_t kActionHeaderKind = 129;
constexpr int16_t kFormulaActionKind = -124;
constexpr int16_t kScriptActionKind = -123;
constexpr int16_t kJavaAgentKind = -109;

// The Java agent record's texts follow its fixed part in this order; the file list is a
// run of NUL-separated names.
constexpr uint16_t kJavaFileListPart = 2;

KRVSTATUS WriteFormulaAction(NOTEHANDLE, NOTEHANDLE scratch, const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_ACTION_FORMULA_RECORD action;
  if (uint16_t damage = ReadFixedPart(reader, ODS_ACTION_FORMULA, &action, record.GetLength())) return damage;
  const uint8_t* formula = nullptr;
  if (!reader.Take(action.FormulaLength, &formula)) return STATUS_RECORD_PAST_END;
  CKRVString text;
  DecompileFormula(formula, action.FormulaLength, &text);  // a damaged formula shows its placeholder
  return CreateCodeCompoundText(scratch, "$Body", text, CODE_FORMULA);
}

// The script is stored with a trailing NUL, which is no part of it.
KRVSTATUS WriteScriptAction(NOTEHANDLE, NOTEHANDLE scratch, const CKRVCDRecord& record) {
  CKRVRecordReader reader(record.GetData(), record.GetLength());
  ODS_ACTION_SCRIPT_RECORD action;
  if (uint16_t damage = ReadFixedPart(reader, ODS_ACTION_SCRIPT, &action, record.GetLength())) return damage;
  const auto* script = reinterpret_cast<const char*>(reader.GetCursor());
  const uint16_t length = NameLengthBeforeNul(reader.GetCursor(), static_cast<uint16_t>(reader.GetRemaining()));
  return CreateCodeCompoundText(scratch, "$Body", CKRVString(script, length), CODE_RIVOVSCRIPT);
}

// Each name of the Java agent's file list as a line of Java.
KRVSTATUS WriteJavaFileNames(NOTEHANDLE scratch, const CKRVCDRecord& record) {
  const uint8_t* bytes = record.GetData();
  const uint16_t length = record.GetLength();
  uint32_t at = OdsStructureLength(ODS_ACTION_JAVA_AGENT);
  if (at == 0 || length < at) return STATUS_RECORD_TOO_SHORT;
  for (uint16_t part = 0; part < kJavaFileListPart; ++part)
    at += StoredWord(bytes, length, JAVA_AGENT_LENGTHS + 2 * part);
  const uint32_t end = at + StoredWord(bytes, length, JAVA_AGENT_LENGTHS + 2 * kJavaFileListPart);
  if (end > length) return STATUS_RECORD_PAST_END;
  while (at < end) {
    const auto* name = reinterpret_cast<const char*>(bytes + at);
    const uint16_t nameLength = NameLengthBeforeNul(bytes + at, static_cast<uint16_t>(end - at));
    if (nameLength > 0) {
      if (KRVSTATUS status = CreateCodeCompoundText(scratch, "$Body", CKRVString(name, nameLength),
                                                    CODE_JAVA | CODE_APPEND))
        return status;
    }
    at += nameLength + 1u;
  }
  return 0;
}

// A Java agent shows its sources when its archives hold them, else the names of its files.
KRVSTATUS WriteJavaAgent(NOTEHANDLE note, NOTEHANDLE scratch, const CKRVCDRecord& record) {
  return IsJavaDesignElement(note) ? AppendJavaSources(note, scratch) : WriteJavaFileNames(scratch, record);
}

KRVSTATUS WriteSimpleActions(NOTEHANDLE, NOTEHANDLE scratch, const CKRVCDRecord&) {
  CKRVString text;
  LoadMessageString(MSG_SIMPLE_ACTION, &text);
  return CreateCodeCompoundText(scratch, "$Body", text, CODE_SIMPLE_ACTIONS);
}

struct AgentCodeWriter {
  int16_t kind;
  KRVSTATUS (*write)(NOTEHANDLE note, NOTEHANDLE scratch, const CKRVCDRecord& record);
};
constexpr AgentCodeWriter kAgentCodeWriters[] = {
    {kFormulaActionKind, WriteFormulaAction},
    {kScriptActionKind, WriteScriptAction},
    {kJavaAgentKind, WriteJavaAgent},
};

}  // namespace

KRVSTATUS CKRVAgentEditor::WriteCode(NOTEHANDLE note, NOTEHANDLE scratch, bool*) {
  std::unique_ptr<CKRVItemValue> value;
  if (KRVSTATUS status = ReadItemValue(note, "$AssistAction", nullptr, &value)) return status;
  const auto* actions = dynamic_cast<const CKRVItemComposite*>(value.get());
  if (!actions) return MSG_UNEXPECTED_DATATYPE;
  auto record = actions->GetRecords().begin();
  const auto end = actions->GetRecords().end();
  if (record != end && (*record)->GetKind() == kActionHeaderKind) ++record;
  if (record == end) return 0;
  for (const AgentCodeWriter& writer : kAgentCodeWriters)
    if (writer.kind == (*record)->GetKind()) return writer.write(note, scratch, **record);
  return WriteSimpleActions(note, scratch, **record);
}
