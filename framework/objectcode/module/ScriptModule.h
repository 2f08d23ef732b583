// CLSScriptModule: one compiled RivovScript module taken apart into its sections, with
// where it came from, the names of its procedures as the analysis shows them, and the
// list of procedures a reference scan examines.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/string/KRVString.h"
#include "objectcode/code/OpcodeList.h"
#include "objectcode/module/ProcedureCollector.h"
#include "objectcode/sections/PlainSections.h"
#include "objectcode/sections/Section.h"
#include "objectcode/sections/TableExtension.h"
#include "objectcode/stream/ObjectCodeStatus.h"
#include "objectcode/tables/FunctionLineNumbers.h"
#include "objectcode/tables/StringTable.h"
#include "objectcode/tables/SymbolTable.h"
#include "rivov/text.h"

class CLSScriptModule {
 public:
  CLSScriptModule();
  virtual ~CLSScriptModule() = default;
  CLSScriptModule(const CLSScriptModule&) = delete;
  CLSScriptModule& operator=(const CLSScriptModule&) = delete;

  // Loading: the whole segment stream of `value`, or the status naming what was wrong
  // (what was read up to there stays; callers discard such a module).
  CObjectCodeStatus Load(const uint8_t* value, uint32_t length);
  void Clear();

  // Where the module came from.
  void SetOrigin(CKRVString name, CKRVString title, uint32_t noteId, uint32_t designKind);
  void SetNoteHandle(uint32_t handle) { m_noteHandle = handle; }
  const CKRVString& GetName() const { return m_name; }
  const CKRVString& GetTitle() const { return m_title; }
  uint32_t GetNoteId() const { return m_noteId; }
  uint32_t GetValueLength() const { return m_valueLength; }
  uint32_t GetDesignKind() const { return m_designKind; }
  uint32_t GetNoteHandle() const { return m_noteHandle; }
  const CHARSETINFO* GetNativeCharSet() const { return m_nativeCharSet; }

  // The sections.
  virtual CHeader& GetHeader() { return m_header; }
  virtual const std::vector<uint8_t>& GetHeaderData() const { return m_header.GetData(); }
  virtual CFunctionLineNumbers& GetFunctionLineNumbers() { return m_lineNumbers; }
  virtual CSymbolTable& GetSymbolTable() { return m_symbolTable; }
  virtual CExtendedSymbolTable& GetExtendedSymbolTable() { return m_extendedSymbolTable; }
  virtual CStringTable& GetStringTable() { return m_stringTable; }
  virtual CSymbolTableView GetSymbolView() { return {m_symbolTable, m_extendedSymbolTable}; }
  virtual CByteCode& GetByteCode() { return m_byteCode; }
  virtual CLabelOffsetTable& GetLabelOffsetTable() { return m_labelOffsets; }
  virtual CJumpTable& GetJumpTable() { return m_jumpTable; }
  virtual CProductMacros& GetProductMacros() { return m_productMacros; }
  // The bytes before the segments, or null when the value had none.
  virtual const std::vector<uint8_t>* GetPrefix() const { return m_prefix.get(); }
  // Sections kept undecoded, in stream order.
  const std::vector<std::unique_ptr<CUnknownSection>>& GetUnknownSections() const { return m_unknown; }

  // Procedures: "SET_"/"GET_" for property procedures, "Container::" for members.
  CKRVString GetProcedureName(uint32_t procedure, uint32_t container, uint16_t flags);
  static bool IsEventName(const CKRVString& name);
  // Lists the procedures a reference scan examines; kSymbolChainBroken (the module then
  // reads as unreadable) when a chain left its table or looped.
  CObjectCodeStatus CollectProcedures(ProcedureList& list);
  bool IsUnreadable() const { return m_unreadable; }
  // Decodes and annotates one procedure into `list`: false, the list emptied, when its code
  // does not decode or a jump in it aims nowhere.
  bool DisassembleProcedure(uint32_t procedure, OpcodeList& list);

 private:
  CObjectCodeStatus ReadSegments(const uint8_t* value, uint32_t length, uint32_t position);
  CObjectCodeStatus TakeSegment(const ObjectSegment& segment, bool* headerSeen);
  CMultiSection* MultiSectionOf(uint16_t type);
  bool FixUpContainers();

  const CHARSETINFO* m_nativeCharSet;
  CKRVString m_name;
  CKRVString m_title;
  uint32_t m_noteId = 0;
  uint32_t m_valueLength = 0;
  uint32_t m_designKind = 0;
  uint32_t m_noteHandle = 0;
  CHeader m_header;
  CExtendedSymbolTable m_extendedSymbolTable;
  CSymbolTable m_symbolTable;
  CStringTable m_stringTable;
  CByteCode m_byteCode;
  CLabelOffsetTable m_labelOffsets;
  CProductMacros m_productMacros;
  CFunctionLineNumbers m_lineNumbers;
  CJumpTable m_jumpTable;
  std::unique_ptr<std::vector<uint8_t>> m_prefix;
  std::vector<std::unique_ptr<CUnknownSection>> m_unknown;
  bool m_unreadable = false;
};
