// Interning, symbol lookup and the find-or-add operations on the reader's tables.
#include "hook/ModuleEditor.h"

#include <set>

#include "core/string/LmbcsText.h"
#include "hook/CodeSequence.h"
#include "hook/ModuleLayout.h"
#include "objectcode/stream/CheckedBytes.h"
#include "richtext/buffer/RecordReader.h"

namespace {

// Where plain 16-bit ids end: an offset from here on is reached through an extended table.
constexpr uint32_t kPlainIdLimit = 0xFFFF;

bool SameName(const CKRVString& a, const CKRVString& b) {
  return SameText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                  COMPARE_TEXT_NOCASE);
}

void AppendWord(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A string-table entry: 0xFFFF, the character count, the UTF-16 text, 0, padded to 4 bytes.
std::vector<uint8_t> StringEntry(const CKRVString& text) {
  std::vector<uint8_t> units;
  if (!text.IsEmpty())
    TranslateText(text.GetText(), static_cast<uint32_t>(text.GetLength()), TRANSLATE_LMBCS_TO_UTF16, units);
  std::vector<uint8_t> entry;
  AppendWord(entry, 0xFFFF);
  // The count comes from the translated bytes, two per UTF-16 unit, and not from the length of the
  // LMBCS text. "DELETE" makes 2 + 2 + 12 + 2 = 18 bytes, padded to 20.
  AppendWord(entry, static_cast<uint16_t>(units.size() / 2));
  entry.insert(entry.end(), units.begin(), units.end());
  AppendWord(entry, 0);
  while (entry.size() % STRING_ALIGNMENT) entry.push_back(0);
  return entry;
}

// Appends `bytes` to a section through the reader's SetData; the offset they landed at.
uint32_t AppendToSection(CMultiSection& section, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> data = section.GetData();
  data.insert(data.end(), bytes.begin(), bytes.end());
  section.SetData(std::move(data));
  return static_cast<uint32_t>(section.GetData().size() - bytes.size());
}

// A new index of `table` standing for `offset`. Indexes that may be plain ids of the table
// (`plain(index)`) keep standing for themselves.
template <typename Plain>
uint16_t AddExtendedId(CTableExtention& table, uint32_t offset, Plain plain) {
  std::vector<uint8_t> data = table.GetData();
  // The new index is the table's entry count, moved on past indexes that could be plain ids. For
  // strings, a table of 4 entries first gets entry 4 holding 4, and the new offset goes to index
  // 5.
  uint32_t index = static_cast<uint32_t>(data.size() / TABLE_ENTRY_SIZE);
  for (; index < kPlainIdLimit && plain(index); ++index) {
    data.resize(data.size() + TABLE_ENTRY_SIZE);
    WriteLittleDword(data.data() + data.size() - TABLE_ENTRY_SIZE, index);
  }
  // Up to here only the copy was changed, so a full table stays as it was; the callers turn the 0
  // into damage.
  if (index >= kPlainIdLimit) return 0;
  data.resize(data.size() + TABLE_ENTRY_SIZE);
  WriteLittleDword(data.data() + data.size() - TABLE_ENTRY_SIZE, offset);
  table.SetData(std::move(data));
  return static_cast<uint16_t>(index);
}

// The range also covers SYMBOL_SUB, the kind AddProcedureEntry writes, so added procedures are
// found and moved like the others.
bool IsProcedureKind(uint16_t kind) { return kind >= SYMBOL_FUNCTION && kind <= SYMBOL_PROPERTY; }

}  // namespace

// The flag is sticky: nothing here clears it, so one check after several steps is enough. The 0
// reads as false, as no id or as no bytes inserted, which lets functions of different return types
// end with this call.
uint16_t CModuleEditor::Damaged() {
  m_damaged = true;
  return 0;
}

uint32_t CModuleEditor::GetModuleId() const {
  const std::vector<uint8_t>& header = m_module.GetHeaderData();
  return header.size() >= 4 ? ReadLittleDword(header.data()) : 0;
}

// Rotates the 16-bit hash left by one bit and mixes in the next unit by XOR; the cast drops the
// bit shifted out at the top, which h >> 15 has brought back at the bottom. "AB" gives 0x41, then
// 0x82 ^ 0x42 = 0xC0, or 2 with modulus 10. Modulus 0 leaves the hash whole.
uint16_t CModuleEditor::NameHash(const std::u16string& text, uint16_t modulus) {
  uint16_t h = 0;
  for (char16_t unit : text) h = static_cast<uint16_t>(((h << 1) | (h >> 15)) ^ unit);
  return modulus ? static_cast<uint16_t>(h % modulus) : h;
}

// A string id is either the text's offset itself or, from kPlainIdLimit on, the index of the
// extended entry holding that offset. A text without a usable extended index counts as not found,
// and FindOrAddString then appends a new entry for it.
bool CModuleEditor::FindString(const CKRVString& text, uint16_t* id) {
  CStringTable& strings = m_module.GetStringTable();
  uint32_t offset = 0;
  *id = 0;
  if (!strings.FindText(text.GetText(), &offset)) return false;
  if (offset < kPlainIdLimit) {
    *id = static_cast<uint16_t>(offset);
    return true;
  }
  uint32_t index = 0;
  if (!strings.GetExtendedStringTable().FindIndex(offset, &index) || index >= kPlainIdLimit) return false;
  *id = static_cast<uint16_t>(index);
  return true;
}

uint16_t CModuleEditor::FindOrAddString(const CKRVString& text) {
  uint16_t id = 0;
  if (FindString(text, &id)) return id;
  CStringTable& strings = m_module.GetStringTable();
  const std::vector<uint8_t> entry = StringEntry(text);
  // The size is checked before anything is appended, with SECTION_WINDOW bytes kept free below the
  // section limit.
  if (strings.GetData().size() + entry.size() + SECTION_WINDOW > SECTION_SIZE_MAX) return Damaged();
  // Ids point at the text itself, not at the entry's start, hence the header size added to the
  // landing offset.
  const uint32_t offset = AppendToSection(strings, entry) + STRING_ENTRY_HEADER;
  id = offset < kPlainIdLimit ? static_cast<uint16_t>(offset)
                              : AddExtendedId(strings.GetExtendedStringTable(), offset,
                                              [](uint32_t index) { return index % STRING_ALIGNMENT == 0; });
  if (!id) return Damaged();
  strings.IndexText(offset, text);
  return id;
}

// False means a broken chain: an unreadable entry or a loop. Reaching id 0 and being stopped by
// the visitor both count as success, so a caller that searches has to keep its own result.
template <typename Visit>
bool CModuleEditor::WalkChain(uint32_t first, Visit visit) {
  const CSymbolTableView view = m_module.GetSymbolView();
  // No chain holds more entries than the table has 4-byte slots; one that does loops.
  uint32_t steps = view.GetTableLength() / 4 + 1;
  for (uint32_t id = first; id != 0; --steps) {
    uint16_t next = 0;
    if (steps == 0 || !view.GetNextIndex(id, &next)) return false;
    if (!visit(id)) return true;
    id = next;
  }
  return true;
}

// An empty chain also answers 0, so callers tell it from a broken one by m_damaged.
uint16_t CModuleEditor::LastOfChain(uint32_t first) {
  uint16_t last = 0;
  if (!WalkChain(first, [&](uint32_t id) {
        last = static_cast<uint16_t>(id);
        return true;
      }))
    return Damaged();
  return last;
}

// The visitor may already have run for some symbols when the walk breaks, so the count alone does
// not prove a full walk; m_damaged does.
uint32_t CModuleEditor::ForEachModuleSymbol(const SymbolWalker::Visitor& visit) {
  const CSymbolTableView view = m_module.GetSymbolView();
  SymbolWalker walker(view);
  const uint32_t count = walker.WalkAll(m_module.GetHeader(), visit);
  if (walker.IsBroken()) Damaged();
  return count;
}

// Takes the first entry in chain order whose kind lies within the two bounds, both included, and
// whose name matches regardless of case. False means absent or broken, so callers check m_damaged
// before they add a symbol of that name.
bool CModuleEditor::FindSymbolInChain(uint32_t head, const CKRVString& name, uint16_t lowKind, uint16_t highKind,
                                      uint16_t* id) {
  const CSymbolTableView view = m_module.GetSymbolView();
  *id = 0;
  const bool whole = WalkChain(head, [&](uint32_t entry) {
    uint16_t kind = 0;
    view.GetKind(entry, &kind);
    if (kind < lowKind || kind > highKind || !SameName(SymbolNameAtOffset(entry), name)) return true;
    *id = static_cast<uint16_t>(entry);
    return false;
  });
  if (!whole) Damaged();
  return *id != 0;
}

CKRVString CModuleEditor::SymbolNameAtOffset(uint32_t id) {
  uint16_t name = STRING_NO_NAME;
  if (id == STRING_NO_NAME || !m_module.GetSymbolView().GetNameIndex(id, &name)) return CKRVString();
  return m_module.GetStringTable().GetNameAt(name);
}

// Foreign symbols have no code start in this module and answer 0, except used modules and library
// references, whose field is returned as it is. 0 is also a real start, that of code at the front
// of the byte code, so only m_damaged marks a failure.
uint32_t CModuleEditor::SymbolLinkAtOffset(uint32_t id) {
  const CSymbolTableView view = m_module.GetSymbolView();
  uint16_t kind = 0, flags = 0;
  uint32_t start = 0;
  if (!view.GetKind(id, &kind) || !view.Word(id, SYMBOL_FIELD_FLAGS, &flags) ||
      !view.Dword(id, SYMBOL_FIELD_START, &start))
    return Damaged();
  const bool foreign = (flags & SYMBOL_FLAG_FOREIGN) && kind != SYMBOL_USED_MODULE && kind != SYMBOL_LIBRARY_REFERENCE;
  return foreign ? 0 : start;
}

// A failed read gives 0, which looks like an empty link or count. Callers that store the result
// must check m_damaged afterwards.
uint16_t CModuleEditor::Word(uint32_t id, uint32_t field) {
  uint16_t value = 0;
  if (!m_module.GetSymbolView().Word(id, field, &value)) Damaged();
  return value;
}

bool CModuleEditor::SetWord(uint32_t id, uint32_t field, uint16_t value) {
  return m_module.GetSymbolView().SetWord(id, field, value) || Damaged();
}

// Written as two words, the low one first: 0x00012345 puts 0x2345 at `field` and 0x0001 at `field`
// + 2. If the second write fails, the field is left half changed and the module marked damaged.
bool CModuleEditor::SetDword(uint32_t id, uint32_t field, uint32_t value) {
  return SetWord(id, field, static_cast<uint16_t>(value)) && SetWord(id, field + 2, static_cast<uint16_t>(value >> 16));
}

bool CModuleEditor::SetHeaderWord(uint32_t at, uint16_t value) {
  return m_module.GetHeader().SetWord(at, value) || Damaged();
}

uint16_t CModuleEditor::AllocateSymbolId(uint32_t offset) {
  if (offset < kPlainIdLimit) return static_cast<uint16_t>(offset);
  const std::vector<uint8_t>& symbols = m_module.GetSymbolTable().GetData();
  // An index whose word in the symbol table is below SYMBOL_KIND_LIMIT could be the start of an
  // entry and so a plain id already in use. It is kept standing for itself, as is an index past
  // the table's present end.
  const uint16_t id = AddExtendedId(m_module.GetExtendedSymbolTable(), offset, [&](uint32_t index) {
    return index + 2 > symbols.size() || ReadLittleWord(symbols.data() + index) < SYMBOL_KIND_LIMIT;
  });
  return id ? id : Damaged();
}

bool CModuleEditor::AppendSymbolBytes(const std::vector<uint8_t>& bytes, uint32_t* offset) {
  CSymbolTable& symbols = m_module.GetSymbolTable();
  if (symbols.GetData().size() + bytes.size() + SECTION_WINDOW > SECTION_SIZE_MAX) return Damaged();
  // The zero prefix keeps the first entry off offset 0, the value that ends a chain and means no
  // symbol.
  if (symbols.GetData().empty()) AppendToSection(symbols, std::vector<uint8_t>(SYMBOL_SKIPPED_PREFIX, 0));
  *offset = AppendToSection(symbols, bytes);
  const uint32_t length = static_cast<uint32_t>(symbols.GetData().size());
  // A long header holds the table's length in 32 bits besides the 16-bit word every header gets. A
  // length of 0x12340 is stored as 0x2340 and 1 in the long field and as 0x2340 in the short one.
  if (m_module.GetHeaderData().size() >= HEADER_LONG_SIZE &&
      (!SetHeaderWord(HEADER_SYMBOL_LENGTH_LONG, static_cast<uint16_t>(length)) ||
       !SetHeaderWord(HEADER_SYMBOL_LENGTH_LONG + 2, static_cast<uint16_t>(length >> 16))))
    return false;
  return SetHeaderWord(HEADER_SYMBOL_LENGTH, static_cast<uint16_t>(length));
}

// The new entry is zero-filled apart from kind and name, so its links, flags and counts start at
// 0. It belongs to no chain until the caller links it. `size` must have room for the name word at
// `nameField`.
uint16_t CModuleEditor::AppendEntry(uint16_t kind, uint32_t size, uint32_t nameField, const CKRVString& name) {
  const uint16_t text = FindOrAddString(name);
  std::vector<uint8_t> entry(size, 0);
  WriteLittleWord(entry.data(), kind);
  WriteLittleWord(entry.data() + nameField, text);
  uint32_t offset = 0;
  if (!text || !AppendSymbolBytes(entry, &offset)) return Damaged();
  return AllocateSymbolId(offset);
}

// Puts the new entry second, so the header's first entry stays the same: 8, 20, 36 with 52 added
// becomes 8, 52, 20, 36.
bool CModuleEditor::LinkAfterFirst(uint32_t head, uint16_t id) {
  const uint16_t first = m_module.GetHeader().GetWord(head);
  if (first == 0) return SetHeaderWord(head, id);
  // The new entry takes over the rest of the chain before the first one points to it. The damage
  // check matters because a failed Word gives 0, which would cut off everything behind the first
  // entry.
  return SetWord(id, SYMBOL_FIELD_NEXT, Word(first, SYMBOL_FIELD_NEXT)) && !m_damaged &&
         SetWord(first, SYMBOL_FIELD_NEXT, id);
}

// A declaration is matched by its alias name alone; `library` and `words` are used only when a new
// one is made. The new alias goes to the front of the procedure chain, its library reference to
// the front of the library chain.
uint16_t CModuleEditor::DeclareExternal(const CKRVString& name, const CKRVString& library,
                                        const std::vector<uint16_t>& words) {
  const uint16_t head = m_module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN);
  uint16_t id = 0;
  if (FindSymbolInChain(head, name, SYMBOL_ALIAS, SYMBOL_ALIAS, &id) || m_damaged) return id;
  const uint16_t reference =
      AppendEntry(SYMBOL_LIBRARY_REFERENCE, ENTRY_LIBRARY_REFERENCE_SIZE, SYMBOL_FIELD_SHORT_NAME, library);
  id = reference ? AppendEntry(SYMBOL_ALIAS, ENTRY_DECLARATION_SIZE, SYMBOL_FIELD_NAME, name) : 0;
  // The words are padded to a multiple of 4 bytes: three words take 6 bytes and get one padding
  // word. The count stored in the alias leaves the padding out.
  std::vector<uint8_t> parameters;
  for (uint16_t word : words) AppendWord(parameters, word);
  while (parameters.size() % 4) AppendWord(parameters, DECLARATION_PADDING_WORD);
  uint32_t at = 0;
  // The parameter words are appended right after the alias entry, and their offset is stored
  // nowhere; that position is their only tie to it. Nothing else may be appended to the symbol
  // table between the two.
  const bool linked =
      id && SetWord(reference, SYMBOL_FIELD_SHORT_NEXT, m_module.GetHeader().GetWord(HEADER_LIBRARY_CHAIN)) &&
      SetHeaderWord(HEADER_LIBRARY_CHAIN, reference) && SetWord(id, SYMBOL_FIELD_LIBRARY, reference) &&
      SetWord(id, FIELD_PARAMETER_COUNT, static_cast<uint16_t>(words.size())) && SetWord(id, SYMBOL_FIELD_NEXT, head) &&
      SetHeaderWord(HEADER_PROCEDURE_CHAIN, id) && (parameters.empty() || AppendSymbolBytes(parameters, &at));
  return linked ? id : Damaged();
}

// Makes an empty procedure, just a line marker without source line and the end opcode, and leaves
// the linking to the caller: AddProcedure uses the module's chain, AddClass the class's members.
uint16_t CModuleEditor::AddProcedureEntry(const CKRVString& name, uint16_t flags) {
  const uint16_t id = AppendEntry(SYMBOL_SUB, ENTRY_PROCEDURE_SIZE, SYMBOL_FIELD_NAME, name);
  if (!id || !SetWord(id, SYMBOL_FIELD_FLAGS, flags)) return Damaged();
  OpcodeList code;
  AppendOp(AppendOp(code, OP_LINE, NO_SOURCE_LINE), OP_END_SUB);
  // Read before the insertion, because the code is appended: with 120 bytes of byte code the
  // procedure starts at 120.
  const uint32_t start = static_cast<uint32_t>(m_module.GetByteCode().GetData().size());
  if (!InsertCode(-1, code) || !SetDword(id, SYMBOL_FIELD_START, start)) return Damaged();
  return id;
}

// An existing procedure of this name, in whatever case, is returned unchanged. A new one also
// fills the header slots that apply to it.
uint16_t CModuleEditor::AddProcedure(const CKRVString& name) {
  uint16_t id = 0;
  if (FindSymbolInChain(m_module.GetHeader().GetWord(HEADER_PROCEDURE_CHAIN), name, SYMBOL_FUNCTION, SYMBOL_PROPERTY,
                        &id) ||
      m_damaged)
    return id;
  id = AddProcedureEntry(name, PROCEDURE_FLAGS_MODULE);
  if (!id || !LinkAfterFirst(HEADER_PROCEDURE_CHAIN, id)) return Damaged();
  // This comparison is exact, unlike the lookup above: only the capital spellings fill the
  // header's two slots. The plain `return 0` below is enough, since SetHeaderWord has already
  // marked the damage.
  const std::string text = name.GetText();
  if (text == "INITIALIZE" && !SetHeaderWord(HEADER_INITIALIZE, id)) return 0;
  if (text == "TERMINATE" && !SetHeaderWord(HEADER_TERMINATE, id)) return 0;
  if (m_module.GetHeader().GetWord(HEADER_FIRST_PROCEDURE) == 0 && !SetHeaderWord(HEADER_FIRST_PROCEDURE, id)) return 0;
  return id;
}

uint16_t CModuleEditor::AddClass(const CKRVString& name) {
  uint16_t id = 0;
  if (FindSymbolInChain(m_module.GetHeader().GetWord(HEADER_CLASS_CHAIN), name, SYMBOL_CLASS, SYMBOL_CLASS, &id) ||
      m_damaged)
    return id;
  // Both procedures come before the class because its entry stores their ids; the loop below then
  // gives them the class as container.
  const uint16_t construct = AddProcedureEntry(CKRVString("NEW"), PROCEDURE_FLAGS_CLASS);
  const uint16_t destruct = construct ? AddProcedureEntry(CKRVString("DELETE"), PROCEDURE_FLAGS_CLASS) : 0;
  id = destruct ? AppendEntry(SYMBOL_CLASS, ENTRY_CLASS_SIZE, SYMBOL_FIELD_NAME, name) : 0;
  if (!id) return Damaged();
  for (uint16_t procedure : {construct, destruct})
    if (!SetWord(procedure, FIELD_EXTENDED_MARK, EXTENDED_MARK) || !SetWord(procedure, SYMBOL_FIELD_CONTAINER, id))
      return 0;
  // The member chain starts as NEW, then DELETE, with DELETE recorded as its last entry.
  // AddVariable later appends behind it and moves that record on.
  const bool linked = SetWord(construct, SYMBOL_FIELD_NEXT, destruct) &&
                      SetWord(id, SYMBOL_FIELD_FIRST_MEMBER, construct) && SetWord(id, FIELD_LAST_VARIABLE, destruct) &&
                      SetWord(id, SYMBOL_FIELD_CONSTRUCTOR, construct) && LinkAfterFirst(HEADER_CLASS_CHAIN, id) &&
                      SetHeaderWord(HEADER_CLASS_COUNT, m_module.GetHeader().GetWord(HEADER_CLASS_COUNT) + 1);
  return linked ? id : Damaged();
}

// 0 means that the class has no such procedure or that the module is damaged; nothing is added.
uint16_t CModuleEditor::ClassProcedure(uint16_t classId, const CKRVString& name) {
  uint16_t id = 0;
  const uint16_t first = Word(classId, SYMBOL_FIELD_FIRST_MEMBER);
  if (m_damaged) return 0;
  FindSymbolInChain(first, name, SYMBOL_FUNCTION, SYMBOL_PROPERTY, &id);
  return id;
}

// Appends at the end of the owner's member chain, so members keep the order in which they were
// added. The owner is a procedure for parameters and a class for member variables; its
// last-variable and count fields must change along with the chain.
uint16_t CModuleEditor::AddVariable(uint16_t owner, const CKRVString& name, uint16_t classId) {
  const uint16_t first = Word(owner, SYMBOL_FIELD_FIRST_MEMBER);
  const uint16_t last = m_damaged ? 0 : LastOfChain(first);
  const uint16_t id = m_damaged ? 0 : AppendEntry(SYMBOL_VARIABLE, ENTRY_VARIABLE_SIZE, SYMBOL_FIELD_NAME, name);
  if (!id) return Damaged();
  const bool linked = SetWord(id, FIELD_VARIABLE_CLASS, classId) &&
                      (last ? SetWord(last, SYMBOL_FIELD_NEXT, id) : SetWord(owner, SYMBOL_FIELD_FIRST_MEMBER, id)) &&
                      SetWord(owner, FIELD_LAST_VARIABLE, id) &&
                      SetWord(owner, FIELD_VARIABLE_COUNT, Word(owner, FIELD_VARIABLE_COUNT) + 1);
  // Catches a failed read of the count, where the write of 0 + 1 may still have succeeded.
  return linked && !m_damaged ? id : Damaged();
}

uint16_t CModuleEditor::AddParameter(uint16_t procedure, const CKRVString& name) {
  uint16_t id = 0;
  const uint16_t first = Word(procedure, SYMBOL_FIELD_FIRST_MEMBER);
  // Stops on earlier damage, on a match or on a chain broken during the search; `id` is 0 in both
  // damage cases. Both kinds are searched because AddVariable writes new parameters as
  // SYMBOL_VARIABLE.
  if (m_damaged || FindSymbolInChain(first, name, SYMBOL_VARIABLE, SYMBOL_PARAMETER, &id) || m_damaged) return id;
  return AddVariable(procedure, name, 0);
}

uint16_t CModuleEditor::AddClassMember(uint16_t classId, const CKRVString& name) {
  uint16_t id = 0;
  const uint16_t first = Word(classId, SYMBOL_FIELD_FIRST_MEMBER);
  if (m_damaged || FindSymbolInChain(first, name, SYMBOL_VARIABLE, SYMBOL_VARIABLE, &id) || m_damaged) return id;
  id = AddVariable(classId, name, 0);
  if (!id) return 0;
  // Each new member enlarges the class's instances by one slot; a member found above leaves the
  // size alone.
  return SetWord(classId, FIELD_INSTANCE_SIZE, Word(classId, FIELD_INSTANCE_SIZE) + VARIABLE_SLOT_SIZE) && !m_damaged
             ? id
             : Damaged();
}

// Locals hang on a chain of their own, apart from the parameters, so a parameter of the same name
// is not found here. Each new local adds one slot to the procedure's frame.
uint16_t CModuleEditor::AddLocalVariable(uint16_t procedure, const CKRVString& name, uint16_t classId) {
  uint16_t id = 0;
  const uint16_t first = Word(procedure, SYMBOL_FIELD_LOCALS);
  if (m_damaged || FindSymbolInChain(first, name, SYMBOL_VARIABLE, SYMBOL_VARIABLE, &id) || m_damaged) return id;
  const uint16_t last = LastOfChain(first);
  id = m_damaged ? 0 : AppendEntry(SYMBOL_VARIABLE, ENTRY_VARIABLE_SIZE, SYMBOL_FIELD_NAME, name);
  if (!id) return Damaged();
  const bool linked = SetWord(id, FIELD_VARIABLE_CLASS, classId) &&
                      (last ? SetWord(last, SYMBOL_FIELD_NEXT, id) : SetWord(procedure, SYMBOL_FIELD_LOCALS, id)) &&
                      SetWord(procedure, FIELD_FRAME_SIZE, Word(procedure, FIELD_FRAME_SIZE) + VARIABLE_SLOT_SIZE);
  return linked && !m_damaged ? id : Damaged();
}

// Adds the encoded bytes at `offset`, or at the end when it is negative, and returns their number.
// Procedure starts and jump distances are not adjusted here: code put anywhere but at the end
// needs MoveCodeAfter, and inside a procedure its jumps relocated too.
uint32_t CModuleEditor::InsertCode(int64_t offset, const OpcodeList& ops) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < ops.GetCount(); ++i) ops.At(i)->Encode(bytes, static_cast<uint32_t>(bytes.size()));
  CByteCode& code = m_module.GetByteCode();
  std::vector<uint8_t> data = code.GetData();
  const int64_t at = offset < 0 ? static_cast<int64_t>(data.size()) : offset;
  // Both limits are tested before the section is replaced, so a refused insertion leaves the byte
  // code as it was.
  if (at > static_cast<int64_t>(data.size()) || data.size() + bytes.size() > SECTION_SIZE_MAX) return Damaged();
  data.insert(data.begin() + at, bytes.begin(), bytes.end());
  code.SetData(std::move(data));
  return static_cast<uint32_t>(bytes.size());
}

// The code goes in at the procedure's start and so runs first. The rest of the procedure moves as
// one block, which keeps its relative jumps valid without relocation.
bool CModuleEditor::InsertIntoProcedure(uint16_t procedure, const OpcodeList& ops) {
  const uint32_t start = SymbolLinkAtOffset(procedure);
  if (m_damaged) return false;
  const uint32_t inserted = InsertCode(start, ops);
  return inserted && MoveCodeAfter(start, inserted);
}

// Adds `count` to the start of each procedure lying behind `start`. The comparison is strict so
// that the procedure that received the code keeps its start: with 12 bytes put into the one at 40,
// starts 0, 40 and 90 become 0, 40 and 102.
bool CModuleEditor::MoveCodeAfter(uint32_t start, uint32_t count) {
  std::set<uint32_t> moved;
  ForEachModuleSymbol([&](const SymbolVisit& entry) {
    // The set keeps a procedure the walk meets twice from being moved twice. Foreign ones have no
    // code here to follow.
    if (!IsProcedureKind(entry.kind) || (entry.flags & SYMBOL_FLAG_FOREIGN) || !moved.insert(entry.identifier).second)
      return true;
    const uint32_t offset = SymbolLinkAtOffset(entry.identifier);
    return m_damaged || offset <= start || SetDword(entry.identifier, SYMBOL_FIELD_START, offset + count);
  });
  return !m_damaged;
}
