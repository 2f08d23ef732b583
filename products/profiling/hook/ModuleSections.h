// ModuleSections: a copy of the sections an edit changes (header, string tables, byte
// code, symbol table and its extension, line numbers), put back when the edit fails, so a
// module is either edited whole or left as it was.
#pragma once
#include "objectcode/module/ScriptModule.h"

class ModuleSections {
 public:
  // SaveModuleSections and RestoreModuleSections.
  explicit ModuleSections(CLSScriptModule& module);
  void Restore();

 private:
  CLSScriptModule& m_module;
  CHeader m_header;
  CStringTable m_strings;
  CByteCode m_code;
  CSymbolTable m_symbols;
  CExtendedSymbolTable m_extendedSymbols;
  CFunctionLineNumbers m_lines;
};
