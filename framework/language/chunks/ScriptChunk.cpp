// The chunk classes: construction, ownership of the subtree and the texts of types and scopes.
#include "language/chunks/ScriptChunk.h"

#include <iterator>

#include "language/rivovscript/ParseNode.h"

namespace {

// Type texts by chunk type; 7 and 8 are both declarations.
constexpr const char* kTypeTexts[] = {"Class", "Type", "Sub",     "Function", "Property Get", "Property Set", "Const",
                                      "Declare", "Declare", "Module", "Note", "Variable", "Header", "Unknown"};
// Indexed by the scope number, so the order must follow ScriptChunkScope.
constexpr const char* kScopeTexts[] = {"Public", "Private", "Static"};

template <size_t N>
const char* TextAt(const char* const (&texts)[N], int32_t index) {
  // Load takes scope and type from a note without checking their range; a number outside the table
  // gives an empty text here.
  return index >= 0 && static_cast<size_t>(index) < N ? texts[index] : "";
}

void DestroyAll(ChunkRefList& list) {
  for (ChunkRef* ref : list) DestroyChunkRef(ref);
  // The cells are gone by now, so the list must not keep their pointers.
  list.clear();
}

}  // namespace

void DestroyChunkRef(ChunkRef* ref) {
  if (!ref) return;
  // The chunk's destructor deletes this same cell through selfRef, so `ref` must not be used or
  // deleted again afterwards.
  if (ref->chunk) delete ref->chunk;  // the chunk frees its cell
  else delete ref;
}

// Only remembers the parent. The new chunk is not added to the parent's list; whoever makes it has
// to push its selfRef.
CScriptChunkImpl::CScriptChunkImpl(ChunkRef* parent, int32_t chunkType)
    : type(chunkType), parentRef(parent), selfRef(new ChunkRef{this}) {}

CScriptChunkImpl::CScriptChunkImpl(ChunkRef* parent, const ParseNode* node, int32_t chunkType)
    : CScriptChunkImpl(parent, chunkType) {
  const ParseNode* first = node->firstChild ? node->firstChild : node;
  // Both lines start out the same, and sourceEnd stays 0 until it is set from outside. `node` must
  // not be null.
  firstLine = lastLine = first->tokenLine;
  sourceBegin = first->tokenOffset;
}

CScriptChunkImpl::~CScriptChunkImpl() {
  DestroyAll(children);
  delete selfRef;
}

// Parameters are held apart from `children`, so the base destructor, which runs after this one,
// would not free them.
CFunctionChunk::~CFunctionChunk() { DestroyAll(parameters); }

std::vector<CKRVString> CScriptChunkImpl::ListMembers() const {
  std::vector<CKRVString> lines;
  for (const ChunkRef* ref : children) {
    const CScriptChunkImpl* child = ref->chunk;
    // A child named "total" with empty bounds and data type "Integer" gives "total  As Integer",
    // with two blanks, as the one after the name is always there.
    CKRVString line = CKRVString::Concat(child->name, " ");
    line.Append(child->GetBounds());
    line = CKRVString::Concat(line, " As ");
    line.Append(child->GetDataType());
    lines.push_back(std::move(line));
  }
  return lines;
}

const char* CScriptChunkImpl::GetScopeText() const { return TextAt(kScopeTexts, scope); }

const char* CScriptChunkImpl::GetTypeText() const { return TextAt(kTypeTexts, GetType()); }

bool IsProcedureChunkType(int32_t chunkType) {
  switch (chunkType) {
    case CHUNK_SUB:
    case CHUNK_FUNCTION:
    case CHUNK_PROPERTY_GET:
    case CHUNK_PROPERTY_SET:
    case CHUNK_DECLARE_SUB:
    case CHUNK_DECLARE_FUNCTION:
      return true;
    default:
      return false;
  }
}

// The caller owns the result and links it into a list itself. Procedure types are handled first,
// so the switch needs only the remaining ones.
std::unique_ptr<CScriptChunkImpl> CreateChunkForType(ChunkRef* parent, int32_t chunkType) {
  if (IsProcedureChunkType(chunkType)) return std::make_unique<CFunctionChunk>(parent, chunkType);
  switch (chunkType) {
    case CHUNK_CLASS:
    case CHUNK_TYPE:
      return std::make_unique<CClassChunk>(parent, chunkType);
    case CHUNK_CONST:
      return std::make_unique<CConstantChunk>(parent, chunkType);
    case CHUNK_MODULE:
      return std::make_unique<CModuleChunk>(parent);
    case CHUNK_NOTE:
      return std::make_unique<CNoteChunk>(parent);
    case CHUNK_VARIABLE:
      return std::make_unique<CVariableChunk>(parent);
    default:
      return nullptr;
  }
}
