// Loading the segment stream into the sections, the container fix-up after it, and the
// module's procedure names and lists.
#include "objectcode/module/ScriptModule.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/string/LmbcsText.h"
#include "objectcode/stream/CheckedBytes.h"

namespace {

// Segment types that are not a multi-segment section: the header, the sections kept as
// read, and those passed over. Any other type without a section fails the load.
enum class SegmentRole : uint8_t { kHeader, kKeep, kSkip };
// Splits a compiled module into typed segments and gives each to the section that keeps it, then
// serves names, procedure lists and disassembly from those sections. Load clears the object, steps
// over an optional prefix, and has ReadSegments pass each segment to TakeSegment, which looks in
// the route table first and in MultiSectionOf second. FixUpContainers runs last, because it needs
// the complete header and symbol table. Later calls such as GetProcedureName and CollectProcedures
// read the symbol table with its container words filled in.
struct SegmentRoute {
  uint16_t type;
  SegmentRole role;
};
constexpr SegmentRoute kSegmentRoutes[] = {
    {1, SegmentRole::kHeader}, {2, SegmentRole::kKeep},  {10, SegmentRole::kKeep},
    {11, SegmentRole::kKeep},  {8, SegmentRole::kSkip},  {13, SegmentRole::kSkip},
};

// The marker of a module that must not be read.
constexpr char kInvalidMarker[] = "BOSL";
// The header word heading the chain whose containers the fix-up visits.
constexpr uint32_t kFixUpRoot = 244;

// Module-level procedures run by events; compared without regard to case, as compiled
// modules store names upper-cased.
const char* const kEventNames[] = {
    "bindevents",       "click",            "initialize",     "terminate",         "Onintervalchange",
    "Entering",         "Exiting",          "onBlur",         "onChange",          "onFocus",
    "ObjectExecute",    "RegionDoubleClick", "QueryOpenDocument", "QueryAddToFolder", "QueryPaste",
    "PostPaste",        "QueryDragDrop",    "PostDragDrop",   "QueryEntryResize",  "InViewEdit",
    "onHelp",           "onLoad",           "onUnload",       "onSubmit",          "QueryOpen",
    "PostOpen",         "QueryModeChange",  "PostModeChange", "QueryRecalc",       "PostRecalc",
    "QueryClose",       "QuerySend",        "PostSend",       "PostSave",          "QuerySave",
};

bool IsProcedureOrContainer(uint16_t kind) {
  return (kind >= SYMBOL_FUNCTION && kind <= SYMBOL_CLASS) || kind == SYMBOL_CONTAINER_EXTRA;
}

// Walks the chain from `first` (each entry once, every link inside the table), calling
// `visit(identifier, kind)`; false when a link fails or the chain loops, or `visit` does.
template <typename Visit>
bool WalkFixUpChain(const CSymbolTableView& view, uint32_t first, Visit visit) {
  // Entry 0 ends a chain, so an empty chain succeeds. The set belongs to this one walk: for links
  // 5, 9, 5 the third step fails to insert 5 and the walk returns false instead of running
  // forever.
  std::set<uint32_t> seen;
  for (uint32_t identifier = first; identifier != 0;) {
    uint16_t kind = 0, next = 0;
    // The next link is read before the visit, so an entry whose link cannot be read is not
    // visited, and a visit may write to the entry without disturbing the walk.
    if (!seen.insert(identifier).second || !view.GetKind(identifier, &kind) || !view.GetNextIndex(identifier, &next) ||
        !visit(identifier, kind))
      return false;
    identifier = next;
  }
  return true;
}

}  // namespace

CLSScriptModule::CLSScriptModule() : m_nativeCharSet(NativeCharSetInfo()) {}

// Load starts here, so the origin, note handle and unreadable mark of an earlier module are wiped
// too; only the native character set stays.
void CLSScriptModule::Clear() {
  for (CSection* section : std::initializer_list<CSection*>{&m_header, &m_extendedSymbolTable, &m_symbolTable,
                                                            &m_stringTable, &m_byteCode, &m_labelOffsets,
                                                            &m_productMacros, &m_lineNumbers, &m_jumpTable})
    section->Clear();
  m_unknown.clear();
  m_prefix.reset();
  m_name = CKRVString();
  m_title = CKRVString();
  m_noteId = m_valueLength = m_designKind = m_noteHandle = 0;
  m_unreadable = false;
}

// Call this after Load, not before: Load clears the name, title, note id and design kind set here.
void CLSScriptModule::SetOrigin(CKRVString name, CKRVString title, uint32_t noteId, uint32_t designKind) {
  m_name = std::move(name);
  m_title = std::move(title);
  m_noteId = noteId;
  m_designKind = designKind;
}

CObjectCodeStatus CLSScriptModule::Load(const uint8_t* value, uint32_t length) {
  Clear();
  CKRVCheckedBytes bytes(value, length);
  uint16_t first = 0;
  if (length < OBJECT_MIN_LENGTH || !bytes.Word(0, &first)) return {ObjectCodeFault::kValueTooShort, 0, length};
  m_valueLength = length;
  uint32_t start = 0;
  // A prefixed value must hold the prefix and a full minimum-length object behind it. The prefix
  // is copied because the caller owns the bytes, and all later offsets count from the start of the
  // value, prefix included.
  if (first == OBJECT_PREFIX_MARKER) {
    if (length < OBJECT_PREFIX_SIZE + OBJECT_MIN_LENGTH) return {ObjectCodeFault::kValueTooShort, 0, length};
    m_prefix = std::make_unique<std::vector<uint8_t>>(value, value + OBJECT_PREFIX_SIZE);
    start = OBJECT_PREFIX_SIZE;
  }
  const uint8_t* marker = nullptr;
  // The marker would sit in the first four body bytes of the first segment. The test comes before
  // any segment is read, so a marked module gets its own status and fills no section.
  bytes.Span(start + SEGMENT_HEADER_SIZE, 4, &marker);
  if (marker && std::memcmp(marker, kInvalidMarker, 4) == 0)
    return {ObjectCodeFault::kMarkedInvalid, start + SEGMENT_HEADER_SIZE, 4};
  const CObjectCodeStatus status = ReadSegments(value, length, start);
  if (!status.IsOk()) return status;
  if (!FixUpContainers())
    return {ObjectCodeFault::kSymbolChainBroken, 0, static_cast<uint32_t>(m_symbolTable.GetData().size())};
  return {};
}

CObjectCodeStatus CLSScriptModule::ReadSegments(const uint8_t* value, uint32_t length, uint32_t position) {
  CKRVCheckedBytes bytes(value, length);
  bool headerSeen = false;
  // At least three bytes must be left to begin another segment, so a tail of one or two bytes is
  // ignored: with length 101 and position 99 the loop ends and the load succeeds. A tail of three
  // bytes enters the loop and fails on the length word.
  while (position + 2 < length) {
    ObjectSegment segment;
    segment.offset = position;
    if (!bytes.Word(position, &segment.type) || !bytes.Word(position + 2, &segment.length) ||
        !bytes.Span(position + SEGMENT_HEADER_SIZE, segment.length, &segment.body))
      return bytes.GetStatus();
    // The first segment has to be a header of full size, because FixUpContainers later reads a
    // word deep inside it. TakeSegment sets headerSeen, so this test concerns the first segment
    // alone.
    if (!headerSeen && (segment.type != m_header.GetType() || segment.length < OBJECT_HEADER_SIZE))
      return {ObjectCodeFault::kHeaderMissing, position, SEGMENT_HEADER_SIZE + segment.length};
    const CObjectCodeStatus status = TakeSegment(segment, &headerSeen);
    if (!status.IsOk()) return status;
    // The stored length counts the body only, so the segment header is added to reach the next
    // segment.
    position += SEGMENT_HEADER_SIZE + segment.length;
  }
  return {};
}

CObjectCodeStatus CLSScriptModule::TakeSegment(const ObjectSegment& segment, bool* headerSeen) {
  const auto route = std::find_if(std::begin(kSegmentRoutes), std::end(kSegmentRoutes),
                                  [&](const SegmentRoute& r) { return r.type == segment.type; });
  if (route == std::end(kSegmentRoutes)) {
    CMultiSection* section = MultiSectionOf(segment.type);
    if (!section) return {ObjectCodeFault::kUnknownSegmentType, segment.offset, SEGMENT_HEADER_SIZE};
    return section->Read(segment);
  }
  switch (route->role) {
    case SegmentRole::kHeader:
      // A repeated header ends the load before it can replace the one already read.
      if (*headerSeen) return {ObjectCodeFault::kSecondHeader, segment.offset, SEGMENT_HEADER_SIZE + segment.length};
      *headerSeen = true;
      return m_header.Read(segment);
    case SegmentRole::kKeep:
      m_unknown.push_back(std::make_unique<CUnknownSection>(static_cast<uint8_t>(segment.type)));
      return m_unknown.back()->Read(segment);
    case SegmentRole::kSkip:
      break;
  }
  return {};
}

// The extended string table is held inside the string table but has a segment type of its own, so
// it is listed beside the others. Null means that no section takes the type, which TakeSegment
// reports as an unknown segment.
CMultiSection* CLSScriptModule::MultiSectionOf(uint16_t type) {
  CMultiSection* const sections[] = {&m_stringTable, &m_byteCode, &m_symbolTable, &m_productMacros,
                                     &m_stringTable.GetExtendedStringTable(), &m_extendedSymbolTable,
                                     &m_labelOffsets, &m_jumpTable, &m_lineNumbers};
  for (CMultiSection* section : sections)
    if (section->GetType() == type) return section;
  return nullptr;
}

// Writes into each member the identifier of the entry whose member chain holds it. The outer walk
// finds the owners, the inner one their members: if entry 12 has first member 40, the container
// word of 40 becomes 12. ProcedureCollector::Visit and ResolveReference read that word to tell
// members from module-level procedures.
bool CLSScriptModule::FixUpContainers() {
  CSymbolTableView view = GetSymbolView();
  return WalkFixUpChain(view, m_header.GetWord(kFixUpRoot), [&](uint32_t container, uint16_t kind) {
    uint16_t first = 0;
    // Other kinds are passed over with true, since false would end the whole walk and fail the
    // load.
    if (!IsProcedureOrContainer(kind)) return true;
    if (!view.Word(container, SYMBOL_FIELD_FIRST_MEMBER, &first)) return false;
    return WalkFixUpChain(view, first, [&](uint32_t member, uint16_t memberKind) {
      return memberKind < SYMBOL_FUNCTION || memberKind > SYMBOL_PROPERTY ||
             view.SetWord(member, SYMBOL_FIELD_CONTAINER, static_cast<uint16_t>(container));
    });
  });
}

CKRVString CLSScriptModule::GetProcedureName(uint32_t procedure, uint32_t container, uint16_t flags) {
  // The prefix goes before the container, not before the member name: a property setter BALANCE in
  // ACCOUNT gives SET_ACCOUNT::BALANCE. The property-set flag counts only when the property flag
  // is present.
  const char* prefix = !(flags & SYMBOL_FLAG_PROPERTY)      ? ""
                       : (flags & SYMBOL_FLAG_PROPERTY_SET) ? "SET_"
                                                            : "GET_";
  const CSymbolTableView view = GetSymbolView();
  uint16_t name = STRING_NO_NAME;
  view.GetNameIndex(procedure, &name);
  CKRVString result(prefix);
  if (container != 0) {
    uint16_t containerName = STRING_NO_NAME;
    view.GetNameIndex(container, &containerName);
    result.Append(m_stringTable.GetNameAt(containerName));
    result.Append(CKRVString("::"));
  }
  result.Append(m_stringTable.GetNameAt(name));
  return result;
}

bool CLSScriptModule::IsEventName(const CKRVString& name) {
  const uint32_t length = static_cast<uint32_t>(name.GetLength());
  return std::any_of(std::begin(kEventNames), std::end(kEventNames), [&](const char* event) {
    return SameText(name, length, event, static_cast<uint32_t>(std::strlen(event)), COMPARE_TEXT_NOCASE);
  });
}

CObjectCodeStatus CLSScriptModule::CollectProcedures(ProcedureList& list) {
  ProcedureCollector collector(*this, CKRVString(), list, COLLECT_REFERENCE_SCAN);
  const CSymbolTableView view = GetSymbolView();
  SymbolWalker walker(view);
  walker.WalkAll(m_header, [&collector](const SymbolVisit& entry) { return collector.Visit(entry); });
  // A broken chain does not empty the list, so procedures collected before the break stay in it.
  // The unreadable mark lasts until Clear.
  if (!walker.IsBroken()) return {};
  m_unreadable = true;
  return {ObjectCodeFault::kSymbolChainBroken, 0, static_cast<uint32_t>(m_symbolTable.GetData().size())};
}

bool CLSScriptModule::DisassembleProcedure(uint32_t procedure, OpcodeList& list) {
  try {
    m_byteCode.Disassemble(procedure, *this, list);
    return true;
  } catch (...) {  // a failure to decode, a jump aimed nowhere, an index past the list
    // Disassembly may have filled part of the list before it threw; clearing it keeps callers from
    // using half a procedure.
    list.Clear();
    return false;
  }
}
