// Running an agent: open it as a server task does (the note-open hooks see it and may
// extend its code), check its signature, run its object code and record the run.
#include <cstdlib>
#include <cstring>
#include <string>

#include "agent_run/run_data.h"
#include "rivov/agent.h"
#include "rivov/db.h"
#include "rivov/environment.h"
#include "rivov/item.h"
#include "rivov/memory.h"
#include "rivov/note.h"
#include "rivov/status.h"
#include "rivov/test_controls.h"
#include "rivov/time.h"
#include "script/object_code.h"
#include "script/script_module.h"
#include "script_notes/script_items.h"
#include "script_run/script_runner.h"
#include "status/status_registry.h"

namespace rivov::agent {
namespace {

const StatusText kAgentStatuses[] = {
    {STATUS_SCRIPT_INSTRUCTION, "The script met an instruction the script runner does not run"},
    {STATUS_SCRIPT_DAMAGED, "The script's object code is damaged"},
    {STATUS_SCRIPT_EXTERNAL, "A declared external procedure cannot be called"},
    {STATUS_SCRIPT_LIBRARY_MISSING, "A script library the script uses is missing"},
    {STATUS_SCRIPT_TYPE_MISMATCH, "Type mismatch"},
    {STATUS_SCRIPT_TOO_DEEP, "Script calls are nested too deeply"},
    {STATUS_AGENT_NOT_AN_AGENT, "The note is not an agent"},
    {STATUS_AGENT_NO_CODE, "The agent has no compiled RivovScript code"},
    {STATUS_AGENT_SIGNATURE_INVALID, "The agent was changed after it was signed"},
    {STATUS_AGENT_RUN_DATA_DAMAGED, "The agent's run data is damaged"},
    {STATUS_SCRIPT_ERROR, "The script stopped on an error it did not handle"},
    {STATUS_SCRIPT_LIMIT, "The script passed its bound of instructions"},
};
RIVOV_STATUS_TABLE(kAgentStatuses);

// An agent's object code: the pieces of $AgentHScript_O, else (an agent whose action
// record holds its source) the pieces of $AssistAction_Ex, which begin with their prefix.
constexpr char kAgentObjectCode[] = "$AgentHScript_O";
constexpr char kActionObjectCode[] = "$AssistAction_Ex";

STATUS AgentObjectCode(NOTEHANDLE note, std::string* code) {
  const STATUS status = script::JoinedItemText(note, kAgentObjectCode, code);
  if (status != STATUS_ITEM_NOT_FOUND) return status;
  // Only the prefix: the marker of an agent whose code is elsewhere.
  if (script::JoinedItemText(note, kActionObjectCode, code) || code->size() <= script::kPrefixSize)
    return STATUS_AGENT_NO_CODE;
  return NOERROR;
}

// What AgentRun learns from the opened agent before it runs it.
struct OpenedAgent {
  bool isAgent = false;
  std::string title;
  TIMEDATE modified{};
  std::unique_ptr<script::RunModule> module;
};

STATUS OpenAgent(DBHANDLE db, NOTEID id, OpenedAgent* agent) {
  NOTEHANDLE note = NULLHANDLE;
  STATUS status = NoteOpenById(db, id, 0, &note);
  if (status) return status;
  uint16_t noteClass = 0;
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  NoteHeaderGet(note, NOTE_FIELD_MODIFIED, &agent->modified);
  char title[ITEM_NAME_MAX + 1] = {};
  agent->title.assign(title, ItemGetText(note, FIELD_TITLE, title, sizeof title));
  const STATUS signature = NoteSignatureVerify(note, nullptr, nullptr, 0, nullptr);
  std::string code;
  agent->isAgent = noteClass & NOTE_CLASS_FILTER;
  if (!agent->isAgent) status = STATUS_AGENT_NOT_AN_AGENT;
  else if (signature == STATUS_NOTE_SIGNATURE_MISMATCH) status = STATUS_AGENT_SIGNATURE_INVALID;
  else if (signature && signature != STATUS_NOTE_NOT_SIGNED) status = signature;
  else status = AgentObjectCode(note, &code);
  if (!status)
    status = script::LoadRunModule(reinterpret_cast<const uint8_t*>(code.data()), code.size(), agent->title, &agent->module);
  NoteClose(note);  // the copy it runs is never stored
  return status;
}

AGENT_RUN_INFO RunInfo(DBHANDLE db, const TIMEDATE& modified, STATUS exit) {
  AGENT_RUN_INFO info{};
  TimeNow(&info.LastRun);
  info.LastModified = modified;
  DBID location{};
  DbIdGet(db, &location);
  info.LocationLow = location.Innards[0];
  info.LocationHigh = location.Innards[1];
  info.ExitCode = exit;
  return info;
}

// The bound of instructions of a run: rivov.ini's variable, else the runner's default.
constexpr char kInstructionLimitVariable[] = "ScriptInstructionLimit";

uint64_t InstructionBound() {
  char text[32] = {};
  if (!EnvironmentGetText(kInstructionLimitVariable, text, sizeof text)) return rivov::script::kDefaultInstructionBound;
  char* end = nullptr;
  const unsigned long long bound = std::strtoull(text, &end, 10);
  return *end || !bound ? rivov::script::kDefaultInstructionBound : bound;
}

// Runs the procedure the flags choose; what it prints and what stopped it go to the log.
STATUS RunAgentCode(DBHANDLE db, const OpenedAgent& agent, uint32_t flags, std::string* log) {
  const bool web = flags & AGENT_RUN_WEB_SERVICE;
  const uint16_t procedure = rivov::script::HeaderWord(
      *agent.module->module, web ? rivov::script::kHeaderTerminate : rivov::script::kHeaderInitialize);
  if (!procedure) {
    *log += web ? "The agent has no Terminate procedure\n" : "The agent has no Initialize procedure\n";
    return NOERROR;
  }
  rivov::script::ScriptRunner runner(db);
  runner.SetPrinter([log](const std::string& line) { *log += line + "\n"; });
  runner.SetInstructionBound(InstructionBound());
  const STATUS status = runner.Run(*agent.module, procedure);
  if (status) *log += runner.message() + "\n";
  return status;
}

}  // namespace
}  // namespace rivov::agent

using namespace rivov::agent;

// An agent that could not be run records why; a note that is no agent records nothing.
RIVOV_API STATUS AgentRun(DBHANDLE db, NOTEID note_id, uint32_t flags) {
  OpenedAgent agent;
  STATUS status = OpenAgent(db, note_id, &agent);
  if (!agent.isAgent) return status;
  std::string log = "Started running agent '" + agent.title + "'\n";
  if (status) {
    char text[256] = {};
    StatusTextLoad(0, status, text, sizeof text);
    log += std::string(text) + "\n";
  } else {
    status = RunAgentCode(db, agent, flags, &log);
  }
  log += "Done running agent '" + agent.title + "' (exit code " + std::to_string(status) + ")\n";
  const STATUS written = WriteRunData(db, note_id, RunInfo(db, agent.modified, status), log);
  return status ? status : written;
}

RIVOV_API STATUS NoteRunInfoPrepare(DBHANDLE db, uint32_t object_id, DHANDLE* run_data) {
  if (!run_data) return STATUS_ARGUMENT_INVALID;
  DHANDLE block = NULLHANDLE;
  if (const STATUS status = DbObjectRead(db, object_id, 0, OBJECT_READ_ALL, &block)) return status;
  RunData data;
  const bool read = ReadRunDataObject(static_cast<const uint8_t*>(MemLock(block)), MemSize(block), &data);
  MemUnlock(block);
  if (!read) {
    MemFree(block);
    return STATUS_AGENT_RUN_DATA_DAMAGED;
  }
  *run_data = block;
  return NOERROR;
}

RIVOV_API STATUS NoteRunInfoGet(DHANDLE run_data, AGENT_RUN_INFO* info, char* log, uint32_t log_size, UNID* data_note) {
  const auto* bytes = static_cast<const uint8_t*>(MemLock(run_data));
  if (!bytes) return STATUS_INVALID_HANDLE;
  RunData data;
  const bool read = ReadRunDataObject(bytes, MemSize(run_data), &data);
  MemUnlock(run_data);
  if (!read) return STATUS_AGENT_RUN_DATA_DAMAGED;
  if (info) *info = data.info;
  if (log && log_size) {
    const size_t length = std::min<size_t>(data.log.size(), log_size - 1);
    std::memcpy(log, data.log.data(), length);
    log[length] = 0;
  }
  if (data_note) *data_note = data.hasDataNote ? data.dataNote : UNID{};
  return NOERROR;
}

RIVOV_API STATUS RivovTestWriteAgentRunData(DBHANDLE db, NOTEID note_id, const AGENT_RUN_INFO* info, const char* log) {
  return WriteRunData(db, note_id, info ? *info : AGENT_RUN_INFO{}, log ? log : "");
}
