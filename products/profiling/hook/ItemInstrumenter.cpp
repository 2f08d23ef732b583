// Instrumenting object-code items and the script records of rich text, registering the
// procedures and keeping the module-id map.
#include "hook/ItemInstrumenter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/SamrelMessageIds.h"
#include "core/messages/MessageText.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "hook/ModuleInstrumenter.h"
#include "hook/ModuleSerializer.h"
#include "hook/ModuleWriteBack.h"
#include "objectcode/references/NoteObjectCode.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/item.h"

namespace {

// The injected class, and the class procedures whose failures are not reported.
constexpr char kTimerClass[] = "CKRVTimerManager";
constexpr const char* kQuietProcedures[] = {"::NEW", "::DELETE"};
// Items handled as rich text, and the items whose module takes another display name.
constexpr const char* kRichTextItems[] = {"$Body", "$ViewMapLayout"};
constexpr char kGlobalsItem[] = "$$SCRIPT_O";
constexpr char kGlobalsModule[] = "(Globals)";
constexpr char kFormGlobalsItem[] = "$$$FORMSCRIPT_O";
// The largest record a rewritten script record may make.
constexpr uint32_t RECORD_MAX_BYTES = 0xFFFE;
// Bytes of one "%X_KRV" item name.
constexpr size_t MODULE_ID_ITEM_BUFFER = 16;

bool SameNoCase(const char* left, const char* right) {
  return SameText(left, static_cast<uint32_t>(std::strlen(left)), right, static_cast<uint32_t>(std::strlen(right)),
                  COMPARE_TEXT_NOCASE);
}

uint32_t ModuleIdOf(CLSScriptModule& module) { return CModuleEditor(module).GetModuleId(); }

CKRVString DisplayModuleName(const InstrumentTarget& target) {
  // The record name is filled in for rich-text scripts and wins over the item's name; form globals
  // are shown under the note's title.
  if (!target.recordName.IsEmpty()) return target.recordName;
  if (SameNoCase(target.itemName, kGlobalsItem)) return CKRVString(kGlobalsModule);
  if (SameNoCase(target.itemName, kFormGlobalsItem)) return target.title;
  return target.itemName;
}

// The rich-text rewrite's state: the instrumenter and the item's target.
struct RecordRewrite {
  CItemInstrumenter* instrumenter;
  InstrumentTarget* target;
};

// Each record is either replaced by its instrumented module or copied through as it came. A script
// that does not load, cannot be instrumented or grows too big keeps its original bytes, so the
// rest of the rich text can still be rewritten.
KRVSTATUS RewriteScriptRecord(int32_t kind, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                              CKRVLocationPath* path, void* userData) {
  auto& rewrite = *static_cast<RecordRewrite*>(userData);
  InstrumentTarget& target = *rewrite.target;
  const auto copy = [&] { return length ? out->AppendBytes(text, length) : KRVSTATUS{0}; };
  if (kind != TEXT_PART_OBJECT_CODE || !text) return copy();
  // The count goes up before the module is loaded, so a script that fails to load still takes a
  // number. The first script record is 1.
  ++target.recordIndex;
  char location[LOCATION_TEXT_BUFFER] = {};
  if (path) path->Format(location);
  target.recordName = CKRVString(location);
  CLSScriptModule module;
  if (length <= OBJECT_PART_MIN || !module.Load(static_cast<const uint8_t*>(text), length).IsOk()) return copy();
  module.SetOrigin(target.recordName, target.title, target.noteId, 0);
  bool instrumented = false;
  if (rewrite.instrumenter->InstrumentOrRegister(module, target, &instrumented)) return copy();
  if (!instrumented) {
    rewrite.instrumenter->MapModuleId(module, target.note);
    return copy();
  }
  const std::vector<uint8_t> bytes = SerializeModule(module);
  rewrite.instrumenter->MapModuleId(module, target.note);
  const uint16_t start = out->GetUsed();
  // With start at 0x1000 a module of 61438 bytes just fits, while one of 61439 leads to a message
  // and the original record. The limit also keeps the size within the uint16_t cast below.
  if (start + bytes.size() > RECORD_MAX_BYTES) {
    CKRVString message;
    FormatMessageString(MSG_SAMREL_HOTSPOT_TOO_BIG, &message, target.recordIndex, target.recordName.GetText());
    rewrite.instrumenter->AddMessage(message);
    return copy();
  }
  if (KRVSTATUS status = out->AppendBytes(bytes.data(), static_cast<uint16_t>(bytes.size()))) return status;
  return out->PadToEven(start);
}

}  // namespace

CKRVString ModuleIdItemName(uint32_t moduleId) {
  // An id of 0x1A2B gives 1A2B_KRV. Eight digits, the suffix and the terminator take 13 bytes, so
  // the buffer holds any 32-bit id.
  char name[MODULE_ID_ITEM_BUFFER] = {};
  std::snprintf(name, sizeof name, "%X_KRV", moduleId);
  return CKRVString(name);
}

void CItemInstrumenter::AddMessage(const CKRVString& message) { m_profile.messages.push_back(message); }

uint32_t CItemInstrumenter::InstrumentItem(NOTEHANDLE note, const char* itemName, uint32_t flags) {
  InstrumentTarget target =
      BuildInstrumentTarget(m_profile, note, itemName, flags | static_cast<uint32_t>(m_profile.mode));
  for (const char* richText : kRichTextItems)
    if (SameNoCase(itemName, richText)) return InstrumentRichTextItem(target);
  return InstrumentObjectCodeItem(target);
}

uint32_t CItemInstrumenter::InstrumentObjectCodeItem(InstrumentTarget& target) {
  // The timer ids belong to one module, so those of the item handled before must not be carried
  // into this one.
  m_profile.lineTimerId = m_profile.functionTimerId = m_profile.timerClassId = PROFILE_TIMER_UNKNOWN;
  CLSScriptModule module;
  if (!LoadObjectCodeItem(module, target.note, target.noteItem)) return 0;
  bool instrumented = false;
  uint32_t status = InstrumentOrRegister(module, target, &instrumented);
  // The item is written back only if the module was instrumented. A failed write returns its
  // status before the module id is mapped.
  if (!status && instrumented)
    status = WriteModuleToNote(module, target.note, target.noteItem, target.flags & INSTRUMENT_UNSIGN);
  if (status) return status;
  MapModuleId(module, target.note);
  return 0;
}

uint32_t CItemInstrumenter::InstrumentRichTextItem(InstrumentTarget& target) {
  CKRVLocationPath* path = nullptr;
  if (KRVSTATUS status = CKRVLocationPath::Create(&path)) return status;
  RecordRewrite rewrite{this, &target};
  const KRVSTATUS status =
      RewriteNoteItem(target.note, target.noteItem, REWRITE_OFFER_OBJECT_CODE, path, RewriteScriptRecord, &rewrite);
  // The path was created above and has to be destroyed whatever the rewrite returned, so the
  // status is held until after this.
  CKRVLocationPath::Destroy(path);
  return status;
}

// A module that already holds the timer class must not get it twice, so its procedures are just
// registered and the caller writes nothing back. The flag is set before the work is done and can
// be true beside a nonzero status; callers therefore test the status first.
uint32_t CItemInstrumenter::InstrumentOrRegister(CLSScriptModule& module, const InstrumentTarget& target,
                                                 bool* instrumented) {
  *instrumented = !HasTimerClass(module);
  if (!*instrumented) {
    RegisterAllProcedures(module, target);
    return 0;
  }
  return InstrumentModule(module, target);
}

void CItemInstrumenter::MapModuleId(CLSScriptModule& module, NOTEHANDLE note) {
  const uint32_t current = ModuleIdOf(module);
  double stored = 0;
  if (!ItemGetNumber(note, ModuleIdItemName(current), &stored)) return;
  // The item is named after the current id and holds the previous one as a double. Going through
  // int64_t keeps ids above 0x7FFFFFFF and turns a stored -1 into 0xFFFFFFFF, where a direct cast
  // of a negative double would be undefined.
  const auto previous = static_cast<uint32_t>(static_cast<int64_t>(stored));
  if (previous != current) m_profile.moduleIdMap.emplace(current, previous);
}

bool CItemInstrumenter::HasTimerClass(CLSScriptModule& module) {
  CModuleEditor editor(module);
  bool found = false;
  editor.ForEachModuleSymbol([&](const SymbolVisit& entry) {
    // The result is overwritten at each symbol, so the visitor returns false at the match to end
    // the walk; going on would lose it.
    found = entry.kind == SYMBOL_CLASS && SameNoCase(editor.SymbolNameAtOffset(entry.identifier), kTimerClass);
    return !found;
  });
  return found;
}

uint32_t CItemInstrumenter::InstrumentModule(CLSScriptModule& module, const InstrumentTarget& target) {
  CModuleInstrumenter instrumenter(m_profile, module);
  if (uint32_t status = instrumenter.CreateTimerClass(target.flags)) return status;
  ProcedureList procedures;
  module.CollectProcedures(procedures);
  for (const ProcedureRecord& procedure : procedures) {
    if (!instrumenter.ShouldInstrumentProcedure(procedure)) continue;
    // The count taken before the procedure lets its messages be withdrawn: with 3 before and 5
    // after, a failing FOO::NEW brings the list back to 3. Other failures keep their messages, and
    // the loop goes on either way.
    const size_t reported = m_profile.messages.size();
    if (!InstrumentProcedure(instrumenter, target, procedure)) continue;
    const std::string name = module.GetProcedureName(procedure.identifier, procedure.containerIdentifier,
                                                     procedure.flags).GetText();
    for (const char* quiet : kQuietProcedures)
      if (name.find(quiet) != std::string::npos) m_profile.messages.resize(reported);
  }
  return 0;
}

uint32_t CItemInstrumenter::InstrumentProcedure(CModuleInstrumenter& instrumenter, const InstrumentTarget& target,
                                                const ProcedureRecord& procedure) {
  const uint32_t flags = target.flags;
  if (flags & INSTRUMENT_ENTRY) {
    // A failure here leaves the procedure unregistered. A failure in the line step comes after the
    // registration, so the procedure stays known to the profile.
    if (uint32_t status = instrumenter.InstrumentProcedureEntry(procedure)) return status;
  }
  RegisterProcedure(instrumenter.GetEditor().GetModule(), target, procedure);
  // INSTRUMENT_ENTRY_ONLY wins when INSTRUMENT_LINES is set as well.
  if ((flags & INSTRUMENT_LINES) && !(flags & INSTRUMENT_ENTRY_ONLY)) return instrumenter.InstrumentLines(procedure);
  return 0;
}

void CItemInstrumenter::RegisterProcedure(CLSScriptModule& module, const InstrumentTarget& target,
                                          const ProcedureRecord& procedure) {
  if (procedure.containerIdentifier) {
    CModuleEditor editor(module);
    // Procedures of the injected class are kept out of the profile's data.
    if (SameNoCase(editor.SymbolNameAtOffset(procedure.containerIdentifier), kTimerClass)) return;
  }
  auto record = std::make_unique<ProfiledModule>();
  // Timer events carry a module id and a procedure id too, so this key is what lets an event be
  // tied to the names and the note recorded here.
  record->key = {ModuleIdOf(module), procedure.identifier};
  record->databasePath = target.databasePath;
  std::memcpy(record->databaseId, target.databaseId, sizeof record->databaseId);
  record->noteId = target.noteId;
  record->recordIndex = target.recordIndex;
  std::memcpy(record->noteTime, target.noteTime, sizeof record->noteTime);
  record->itemName = target.itemName;
  record->noteTitle = target.title;
  record->procedureFlags = procedure.flags;
  record->procedureName =
      module.GetProcedureName(procedure.identifier, procedure.containerIdentifier, procedure.flags);
  record->moduleName = DisplayModuleName(target);
  m_profile.data.AddModule(std::move(record));
}

void CItemInstrumenter::RegisterAllProcedures(CLSScriptModule& module, const InstrumentTarget& target) {
  ProcedureList procedures;
  module.CollectProcedures(procedures);
  // The module itself is not changed. Its list can include the injected class's procedures, which
  // RegisterProcedure leaves out.
  for (const ProcedureRecord& procedure : procedures) RegisterProcedure(module, target, procedure);
}
