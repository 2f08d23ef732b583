// Appending to a new module's tables.
#include "script/module_builder.h"

#include "bytes/little_endian.h"
#include "script/module_editor.h"

namespace rivov::script {

// Writes a module's tables by appending zeroed entries to the symbol bytes and patching their
// 16-bit words afterwards. An entry's id is its byte offset, and the four bytes put in first keep
// 0 from being an id, so 0 can mean "none" in chains and in tails_. Ids are cut to 16 bits without
// a check on the way; Fits has to be asked once the tables are complete.
ModuleBuilder::ModuleBuilder(ScriptModule* module) : module_(module) { symbols().assign(4, 0); }

uint16_t ModuleBuilder::String(const std::string& text) {
  auto found = strings_.find(text);
  if (found != strings_.end()) return found->second;
  const uint16_t id = AppendStringEntry(&module_->strings.data, text);
  strings_.emplace(text, id);
  return id;
}

uint16_t ModuleBuilder::Entry(uint16_t kind, size_t size, size_t nameAt, const std::string& name) {
  const size_t at = symbols().size();
  symbols().resize(at + size, 0);
  PutU16(&symbols(), at, kind);
  // Offset 0 holds the kind word, so it is free to mean "no name".
  if (nameAt) PutU16(&symbols(), at + nameAt, String(name));
  return static_cast<uint16_t>(at);
}

void ModuleBuilder::Link(size_t head, uint16_t id, size_t nextAt) {
  // Entry ids start at 4, so owner 0 cannot clash with LinkInEntry's keys. Linking 4 and then 40
  // writes 4 to the header and 40 to the next word of entry 4.
  uint16_t& tail = tails_[{0, head}];
  if (!tail) PutU16(&module_->header, head, id);
  else Put(tail, nextAt, id);
  tail = id;
}

void ModuleBuilder::LinkInEntry(uint16_t owner, size_t field, uint16_t id) {
  uint16_t& tail = tails_[{owner, field}];
  if (!tail) Put(owner, field, id);
  else Put(tail, kFieldNext, id);
  tail = id;
}

uint16_t ModuleBuilder::Variable(const std::string& upperName, DataType type, uint16_t classId, uint16_t flags,
                                 const std::vector<std::pair<int16_t, int16_t>>& bounds) {
  const uint16_t id = Entry(kKindVariable, kVariableEntrySize + 4 * bounds.size(), kFieldName, upperName);
  Put(id, kFieldFlags, flags);
  Put(id, kFieldVariableClass, classId);
  // The low byte is the type, the high byte the number of dimensions: two pairs of bounds add
  // 0x200.
  Put(id, kFieldVariableType, static_cast<uint16_t>(static_cast<uint8_t>(type) | bounds.size() << 8));
  for (size_t i = 0; i < bounds.size(); ++i) {
    Put(id, kFieldBounds + 4 * i, static_cast<uint16_t>(bounds[i].first));
    Put(id, kFieldBounds + 4 * i + 2, static_cast<uint16_t>(bounds[i].second));
  }
  return id;
}

uint16_t ModuleBuilder::ForeignProcedure(uint16_t owner, const std::string& upperName, bool isFunction) {
  // These bytes must directly precede the entry, since the owner is found by counting back from
  // its id.
  symbols().resize(symbols().size() + 8, 0);
  PutU16(&symbols(), symbols().size() - kOwnerBefore, owner);
  const uint16_t id = Entry(isFunction ? kKindFunction : kKindSub, kProcedureEntrySize, kFieldName, upperName);
  Put(id, kFieldFlags, kFlagForeign);
  Link(kHeadProcedures, id, kFieldNext);
  return id;
}

void ModuleBuilder::Put(uint16_t id, size_t field, uint16_t value) { PutU16(&symbols(), size_t{id} + field, value); }

void ModuleBuilder::PutLong(uint16_t id, size_t field, uint32_t value) {
  // Low word first: 0x00012345 is stored as 0x2345, then 0x0001.
  Put(id, field, static_cast<uint16_t>(value));
  Put(id, field + 2, static_cast<uint16_t>(value >> 16));
}

uint16_t ModuleBuilder::Get(uint16_t id, size_t field) const {
  return ReadU16(module_->symbols.data.data() + id + field);
}

bool ModuleBuilder::Fits() const {
  return module_->symbols.data.size() <= 0xFFFF && module_->strings.data.size() <= 0xFFFF;
}

}  // namespace rivov::script
