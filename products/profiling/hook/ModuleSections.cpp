// Copies in, copies back.
#include "hook/ModuleSections.h"

// Snapshots six sections of a module on construction, so it must be created before the first edit;
// Restore assigns them back to that same module, and only an explicit call does so.
ModuleSections::ModuleSections(CLSScriptModule& module)
    : m_module(module),
      m_header(module.GetHeader()),
      m_strings(module.GetStringTable()),
      m_code(module.GetByteCode()),
      m_symbols(module.GetSymbolTable()),
      m_extendedSymbols(module.GetExtendedSymbolTable()),
      m_lines(module.GetFunctionLineNumbers()) {}

void ModuleSections::Restore() {
  m_module.GetHeader() = m_header;
  m_module.GetStringTable() = m_strings;
  m_module.GetByteCode() = m_code;
  m_module.GetSymbolTable() = m_symbols;
  m_module.GetExtendedSymbolTable() = m_extendedSymbols;
  m_module.GetFunctionLineNumbers() = m_lines;
}
