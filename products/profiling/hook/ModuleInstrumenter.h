// CModuleInstrumenter: the profiling additions to one loaded module: the timer
// declarations and the timer class whose constructor and destructor report entry and
// exit, the entry sequence at the start of a procedure and the line calls in front of its
// statements. Each operation edits the module whole or not at all; a failure is returned
// as its message id and added, formatted, to the profile's messages.
#pragma once
#include <cstdint>

#include "common/LSProfileApp.h"
#include "hook/ModuleEditor.h"
#include "objectcode/module/ProcedureCollector.h"

// Instrumentation flags that ask for the agent-end test in the destructor.
enum : uint32_t { INSTRUMENT_AGENT = 0x20, INSTRUMENT_WEB_SERVICE = 0x100 };

// The members that identify a timed procedure (module id and note id halves, procedure id).
enum : size_t { TIMER_IDENTITY_COUNT = 5 };

// The hook's library, which the injected declarations name by default.
inline constexpr char kTimerLibrary[] = "nhksamrel";

class CModuleInstrumenter {
 public:
  CModuleInstrumenter(CLSProfileApp& profile, CLSScriptModule& module) : m_profile(profile), m_editor(module) {}

  // The timer declarations found or added, their ids kept in the profile.
  bool DeclareTimers(const char* library = kTimerLibrary);
  // The declarations, the class "CKRVTimerManager" with its members and constructor
  // parameters, and the constructor and destructor bodies: 0, or 75528.
  uint32_t CreateTimerClass(uint32_t flags, const char* library = kTimerLibrary);
  bool ShouldInstrumentProcedure(const ProcedureRecord& procedure);
  // The timer object created at the procedure's start: 0, or 75528 on a damaged module.
  uint32_t InstrumentProcedureEntry(const ProcedureRecord& procedure);
  // Line calls in front of the eligible line markers, jumps relocated: 0, 75523, 75524 or 75529.
  uint32_t InstrumentLines(const ProcedureRecord& procedure);

  CModuleEditor& GetEditor() { return m_editor; }

 private:
  // The timer call with the five members and `event`, as the class's bodies make it.
  void AppendTimerCall(OpcodeList& list, uint16_t event) const;
  OpcodeList ConstructorBody(const uint16_t* parameters) const;
  OpcodeList DestructorBody(uint32_t flags);
  // The five identifying operands of a procedure's calls.
  void AppendIdentity(OpcodeList& list, uint16_t procedure);
  // The line call in front of one statement.
  OpcodeList LineCall(const ProcedureRecord& procedure, uint16_t relativeLine);
  // The base line of the procedure's relative lines, or a message id.
  uint32_t BaseLine(const ProcedureRecord& procedure, const OpcodeList& ops, int32_t* base);
  // Adds the message to the profile and answers its id.
  uint32_t Fail(uint32_t id, const CKRVString& subject);
  CKRVString ProcedureName(const ProcedureRecord& procedure);

  CLSProfileApp& m_profile;
  CModuleEditor m_editor;
  uint16_t m_members[TIMER_IDENTITY_COUNT] = {};
};

// Whether a line call may go in front of the line marker at `index`.
bool CanInsertAfterLine(size_t index, const OpcodeList& ops);
