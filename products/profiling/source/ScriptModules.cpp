// Module headers are recognised by their first 37 characters; a class member is looked for
// in the chunk tree of the "(Declarations)" module only.
#include "source/ScriptModules.h"

#include <cstring>

#include "common/SamrelMessageIds.h"
#include "core/items/ScriptHeader.h"
#include "language/chunks/ScriptChunkBuilder.h"

namespace {

// Characters a module name may end in to give its data type; they are not part of the name.
constexpr char kTypeSuffixes[] = "!#$%&@";
// The module that holds the classes of a source item.
constexpr char kDeclarationsModule[] = "(Declarations)";
constexpr char kMemberSeparator[] = "::";

bool StartsWithMarker(const char* text, size_t length) {
  return length >= SCRIPT_HEADER_MARKER_COMPARED &&
         std::memcmp(text, SCRIPT_HEADER_MARKER, SCRIPT_HEADER_MARKER_COMPARED) == 0;
}

bool SameText(const CKRVString& a, const CKRVString& b) { return std::strcmp(a.GetText(), b.GetText()) == 0; }

// The header's module name without a type suffix.
CKRVString ModuleName(const RivovScriptHeader& header) {
  const char* name = header.PartName.GetText();
  size_t length = std::strlen(name);
  if (length > 0 && std::strchr(kTypeSuffixes, name[length - 1])) --length;
  CKRVString plain;
  plain.Assign(name, length);
  return plain;
}

// The first child of `parent` of `type` (any type when negative) named `name`.
const CScriptChunkImpl* FindChild(const CScriptChunkImpl& parent, const char* name, int32_t type) {
  for (const ChunkRef* child : parent.children)
    if ((type < 0 || child->chunk->GetType() == type) && std::strcmp(child->chunk->name.GetText(), name) == 0)
      return child->chunk;
  return nullptr;
}

// The class member "Class::Member" in the declarations module's chunk tree.
KRVSTATUS MatchClassMember(ScriptModuleQuery& query, const std::string& module, const RivovScriptHeader& header) {
  const std::string procedure = query.procedureName.GetText();
  const size_t separator = procedure.find(kMemberSeparator);
  const std::string className = procedure.substr(0, separator);
  const std::string memberName = procedure.substr(separator + std::strlen(kMemberSeparator));
  ChunkRefList chunks;
  if (BuildScriptChunks(module.c_str(), chunks) != 0 || chunks.empty()) return 0;
  KRVSTATUS result = 0;
  if (const CScriptChunkImpl* found = FindChild(*chunks.front()->chunk, className.c_str(), CHUNK_CLASS)) {
    query.startLine = found->firstLine;
    query.lineOffset = 0;
    query.text = found->body;
    if (const CScriptChunkImpl* member = FindChild(*found, memberName.c_str(), -1))
      query.lineOffset = member->firstLine - header.Number3;
    result = MSG_SAMREL_MODULE_MATCHED;
  }
  for (ChunkRef* chunk : chunks) DestroyChunkRef(chunk);
  return result;
}

}  // namespace

ScriptModuleQuery::ScriptModuleQuery(const CKRVString& procedure)
    : member(std::strstr(procedure.GetText(), kMemberSeparator) != nullptr), procedureName(procedure) {}

std::vector<std::string> SplitScriptModules(const char* text, size_t length) {
  std::vector<std::string> modules;
  std::vector<size_t> starts;
  for (size_t at = 0; at < length; ++at)
    if (StartsWithMarker(text + at, length - at)) starts.push_back(at);
  if (starts.empty()) return modules;
  if (starts.front() > 0) modules.emplace_back(text, starts.front());
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : length;
    modules.emplace_back(text + starts[k], end - starts[k]);
  }
  return modules;
}

KRVSTATUS ReadScriptModules(NOTEHANDLE note, const char* itemName, std::vector<std::string>& modules) {
  const auto nameLength = static_cast<uint16_t>(std::strlen(itemName));
  uint16_t type = 0;
  if (KRVSTATUS status = ItemInfo(note, itemName, nameLength, nullptr, &type, nullptr, nullptr)) return status;
  if (type != TYPE_TEXT) return STATUS_ITEM_NOT_FOUND;
  DHANDLE block = NULLHANDLE;
  uint32_t length = 0;
  if (KRVSTATUS status = LSLoadScriptItem(note, itemName, nameLength, &block, &length, nullptr)) return status;
  modules = SplitScriptModules(static_cast<const char*>(MemLock(block)), length);
  MemUnlock(block);
  MemFree(block);
  return 0;
}

KRVSTATUS MatchScriptModule(ScriptModuleQuery& query, const std::string& module) {
  if (!StartsWithMarker(module.data(), module.size())) return 0;
  RivovScriptHeader header;
  ParseRivovScriptHeader(module.c_str(), header);
  const CKRVString name = ModuleName(header);
  if (query.member)
    return std::strncmp(name.GetText(), kDeclarationsModule, std::strlen(kDeclarationsModule)) == 0
               ? MatchClassMember(query, module, header)
               : 0;
  if (!SameText(name, query.procedureName)) return 0;
  query.startLine = query.lineOffset = 0;
  query.text.Assign(module.data(), module.size());
  return MSG_SAMREL_MODULE_MATCHED;
}

bool TakeQueryResult(const ScriptModuleQuery& query, ProcedureSource& source) {
  if (query.text.IsEmpty()) return false;
  source.startLine = query.startLine;
  source.lineOffset = query.lineOffset;
  source.text = query.text;
  return true;
}

bool ExtractFromScriptItem(NOTEHANDLE note, const char* itemName, const CKRVString& procedure,
                           ProcedureSource& source) {
  std::vector<std::string> modules;
  if (ReadScriptModules(note, itemName, modules) != 0) return false;
  ScriptModuleQuery query(procedure);
  for (const std::string& module : modules) MatchScriptModule(query, module);
  return TakeQueryResult(query, source);
}
