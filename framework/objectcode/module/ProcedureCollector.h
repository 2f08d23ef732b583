// ProcedureCollector: the visitor of the symbol walk that lists a module's procedures by
// kind, by container, by event name and by name, each procedure once, in walk order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/string/KRVString.h"
#include "objectcode/tables/SymbolWalker.h"

class CLSScriptModule;

// One listed procedure.
struct ProcedureRecord {
  uint32_t identifier = 0;
  uint32_t startOffset = 0;  // in the byte code; 0 for a procedure whose body is elsewhere
  uint32_t nameIdentifier = 0;
  uint32_t containerIdentifier = 0;  // 0 at module level
  uint16_t flags = 0;
  CKRVString moduleTitle;
  CKRVString moduleName;
};
using ProcedureList = std::vector<ProcedureRecord>;

// Options: the kinds taken, procedures of containers, module-level event procedures,
// procedures whose body is elsewhere, and the one of the two selecting options a
// procedure needs (the alternate one for procedures flagged SYMBOL_FLAG_ALTERNATE).
enum : uint32_t {
  COLLECT_FUNCTIONS = 0x01,
  COLLECT_SUBS = 0x02,
  COLLECT_CONTAINED = 0x04,
  COLLECT_PROPERTIES = 0x08,
  COLLECT_FOREIGN = 0x10,
  COLLECT_EVENTS = 0x20,
  COLLECT_ALTERNATE = 0x40,
  COLLECT_REGULAR = 0x80,
  COLLECT_REFERENCE_SCAN = 0xEF,  // all but COLLECT_FOREIGN
};

class ProcedureCollector {
 public:
  // `filter` (empty for none) keeps the procedures of that own name.
  ProcedureCollector(CLSScriptModule& module, CKRVString filter, ProcedureList& target, uint32_t options)
      : m_module(module), m_filter(std::move(filter)), m_target(target), m_options(options) {}

  // Takes or refuses one visited entry; always continues the walk.
  bool Visit(const SymbolVisit& entry);

 private:
  bool Selected(uint16_t flags) const;
  bool Listed(uint32_t identifier) const;
  bool Taken(const SymbolVisit& entry, uint32_t container, const CKRVString& formatted) const;

  CLSScriptModule& m_module;
  CKRVString m_filter;
  ProcedureList& m_target;
  uint32_t m_options;
};
