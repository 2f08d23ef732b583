// Running agents: the script runner behind AgentRun, and the run data an agent keeps (an
// object of the database's object store that its $AssistRunInfo names), read back with
// NoteRunInfoPrepare and NoteRunInfoGet.
#pragma once
#include "types.h"

// Statuses of script runs and agent runs (4420-4432). Never stored.
#define STATUS_SCRIPT_INSTRUCTION 4420       // an instruction the runner does not run
#define STATUS_SCRIPT_DAMAGED 4421           // object code that does not load or points outside
#define STATUS_SCRIPT_EXTERNAL 4422          // a declared external that cannot be called
#define STATUS_SCRIPT_LIBRARY_MISSING 4423   // a used script library that is not there
#define STATUS_SCRIPT_TYPE_MISMATCH 4424     // a value of the wrong kind for an instruction
#define STATUS_SCRIPT_TOO_DEEP 4425          // calls nested too deeply
#define STATUS_AGENT_NOT_AN_AGENT 4426
#define STATUS_AGENT_NO_CODE 4427            // no RivovScript object code
#define STATUS_AGENT_SIGNATURE_INVALID 4428  // signed, and changed since
#define STATUS_AGENT_RUN_DATA_DAMAGED 4429
#define STATUS_SCRIPT_ERROR 4430             // a run-time error no On Error handled
#define STATUS_SCRIPT_LIMIT 4431             // the run passed its bound of instructions
#define STATUS_SCRIPT_MEMORY 4432            // the run's strings and arrays passed its bound of memory

// Flags of AgentRun: a web service runs its termination procedure instead of its
// initialisation procedure.
#define AGENT_RUN_WEB_SERVICE 0x0001

// Run data. $AssistRunInfo (TYPE_OBJECT) holds an ODS_OBJECT_DESCRIPTOR naming an object
// of type AGENT_RUN_OBJECT_TYPE: an 8-byte header (ODS_AGENT_RUN_HEADER, entry count 5 at
// byte 4), five 8-byte entries (ODS_AGENT_RUN_ENTRY, length at byte 0), then the entries'
// data in order: 0 the run information (ODS_AGENT_RUN_INFO), 2 the run log (NUL-terminated),
// 4 the universal id of the agent's run-data note; 1 and 3 are empty.
#define FIELD_ASSIST_RUN_INFO "$AssistRunInfo"
#define AGENT_RUN_OBJECT_TYPE 8
#define AGENT_RUN_ENTRY_COUNT 5
#define AGENT_RUN_DATA_FLAGS "X"  // $Flags of a run-data note begin with it

#pragma pack(push, 1)
typedef struct {
  uint16_t ObjectType;
  uint32_t ObjectId;
} ODS_OBJECT_DESCRIPTOR_RECORD;

typedef struct {
  TIMEDATE LastRun;
  uint32_t DocumentsProcessed;
  TIMEDATE LastModified;   // the agent's, when it ran
  uint32_t LocationLow;    // run location, printed LocationHigh first
  uint32_t LocationHigh;
  int32_t ExitCode;        // 0, or the status that ended the run
  uint8_t Reserved[16];
} AGENT_RUN_INFO;
#pragma pack(pop)

// Opens agent `note_id` with NoteOpenById (the note-open hooks see it), refuses a signed
// agent whose signature does not verify (STATUS_AGENT_SIGNATURE_INVALID), runs its object
// code's initialisation procedure (termination procedure with AGENT_RUN_WEB_SERVICE) and
// writes its run data; the copy it ran is never stored. Answers what ended the run.
RIVOV_API STATUS AgentRun(DBHANDLE db, NOTEID note_id, uint32_t flags);

// Reads run data object `object_id` of `db` into a memory block the caller frees with
// MemFree (STATUS_AGENT_RUN_DATA_DAMAGED when it is not laid out as above).
RIVOV_API STATUS NoteRunInfoPrepare(DBHANDLE db, uint32_t object_id, DHANDLE* run_data);
// The run information, the log (cut to `log_size` bytes with its NUL) and the universal
// id of the run-data note (zero when the data names none) of a prepared block; each
// output optional.
RIVOV_API STATUS NoteRunInfoGet(DHANDLE run_data, AGENT_RUN_INFO* info, char* log, uint32_t log_size,
                                UNID* data_note);
