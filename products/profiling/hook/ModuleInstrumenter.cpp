// The timer declarations and class, and the entry sequence of a procedure.
#include "hook/ModuleInstrumenter.h"

#include <string>
#include <vector>

#include "common/SamrelMessageIds.h"
#include "core/messages/MessageText.h"
#include "hook/CodeSequence.h"
#include "hook/ModuleLayout.h"
#include "hook/ModuleSections.h"

namespace {

// Names the injected code declares and uses.
constexpr char kFunctionTimer[] = "KRVFunctionTimer";
constexpr char kLineTimer[] = "KRVLineTimer";
constexpr char kTimerClass[] = "CKRVTimerManager";
constexpr char kTimerLocal[] = "KRVTimerMgr";
// Index order is shared by these names, kParameters, m_members and the values AppendIdentity
// pushes, so a change to one list must be made in all of them.
constexpr const char* kMembers[] = {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_high"};
constexpr const char* kParameters[] = {"dwFnName_low", "dwFnName_high", "dwFnId", "dwNoteID_low", "dwNoteID_hi"};
// Index into kMembers and m_members; the destructor compares this member with the procedure that
// ends the run.
constexpr size_t kProcedureMember = 2;  // "dwFnId"

// The declarations' parameters: one word each, as the platform declares a Long passed by value.
constexpr uint16_t kParameterWord = 0x0801;
// Six is the five identity values plus the event, which is what AppendTimerCall pushes before its
// call.
constexpr size_t kFunctionTimerParameters = 6, kLineTimerParameters = 7;

// Event types the timers receive, and the jump over the agent-end call.
enum : uint16_t { EVENT_ENTRY = 1, EVENT_EXIT = 2, EVENT_AGENT_END = 5, AGENT_END_CALL_LENGTH = 25 };

constexpr char kBindEvents[] = "BINDEVENTS";
constexpr char kTerminate[] = "Terminate";

}  // namespace

// Answers the id it was given, so a caller can record the message and return the failure in one
// statement.
uint32_t CModuleInstrumenter::Fail(uint32_t id, const CKRVString& subject) {
  CKRVString message;
  FormatMessageString(id, &message, subject.GetText());
  m_profile.messages.push_back(message);
  return id;
}

CKRVString CModuleInstrumenter::ProcedureName(const ProcedureRecord& procedure) {
  return m_editor.GetModule().GetProcedureName(procedure.identifier, procedure.containerIdentifier, procedure.flags);
}

// Declarations added before a failure stay in the module here; CreateTimerClass puts the sections
// back when this answers false.
bool CModuleInstrumenter::DeclareTimers(const char* library) {
  const CKRVString libraryName(library);
  m_profile.functionTimerId = m_editor.DeclareExternal(CKRVString(kFunctionTimer), libraryName,
                                                       std::vector<uint16_t>(kFunctionTimerParameters, kParameterWord));
  m_profile.lineTimerId = m_editor.DeclareExternal(CKRVString(kLineTimer), libraryName,
                                                   std::vector<uint16_t>(kLineTimerParameters, kParameterWord));
  return m_profile.functionTimerId > 0 && m_profile.lineTimerId > 0 && !m_editor.IsDamaged();
}

// Reads the identity from the object's members, not from parameters, so the same sequence works in
// both constructor and destructor. m_members must already hold the member ids. Its encoded length
// is fixed in AGENT_END_CALL_LENGTH, so an instruction added or removed here changes that constant
// too.
void CModuleInstrumenter::AppendTimerCall(OpcodeList& list, uint16_t event) const {
  AppendOp(AppendOp(list, OP_LINE, NO_SOURCE_LINE), OP_LOAD_PROC, static_cast<uint16_t>(m_profile.functionTimerId));
  for (uint16_t member : m_members) AppendOp(list, OP_TLOAD_OBJ, member);
  AppendOp(AppendOp(list, OP_INTEGER, event), OP_CALL_PROC);
}

// Each pass stores one parameter in the member of the same index. The entry call comes last
// because it reads those members.
OpcodeList CModuleInstrumenter::ConstructorBody(const uint16_t* parameters) const {
  OpcodeList body;
  for (size_t i = 0; i < TIMER_IDENTITY_COUNT; ++i) {
    AppendOp(AppendOp(body, OP_LINE, NO_SOURCE_LINE), OP_TLOAD_OBJ_PTR, m_members[i]);
    AppendOp(AppendOp(body, OP_PLOAD_OBJ, parameters[i]), OP_ASSIGN);
  }
  AppendTimerCall(body, EVENT_ENTRY);
  return body;
}

// Not const, because it may add a Terminate procedure to the module. Without either flag the body
// is just the exit call.
OpcodeList CModuleInstrumenter::DestructorBody(uint32_t flags) {
  OpcodeList body;
  AppendTimerCall(body, EVENT_EXIT);
  if (!(flags & (INSTRUMENT_AGENT | INSTRUMENT_WEB_SERVICE))) return body;
  const CHeader& header = m_editor.GetModule().GetHeader();
  // The web service flag wins when both are set: its last procedure is Terminate, while an agent's
  // is Initialize. A web service without Terminate gets one, so that there is an id to compare
  // with. If adding it fails, the 0 is caught by the caller's damage check.
  uint16_t last = header.GetWord(flags & INSTRUMENT_WEB_SERVICE ? HEADER_TERMINATE : HEADER_INITIALIZE);
  if (flags & INSTRUMENT_WEB_SERVICE && last == 0) last = m_editor.AddProcedure(CKRVString(kTerminate));
  // The exit of procedure `last` is the one that ends the run: the stored procedure id is compared
  // with it, and OP_JZ skips the agent-end call when they differ. With last = 40, a timer made for
  // procedure 12 reports only its exit, and the one for 40 reports both events.
  AppendOp(AppendOp(body, OP_LINE, NO_SOURCE_LINE), OP_TLOAD_OBJ, m_members[kProcedureMember]);
  AppendOp(AppendOp(body, OP_INTEGER, last), OP_EQUAL);
  AppendOp(body, OP_JZ, AGENT_END_CALL_LENGTH);
  AppendTimerCall(body, EVENT_AGENT_END);
  return body;
}

uint32_t CModuleInstrumenter::CreateTimerClass(uint32_t flags, const char* library) {
  CLSScriptModule& module = m_editor.GetModule();
  // Taken before the first edit, so that a failure at a later step also removes the declarations
  // and the class.
  ModuleSections saved(module);
  auto failed = [&] {
    saved.Restore();
    // The restored module no longer holds these entries, so their ids must not stay in the
    // profile.
    m_profile.functionTimerId = m_profile.lineTimerId = m_profile.timerClassId = PROFILE_TIMER_UNKNOWN;
    return Fail(MSG_SAMREL_NO_DECLARATIONS, module.GetName());
  };
  if (!DeclareTimers(library)) return failed();
  const uint16_t timerClass = m_editor.AddClass(CKRVString(kTimerClass));
  const uint16_t construct = timerClass ? m_editor.ClassProcedure(timerClass, CKRVString("NEW")) : 0;
  const uint16_t destruct = timerClass ? m_editor.ClassProcedure(timerClass, CKRVString("DELETE")) : 0;
  if (!construct || !destruct) return failed();
  uint16_t parameters[TIMER_IDENTITY_COUNT] = {};
  // Ids are collected without a test in these loops; a failed addition marks the editor damaged,
  // which is tested once before code is inserted.
  for (size_t i = 0; i < TIMER_IDENTITY_COUNT; ++i)
    parameters[i] = m_editor.AddParameter(construct, CKRVString(kParameters[i]));
  for (size_t i = 0; i < TIMER_IDENTITY_COUNT; ++i)
    m_members[i] = m_editor.AddClassMember(timerClass, CKRVString(kMembers[i]));
  // Built ahead of the damage test because building it can itself edit the module by adding
  // Terminate.
  const OpcodeList destructor = DestructorBody(flags);
  if (m_editor.IsDamaged() || !m_editor.InsertIntoProcedure(construct, ConstructorBody(parameters)) ||
      !m_editor.SetWord(construct, FIELD_EXTENDED_MARK, EXTENDED_MARK) ||
      !m_editor.InsertIntoProcedure(destruct, destructor) ||
      !m_editor.SetWord(destruct, FIELD_EXTENDED_MARK, EXTENDED_MARK))
    return failed();
  m_profile.timerClassId = timerClass;
  return 0;
}

// The timer class is left out because a timer created inside its own constructor would construct
// another without end. The BINDEVENTS test applies only when the profile asks for it, and it is
// case-sensitive.
bool CModuleInstrumenter::ShouldInstrumentProcedure(const ProcedureRecord& procedure) {
  if (m_profile.timerClassId > 0 && procedure.containerIdentifier == static_cast<uint32_t>(m_profile.timerClassId))
    return false;
  if (procedure.flags & SYMBOL_FLAG_FOREIGN) return false;
  const CKRVString name = m_editor.GetModule().GetStringTable().GetNameAt(procedure.nameIdentifier);
  return !(m_profile.filterBindEvents && std::string(name.GetText()) == kBindEvents);
}

void CModuleInstrumenter::AppendIdentity(OpcodeList& list, uint16_t procedure) {
  const uint32_t moduleId = m_editor.GetModuleId();
  const uint32_t noteId = m_editor.GetModule().GetNoteId();
  // Operands are 16 bits wide, so each 32-bit id goes low half first: 0x12345678 is pushed as
  // 0x5678, then 0x1234. The order must match the constructor's parameters.
  for (uint32_t value : {moduleId & 0xFFFF, moduleId >> 16, uint32_t{procedure}, noteId & 0xFFFF, noteId >> 16})
    AppendOp(list, OP_INTEGER, static_cast<uint16_t>(value));
}

uint32_t CModuleInstrumenter::InstrumentProcedureEntry(const ProcedureRecord& procedure) {
  // Adding the local already changes the module, so the copy is taken before it.
  ModuleSections saved(m_editor.GetModule());
  const uint16_t id = static_cast<uint16_t>(procedure.identifier);
  const uint16_t timerClass = static_cast<uint16_t>(m_profile.timerClassId);
  const uint16_t local =
      m_profile.timerClassId > 0 ? m_editor.AddLocalVariable(id, CKRVString(kTimerLocal), timerClass) : 0;
  OpcodeList entry;
  // Builds the equivalent of setting the local to a new timer object: target reference,
  // constructor, five arguments, call, assignment. Without a timer class or a local the operands
  // are 0, but the list is then dropped, not inserted.
  AppendOp(AppendOp(entry, OP_LINE, NO_SOURCE_LINE), OP_LLOAD_OBJ_PTR, local);
  AppendOp(entry, OP_LOAD_CTOR, timerClass);
  AppendIdentity(entry, id);
  AppendOp(AppendOp(AppendOp(entry, OP_CALL_PROC), OP_SET), OP_STMT_SEP);
  if (local && m_editor.InsertIntoProcedure(id, entry)) return 0;
  saved.Restore();
  return Fail(MSG_SAMREL_NO_DECLARATIONS, m_editor.GetModule().GetName());
}
