// Appending entries to a module's tables and splicing code into its procedures.
#include "script/module_editor.h"

#include "bytes/little_endian.h"
#include "script/name_units.h"

namespace rivov::script {

// Grows a loaded module in place: names go to the string table, entries to the symbol table and
// instructions to the byte code. An id is a byte offset into its table, so new entries go at the
// end, where they leave earlier ids valid, and are tied into the module through next links and
// header words. The FindOrAdd methods search by name first and build an entry only on a miss; an
// id of 0 means none or failure. After growth, Resized brings the segment lists and the header's
// symbol length back in step with the data. Code inserted in the middle also shifts the recorded
// offsets of later procedures.
uint16_t AppendStringEntry(std::vector<uint8_t>* strings, const std::string& text) {
  const size_t entry = strings->size();
  const std::u16string units = NameUnits(text);
  AppendU16(strings, 0xFFFF);
  AppendU16(strings, static_cast<uint16_t>(units.size()));
  for (char16_t unit : units) AppendU16(strings, unit);
  AppendU16(strings, 0);
  while (strings->size() % 4) strings->push_back(0);
  return static_cast<uint16_t>(entry + 4);
}

namespace {

// Where the string walk starts each entry; the id of `text` when the table holds it.
uint16_t FindString(const std::vector<uint8_t>& strings, const std::string& text) {
  const std::u16string units = NameUnits(text);
  for (size_t at = 0; at + 4 <= strings.size();) {
    const size_t count = ReadU16(strings.data() + at + 2);
    // The four bytes are the marker and the count, the last two the closing 0. "NEW" at 0 has
    // count 3, so it ends at 12 and its id is 4; the next entry starts at 12, already a multiple
    // of 4. An entry that would run past the table ends the search with 0.
    const size_t end = at + 4 + 2 * count + 2;
    if (end > strings.size()) return 0;
    bool same = count == units.size();
    for (size_t i = 0; same && i < count; ++i) same = ReadU16(strings.data() + at + 4 + 2 * i) == units[i];
    if (same && at + 4 <= 0xFFFF) return static_cast<uint16_t>(at + 4);
    at = (end + 3) / 4 * 4;
  }
  return 0;
}

// A section with no segment or one gets a single segment as long as its data; a list of several
// segments is left as it is.
void SingleSegment(MultiSection* section) {
  if (section->segments.size() <= 1) section->segments = {static_cast<uint32_t>(section->data.size())};
}

}  // namespace

uint16_t ModuleEditor::Get(uint16_t id, size_t field) const {
  uint16_t value = 0;
  view_.Word(id, field, &value);
  return value;
}

// Asks the view for `field + 2` bytes so that both bytes of the word are covered; if the view
// refuses, nothing is written.
void ModuleEditor::Set(uint16_t id, size_t field, uint16_t value) {
  size_t at = 0;
  if (view_.Offset(id, field + 2, &at)) PutU16(&module_->symbols.data, at + field, value);
}

// Stores the low word first: 0x00012345 becomes 0x2345 at `field` and 0x0001 at `field + 2`.
void ModuleEditor::SetLong(uint16_t id, size_t field, uint32_t value) {
  Set(id, field, static_cast<uint16_t>(value));
  Set(id, field + 2, static_cast<uint16_t>(value >> 16));
}

void ModuleEditor::Resized() {
  SingleSegment(&module_->strings);
  SingleSegment(&module_->symbols);
  SingleSegment(&module_->byteCode);
  SetHeaderWord(module_, kHeaderSymbolLength, static_cast<uint16_t>(module_->symbols.data.size()));
}

uint16_t ModuleEditor::FindOrAddString(const std::string& text) {
  if (const uint16_t found = FindString(module_->strings.data, text)) return found;
  // An entry takes 6 bytes besides its text and at most 2 of padding, and a name has no more
  // UTF-16 units than bytes, so this is an upper bound. It is tested before anything is written,
  // which keeps the 16-bit id from wrapping.
  if (module_->strings.data.size() + 8 + 2 * text.size() > 0xFFFF) return 0;
  const uint16_t id = AppendStringEntry(&module_->strings.data, text);
  Resized();
  return id;
}

uint16_t ModuleEditor::Append(uint16_t kind, size_t size, size_t nameAt, const std::string& name) {
  std::vector<uint8_t>& symbols = module_->symbols.data;
  if (symbols.empty()) symbols.assign(4, 0);  // id 0 means "none"
  // The name goes in first, so a failure here adds no symbol entry. The new entry is zero-filled,
  // so its links and the fields a caller does not set read as 0.
  const uint16_t text = FindOrAddString(name);
  if (!text || symbols.size() + size > 0xFFFF) return 0;
  const uint16_t id = static_cast<uint16_t>(symbols.size());
  symbols.resize(symbols.size() + size, 0);
  PutU16(&symbols, id, kind);
  PutU16(&symbols, id + nameAt, text);
  Resized();
  return id;
}

uint16_t ModuleEditor::LastOfChain(uint16_t first, size_t nextAt) const {
  uint16_t last = 0;
  view_.Walk(first, nextAt, [&](uint16_t id) {
    last = id;
    return true;
  });
  return last;
}

// Puts the entry second, so the chain's head stays the same: A, B becomes A, new, B. The header
// word is written only when the chain was empty.
void ModuleEditor::LinkAfterFirst(size_t head, uint16_t id) {
  const uint16_t first = HeaderWord(*module_, head);
  if (!first) {
    SetHeaderWord(module_, head, id);
    return;
  }
  Set(id, kFieldNext, Get(first, kFieldNext));
  Set(first, kFieldNext, id);
}

uint16_t ModuleEditor::DeclareExternal(const std::string& name, const std::string& library,
                                       const std::vector<uint16_t>& parameterWords) {
  const uint16_t head = HeaderWord(*module_, kHeadProcedures);
  // A match on the name alone is enough; the library and parameter words of the call are then not
  // used.
  if (const uint16_t found = view_.Find(head, kFieldNext, kKindDeclare, kKindDeclare, name)) return found;
  const uint16_t reference = Append(kKindLibraryReference, kLibraryReferenceSize, kFieldLibraryName, library);
  const uint16_t id = reference ? Append(kKindDeclare, kDeclareEntrySize, kFieldName, name) : 0;
  // Both entries must exist before either is linked, so a failure leaves the library and procedure
  // chains as they were.
  if (!id) return 0;
  Set(reference, kFieldLibraryNext, HeaderWord(*module_, kHeadLibraries));
  SetHeaderWord(module_, kHeadLibraries, reference);
  Set(id, kFieldLibrary, reference);
  Set(id, kFieldParameterCount, static_cast<uint16_t>(parameterWords.size()));
  Set(id, kFieldNext, head);
  SetHeaderWord(module_, kHeadProcedures, id);
  // The parameter words must directly follow the declaration entry, so nothing else may be
  // appended to the symbols in between. Filler words then restore the 4-byte boundary: three
  // parameters take 6 bytes and one filler word.
  std::vector<uint8_t>& symbols = module_->symbols.data;
  for (uint16_t word : parameterWords) AppendU16(&symbols, word);
  while (symbols.size() % 4) AppendU16(&symbols, 25);
  Resized();
  return id;
}

uint16_t ModuleEditor::AddProcedureEntry(const std::string& name, uint16_t flags) {
  const uint16_t id = Append(kKindSub, kProcedureEntrySize, kFieldName, name);
  if (!id) return 0;
  Set(id, kFieldFlags, flags);
  std::vector<uint8_t>& code = module_->byteCode.data;
  // The offset is taken before the code is appended. With 100 bytes of code present, the procedure
  // starts at 100 and its two instructions, 3 bytes and 1 byte, bring the total to 104. Linking
  // the entry is left to the caller.
  SetLong(id, kFieldCodeOffset, static_cast<uint32_t>(code.size()));
  AppendOp(&code, kOpLine, 0xFFFF);
  AppendOp(&code, kOpEndSub);
  Resized();
  return id;
}

uint16_t ModuleEditor::FindOrAddProcedure(const std::string& name) {
  if (const uint16_t found = view_.Find(HeaderWord(*module_, kHeadProcedures), kFieldNext, kKindFunction,
                                        kKindProperty, name))
    return found;
  const uint16_t id = AddProcedureEntry(name, 0x12);
  if (!id) return 0;
  LinkAfterFirst(kHeadProcedures, id);
  // These comparisons are exact, so the name has to arrive in upper case to reach the header.
  if (name == "INITIALIZE") SetHeaderWord(module_, kHeaderInitialize, id);
  if (name == "TERMINATE") SetHeaderWord(module_, kHeaderTerminate, id);
  if (!HeaderWord(*module_, kHeaderFirstProcedure)) SetHeaderWord(module_, kHeaderFirstProcedure, id);
  return id;
}

uint16_t ModuleEditor::FindOrAddClass(const std::string& name) {
  if (const uint16_t found = view_.Find(HeaderWord(*module_, kHeadClasses), kFieldNext, kKindClass, kKindClass, name))
    return found;
  const uint16_t construct = AddProcedureEntry("NEW", 0x13);
  const uint16_t destruct = construct ? AddProcedureEntry("DELETE", 0x13) : 0;
  const uint16_t id = destruct ? Append(kKindClass, kClassEntrySize, kFieldName, name) : 0;
  if (!id) return 0;
  // The class id is known only now, after both procedures were made, so their container is filled
  // in afterwards.
  for (uint16_t procedure : {construct, destruct}) {
    Set(procedure, kFieldExtended, kExtendedMark);
    Set(procedure, kFieldContainer, id);
  }
  // Procedures and member variables share one chain, which starts out as "NEW", "DELETE";
  // AddVariable later appends members behind them.
  Set(construct, kFieldNext, destruct);
  Set(id, kFieldFirstVariable, construct);
  Set(id, kFieldConstructor, construct);
  LinkAfterFirst(kHeadClasses, id);
  SetHeaderWord(module_, kHeaderClassCount, HeaderWord(*module_, kHeaderClassCount) + 1);
  return id;
}

uint16_t ModuleEditor::ClassProcedure(uint16_t classId, std::string_view name) const {
  return view_.Find(Get(classId, kFieldFirstVariable), kFieldNext, kKindFunction, kKindProperty, name);
}

// A variable linked at the end of the owner's variable chain (parameters or members).
uint16_t ModuleEditor::AddVariable(uint16_t ownerId, const std::string& name, uint16_t classId) {
  const uint16_t id = Append(kKindVariable, kVariableEntrySize, kFieldName, name);
  if (!id) return 0;
  Set(id, kFieldVariableClass, classId);
  // The tail is found by walking the chain, because FindOrAddClass sets a class's first link but
  // not its last-variable field.
  const uint16_t last = LastOfChain(Get(ownerId, kFieldFirstVariable), kFieldNext);
  if (last) Set(last, kFieldNext, id);
  else Set(ownerId, kFieldFirstVariable, id);
  Set(ownerId, kFieldLastVariable, id);
  Set(ownerId, kFieldVariableCount, Get(ownerId, kFieldVariableCount) + 1);
  return id;
}

uint16_t ModuleEditor::FindOrAddMember(uint16_t classId, const std::string& name) {
  if (const uint16_t found =
          view_.Find(Get(classId, kFieldFirstVariable), kFieldNext, kKindVariable, kKindVariable, name))
    return found;
  const uint16_t id = AddVariable(classId, name, 0);
  // Only a newly made member enlarges the instance; one that was found is already counted.
  if (id) Set(classId, kFieldInstanceSize, Get(classId, kFieldInstanceSize) + 4);
  return id;
}

// Makes no search by name, so calling it twice with the same name adds two parameters.
uint16_t ModuleEditor::AddParameter(uint16_t procedureId, const std::string& name) {
  return AddVariable(procedureId, name, 0);
}

uint16_t ModuleEditor::FindOrAddLocal(uint16_t procedureId, const std::string& name, uint16_t classId) {
  // Locals have a chain of their own, apart from the parameters, and do not enter the variable
  // count. A local that is found keeps its class whatever `classId` says.
  const uint16_t first = Get(procedureId, kFieldLocals);
  if (const uint16_t found = view_.Find(first, kFieldNext, kKindVariable, kKindVariable, name)) return found;
  const uint16_t id = Append(kKindVariable, kVariableEntrySize, kFieldName, name);
  if (!id) return 0;
  Set(id, kFieldVariableClass, classId);
  if (const uint16_t last = LastOfChain(first, kFieldNext)) Set(last, kFieldNext, id);
  else Set(procedureId, kFieldLocals, id);
  Set(procedureId, kFieldFrameSize, Get(procedureId, kFieldFrameSize) + 4);
  return id;
}

uint32_t ModuleEditor::InsertIntoProcedure(uint16_t procedureId, const std::vector<uint8_t>& code) {
  uint32_t start = 0;
  return view_.Long(procedureId, kFieldCodeOffset, &start) ? InsertCode(start, code) : 0;
}

uint32_t ModuleEditor::InsertCode(uint32_t start, const std::vector<uint8_t>& code) {
  if (start > module_->byteCode.data.size()) return 0;
  std::vector<uint8_t>& bytes = module_->byteCode.data;
  // `code` must not be the module's own byte code, since the insertion may reallocate it.
  bytes.insert(bytes.begin() + start, code.begin(), code.end());
  const uint32_t inserted = static_cast<uint32_t>(code.size());
  auto move = [&](uint16_t id) {
    uint16_t kind = Get(id, 0);
    uint32_t offset = 0;
    // The comparison is strict so that a procedure starting exactly at `start` keeps its offset
    // and runs the inserted code first. With procedures at 0, 40 and 100, inserting 6 bytes at 40
    // gives 0, 40 and 106. Foreign procedures are passed over.
    if (kind >= kKindFunction && kind <= kKindProperty && !(Get(id, kFieldFlags) & kFlagForeign) &&
        view_.Long(id, kFieldCodeOffset, &offset) && offset > start)
      SetLong(id, kFieldCodeOffset, offset + inserted);
    return true;
  };
  view_.Walk(HeaderWord(*module_, kHeadProcedures), kFieldNext, move);
  // Class procedures hang on their class's member chain, not on the module's procedure chain, so
  // they need a walk of their own; the kind test in `move` skips the variables among them.
  view_.Walk(HeaderWord(*module_, kHeadClasses), kFieldNext, [&](uint16_t classId) {
    view_.Walk(Get(classId, kFieldFirstVariable), kFieldNext, move);
    return true;
  });
  Resized();
  return inserted;
}

void ModuleEditor::MarkExtended(uint16_t procedureId) { Set(procedureId, kFieldExtended, kExtendedMark); }

}  // namespace rivov::script
