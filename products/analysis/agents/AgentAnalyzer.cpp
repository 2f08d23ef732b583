// The agent analyzer: the "CAGE00" document with the agent's names, readers, flags, last
// run, trigger and schedule, documents, code and search. Agents with "f" in $Flags keep
// trigger and schedule in $AssistInfo and their code in $AssistAction; older agents keep them
// in the text items $Type, $Period, $Scan, $Operation and the formulas $Formula, $Formula2.
#include <algorithm>
#include <string>
#include <vector>

#include "agents/AgentRunInfo.h"
#include "agents/AgentSettings.h"
#include "agents/AssistCode.h"
#include "core/items/ItemInstances.h"
#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "helpers/AnalyzerText.h"
#include "helpers/TitleAliases.h"
#include "model/FormFamilyItems.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "render/code/FormulaText.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "writers/FormulaCode.h"
#include "xref/FieldCrossReference.h"

namespace {

// The document of an agent, of both agent kinds.
constexpr ElementIdentity kAgent = {7, "CAGE00", 31};

constexpr FlagWordItem kFlagWords[] = {
    {"fageShared", "$Flags", 'V', "Private", "Shared"},  {"fageWebUser", "$Flags", 'u', "Yes", "No"},
    {"fageProfile", "$FlagsExt", 'F', "Yes", "No"},      {"fageEnabled", "$AssistFlags", 'E', "Yes", "No"},
    {"fageRemoteDebug", "$AssistFlags", 'R', "Yes", "No"},
};
constexpr CopiedText kCopiedTexts[] = {
    {"fageComment", "$Comment"}, {"fageServer", "$MachineName"}, {"fageRunOnBehalfOf", "$OnBehalfOf"}};


// Words of the older generation's codes.
constexpr const char* kPeriodWords[] = {"Schedule_Hourly", "Schedule_Daily", "Schedule_Weekly", "Schedule_Never"};
constexpr const char* kOperationWords[] = {"Update", "Select", "New_Copy"};
// $Type codes with a meaning beyond their word, and the $Scan code of a run-once agent.
enum { OLD_TYPE_MENU = 0, OLD_TYPE_SCHEDULE = 1, OLD_TYPE_MAIL = 2, OLD_TYPE_RUN_ONCE = 3 };
enum { OLD_SCAN_SELECTED = 3 };
constexpr double kLargestCode = 0xFFFF;
constexpr const char* kScanWords[] = {"Database", "Unread", "View", "Selected", "Mail", "New"};

void WriteReaders(NOTEHANDLE note, NOTEHANDLE designNote) {
  std::vector<CKRVString> readers;
  ReadTextListItem(designNote, "$READERS", readers);
  if (readers.empty() || (readers.size() == 1 && readers[0].IsEmpty()))
    WriteTextItem(note, "fageReadersList", CKRVString("All readers and above"));
  else
    WriteTextListFromList(note, "fageReadersList", readers);
}

// A text item's number (as decimal text); false when the item is missing or empty.
bool CodeOf(NOTEHANDLE designNote, const char* item, int* code) {
  CKRVString text;
  ReadTextItem(designNote, item, text);
  if (text.IsEmpty()) return false;
  // A number no code can be stands for an unknown code.
  const double number = ParseDouble(text);
  *code = number >= 0 && number <= kLargestCode ? static_cast<int>(number) : -1;
  return true;
}

// The formula's text as formula code in `target`, even when empty.
void WriteFormulaItem(NOTEHANDLE note, NOTEHANDLE designNote, const char* source, const char* target, bool selection,
                      FieldCrossReference* xref) {
  const std::string formula = ReadFormulaItem(designNote, source);
  const uint16_t length = static_cast<uint16_t>(std::min<size_t>(formula.size(), 0xFFFF));
  CKRVString text;
  if (length > 0) {
    xref->ScanFormula(formula.data(), length);
    DecompileFormula(formula.data(), length, &text, selection);
  }
  CreateCodeCompoundText(note, target, text, CODE_FORMULA);
}

CKRVString OldTypeWord(NOTEHANDLE designNote, int type, bool hidden) {
  switch (type) {
    case OLD_TYPE_MENU: return CKRVString(hidden ? "Agent_List" : "Menu");
    case OLD_TYPE_SCHEDULE: {
      int period = 0;
      if (!CodeOf(designNote, "$Period", &period)) return CKRVString("Schedule_Unknown");
      return CKRVString(period >= 0 && period < static_cast<int>(std::size(kPeriodWords)) ? kPeriodWords[period]
                                                                                          : "Schedule_Unknown");
    }
    case OLD_TYPE_MAIL: return CKRVString("Mail");
    case OLD_TYPE_RUN_ONCE: return CKRVString("Menu");
    default: return UnknownWord();
  }
}

// The older generation: trigger, documents and operation words, and the two formulas.
void WriteOlderAgent(NOTEHANDLE note, NOTEHANDLE designNote, bool hidden, FieldCrossReference* xref) {
  bool runsOnce = false;
  int code = 0;
  if (CodeOf(designNote, "$Type", &code)) {
    WriteTextItem(note, "fageType", OldTypeWord(designNote, code, hidden));
    runsOnce = code == OLD_TYPE_RUN_ONCE;
  }
  if (CodeOf(designNote, "$Scan", &code))
    WriteTextItem(note, "fageDocuments", code == OLD_SCAN_SELECTED && runsOnce
                                             ? CKRVString("Run_Once")
                                             : WordOf(kScanWords, static_cast<uint32_t>(code)));
  if (CodeOf(designNote, "$Operation", &code))
    WriteTextItem(note, "fageOperation",
                  CKRVString(code >= 0 && code < static_cast<int>(std::size(kOperationWords)) ? kOperationWords[code]
                                                                                              : "Unknown"));
  WriteNumberItem(note, "fageFrequency", 0);
  WriteTextItem(note, "fccdType", CKRVString("Formula"));
  WriteFormulaItem(note, designNote, "$Formula", "fccdFormula", !runsOnce, xref);
  WriteFormulaItem(note, designNote, "$Formula2", "fccdFormula_2", false, xref);
}

}  // namespace

int32_t CQORDAgent::GetKind() const { return kAgent.kind; }

KRVSTATUS CQORDAgent::Analyze(NOTEHANDLE note, NOTEHANDLE designNote) {
  FieldCrossReference xref;
  WriteElementIdentity(note, kAgent);
  WriteSplitTitleAndAliases(note, designNote, "fageTitle", "fageAlias");
  const bool hidden = HasHiddenTitle(designNote);
  WriteReaders(note, designNote);
  WriteFlagWords(note, designNote, kFlagWords);
  WriteCopiedTexts(note, designNote, kCopiedTexts);
  WriteAgentRunItems(note, designNote);
  WriteRestriction(note, designNote);
  DeleteScheduleItems(note);
  DeleteCodeItems(note);
  DeleteItemAll(note, "fageOperation");

  if (!TextHolds(designNote, "$Flags", 'f')) {
    WriteOlderAgent(note, designNote, hidden, &xref);
  } else {
    AssistCode code;
    bool complete = false;
    const KRVSTATUS status = WriteScheduleAndCode(this, note, designNote, {hidden, true}, &xref, &code, &complete);
    if (!complete) return status;
    if (code.scriptInItem && WriteScriptItemCode(this, note, designNote)) code.types.emplace_back("Script");
    WriteTextListFromList(note, "fccdType", code.types);
    WriteAssistSearch(note, designNote);
  }
  WriteFieldCrossReference(xref, note);
  return 1;
}
