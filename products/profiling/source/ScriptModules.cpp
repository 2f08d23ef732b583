// Module headers are recognised by their first 37 characters; a class member is looked for
// in the chunk tree of the "(Declarations)" module, or of a source without headers.
#include "source/ScriptModules.h"

#include <cstring>
#include <string_view>

#include "common/SamrelMessageIds.h"
#include "core/items/ScriptHeader.h"
#include "core/string/LmbcsText.h"
#include "language/chunks/ScriptChunkBuilder.h"

namespace {

// Characters a name may end in to give its data type; they are not part of the name.
constexpr char kTypeSuffixes[] = "!#$%&@";
// The module that holds the classes of a source item.
constexpr char kDeclarationsModule[] = "(Declarations)";
constexpr char kMemberSeparator[] = "::";
// What the module puts before the names of property procedures, by the kind of property.
struct PropertyPrefix {
  std::string_view text;
  int32_t chunkType;
};
constexpr PropertyPrefix kPropertyPrefixes[] = {{"GET_", CHUNK_PROPERTY_GET}, {"SET_", CHUNK_PROPERTY_SET}};
// The lines of a module before its body (its header), and the number of the first line of
// a source without headers, as the compiler counts.
constexpr int32_t kHeaderLines = 1;
constexpr int32_t kFirstSourceLine = 1;

bool StartsWithMarker(const char* text, size_t length) {
  return length >= SCRIPT_HEADER_MARKER_COMPARED &&
         std::memcmp(text, SCRIPT_HEADER_MARKER, SCRIPT_HEADER_MARKER_COMPARED) == 0;
}

bool SameName(std::string_view a, std::string_view b) {
  return SameText(a.data(), static_cast<uint32_t>(a.size()), b.data(), static_cast<uint32_t>(b.size()),
                  COMPARE_TEXT_NOCASE);
}

bool HasPrefix(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() && SameName(name.substr(0, prefix.size()), prefix);
}

std::string_view WithoutSuffix(std::string_view name) {
  if (!name.empty() && name.back() != '\0' && std::strchr(kTypeSuffixes, name.back())) name.remove_suffix(1);
  return name;
}

// The same procedure name, whether or not either carries a type suffix.
bool SameProcedureName(std::string_view a, std::string_view b) { return SameName(WithoutSuffix(a), WithoutSuffix(b)); }

// A module named for the procedure; a property's module by the property's name.
bool NamesModule(std::string_view module, std::string_view procedure) {
  if (SameProcedureName(module, procedure)) return true;
  for (const PropertyPrefix& prefix : kPropertyPrefixes)
    if (HasPrefix(procedure, prefix.text) && SameProcedureName(module, procedure.substr(prefix.text.size())))
      return true;
  return false;
}

// A chunk that declares the procedure: a Sub or Function of its name, or a property
// procedure whose prefix and name make it up.
bool Declares(const CScriptChunkImpl& chunk, std::string_view procedure) {
  const std::string_view name(chunk.name.GetText(), chunk.name.GetLength());
  for (const PropertyPrefix& prefix : kPropertyPrefixes)
    if (chunk.GetType() == prefix.chunkType)
      return HasPrefix(procedure, prefix.text) && SameProcedureName(name, procedure.substr(prefix.text.size()));
  return (chunk.GetType() == CHUNK_SUB || chunk.GetType() == CHUNK_FUNCTION) && SameProcedureName(name, procedure);
}

// The chunk tree of a text, freed with it; without a module chunk when the text does not parse.
class ChunkTree {
 public:
  explicit ChunkTree(const std::string& text) {
    if (BuildScriptChunks(text.c_str(), m_chunks) != 0) m_chunks.clear();
  }
  ~ChunkTree() {
    for (ChunkRef* chunk : m_chunks) DestroyChunkRef(chunk);
  }
  ChunkTree(const ChunkTree&) = delete;
  ChunkTree& operator=(const ChunkTree&) = delete;
  const CScriptChunkImpl* Module() const { return m_chunks.empty() ? nullptr : m_chunks.front()->chunk; }

 private:
  ChunkRefList m_chunks;
};

template <class Wanted>
const CScriptChunkImpl* FindChild(const CScriptChunkImpl& parent, Wanted&& wanted) {
  for (const ChunkRef* child : parent.children)
    if (wanted(*child->chunk)) return child->chunk;
  return nullptr;
}

// "Class::Member" as class and member names; a property member ("GET_Class::Member") is
// also read with the prefix moved to the member, as the module writes it before the class.
struct MemberReading {
  std::string className;
  std::string member;
};
std::vector<MemberReading> MemberReadings(std::string_view procedure) {
  const size_t separator = procedure.find(kMemberSeparator);
  const std::string_view owner = procedure.substr(0, separator);
  const std::string_view member = procedure.substr(separator + std::strlen(kMemberSeparator));
  std::vector<MemberReading> readings{{std::string(owner), std::string(member)}};
  for (const PropertyPrefix& prefix : kPropertyPrefixes)
    if (HasPrefix(owner, prefix.text))
      readings.push_back({std::string(owner.substr(prefix.text.size())), std::string(prefix.text).append(member)});
  return readings;
}

// The class of a member among the children of `module`. The compiler numbers a line of the
// text with its line there plus `lineDelta`; a member's offset is taken from `lineBase`.
KRVSTATUS MatchClassMember(ScriptModuleQuery& query, const CScriptChunkImpl& module, int32_t lineDelta,
                           int32_t lineBase) {
  const std::string_view procedure(query.procedureName.GetText(), query.procedureName.GetLength());
  for (const MemberReading& reading : MemberReadings(procedure)) {
    const CScriptChunkImpl* found = FindChild(module, [&](const CScriptChunkImpl& chunk) {
      return chunk.GetType() == CHUNK_CLASS && SameName(chunk.name.GetText(), reading.className);
    });
    if (!found) continue;
    query.startLine = found->firstLine;
    query.lineOffset = 0;
    query.rowShift = found->firstLine + lineDelta;
    query.text = found->body;
    const CScriptChunkImpl* member = FindChild(*found, [&](const CScriptChunkImpl& chunk) {
      return Declares(chunk, reading.member) || SameName(chunk.name.GetText(), reading.member);
    });
    if (member) query.lineOffset = member->firstLine - lineBase;
    return MSG_SAMREL_MODULE_MATCHED;
  }
  return 0;
}

// A plain procedure's lines count from its declaration: the shift of its module's rows is
// the declaration's place (a module that does not parse is taken to begin with it).
int32_t DeclarationRowShift(const std::string& module, std::string_view procedure) {
  const ChunkTree tree(module);
  const CScriptChunkImpl* declared =
      tree.Module() ? FindChild(*tree.Module(), [&](const CScriptChunkImpl& c) { return Declares(c, procedure); })
                    : nullptr;
  return declared ? kHeaderLines + 1 - declared->firstLine : 0;
}

// A source without headers: the procedure's lines from its declaration to its end, or its
// class, found in the chunk tree of the whole text.
KRVSTATUS MatchDeclaration(ScriptModuleQuery& query, const std::string& text) {
  const ChunkTree tree(text);
  if (!tree.Module()) return 0;
  if (query.member) return MatchClassMember(query, *tree.Module(), 0, kFirstSourceLine);
  const std::string_view procedure(query.procedureName.GetText(), query.procedureName.GetLength());
  const CScriptChunkImpl* declared =
      FindChild(*tree.Module(), [&](const CScriptChunkImpl& chunk) { return Declares(chunk, procedure); });
  if (!declared || declared->sourceBegin < 0 || declared->sourceEnd < declared->sourceBegin ||
      static_cast<size_t>(declared->sourceEnd) > text.size())
    return 0;
  const size_t lineFeed = text.rfind('\n', static_cast<size_t>(declared->sourceBegin));
  const size_t begin = lineFeed == std::string::npos ? 0 : lineFeed + 1;
  query.startLine = query.lineOffset = query.rowShift = 0;
  query.text.Assign(text.data() + begin, static_cast<size_t>(declared->sourceEnd) - begin);
  return MSG_SAMREL_MODULE_MATCHED;
}

}  // namespace

ScriptModuleQuery::ScriptModuleQuery(const CKRVString& procedure)
    : member(std::strstr(procedure.GetText(), kMemberSeparator) != nullptr), procedureName(procedure) {}

std::vector<std::string> SplitScriptModules(const char* text, size_t length) {
  std::vector<std::string> modules;
  std::vector<size_t> starts;
  for (size_t at = 0; at < length; ++at)
    if (StartsWithMarker(text + at, length - at)) starts.push_back(at);
  if (starts.empty()) {
    if (length > 0) modules.emplace_back(text, length);
    return modules;
  }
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
  if (!StartsWithMarker(module.data(), module.size())) return MatchDeclaration(query, module);
  RivovScriptHeader header;
  ParseRivovScriptHeader(module.c_str(), header);
  const std::string_view name(header.PartName.GetText(), header.PartName.GetLength());
  if (query.member) {
    if (!HasPrefix(name, kDeclarationsModule)) return 0;
    const ChunkTree tree(module);
    const int32_t lineBase = header.Number3;
    return tree.Module() ? MatchClassMember(query, *tree.Module(), lineBase - kHeaderLines - 1, lineBase) : 0;
  }
  const std::string_view procedure(query.procedureName.GetText(), query.procedureName.GetLength());
  if (!NamesModule(name, procedure)) return 0;
  query.startLine = query.lineOffset = 0;
  query.rowShift = DeclarationRowShift(module, procedure);
  query.text.Assign(module.data(), module.size());
  return MSG_SAMREL_MODULE_MATCHED;
}

bool TakeQueryResult(const ScriptModuleQuery& query, ProcedureSource& source) {
  if (query.text.IsEmpty()) return false;
  source.startLine = query.startLine;
  source.lineOffset = query.lineOffset;
  source.rowShift = query.rowShift;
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
