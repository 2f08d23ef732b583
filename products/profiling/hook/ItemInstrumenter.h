// CItemInstrumenter: the instrumentation of one note item for a profile: every module of
// the item (the object-code item itself, or each script record of rich text) gets the
// timer class and the timed procedures, is registered with the profile and written back.
// A module instrumented before is only registered again.
#pragma once
#include <cstdint>

#include "common/LSProfileApp.h"
#include "hook/InstrumentTarget.h"
#include "hook/ModuleInstrumenter.h"
#include "objectcode/module/ScriptModule.h"

// Instrumentation flags read here: entry and line timing, no line timing, unsign after writing.
enum : uint32_t {
  INSTRUMENT_ENTRY = 0x01,
  INSTRUMENT_LINES = 0x02,
  INSTRUMENT_UNSIGN = 0x10,
  INSTRUMENT_ENTRY_ONLY = 0x80,
};

class CItemInstrumenter {
 public:
  explicit CItemInstrumenter(CLSProfileApp& profile) : m_profile(profile) {}

  // Builds the target of item `itemName` (flags joined with the profile's mode) and
  // instruments it: "$Body" and "$ViewMapLayout" as rich text, every other item as object
  // code. The first failing status.
  uint32_t InstrumentItem(NOTEHANDLE note, const char* itemName, uint32_t flags);
  uint32_t InstrumentObjectCodeItem(InstrumentTarget& target);
  uint32_t InstrumentRichTextItem(InstrumentTarget& target);

  // One module: the timer class, then each eligible procedure timed and registered. Single
  // procedures' failures become profile messages; only a failed timer class is returned.
  uint32_t InstrumentModule(CLSScriptModule& module, const InstrumentTarget& target);
  void RegisterProcedure(CLSScriptModule& module, const InstrumentTarget& target, const ProcedureRecord& procedure);
  void RegisterAllProcedures(CLSScriptModule& module, const InstrumentTarget& target);

  // Registers a module instrumented before, or instruments a fresh one (`instrumented` says
  // which). Answers the status.
  uint32_t InstrumentOrRegister(CLSScriptModule& module, const InstrumentTarget& target, bool* instrumented);
  // Step of every module: maps the current module id to the id its "%X_KRV" item keeps.
  void MapModuleId(CLSScriptModule& module, NOTEHANDLE note);
  void AddMessage(const CKRVString& message);

 private:
  // Whether the module carries the timer class (it was instrumented before).
  static bool HasTimerClass(CLSScriptModule& module);
  // Entry timing, registration and line timing of one procedure: 0 or the first failure.
  uint32_t InstrumentProcedure(CModuleInstrumenter& instrumenter, const InstrumentTarget& target,
                               const ProcedureRecord& procedure);

  CLSProfileApp& m_profile;
};

// The name of the number item that keeps a written module's previous id ("%X_KRV" of its id).
CKRVString ModuleIdItemName(uint32_t moduleId);
