// Script modules: splitting a script into modules and a declarations module into its
// classes and types, their comparison as text, and their merge and delete, which rewrite
// the script item piece by piece.
#include "compare/nodes/DIFFLSTextNodeData.h"

#include <cstring>
#include <string>
#include <vector>

#include "compare/diff/NormalizeWhitespace.h"
#include "compare/diff/SplitLines.h"
#include "compare/nodes/DIFFValueItemNodeData.h"
#include "compare/nodes/ItemMessages.h"
#include "compare/nodes/TextPropertyLines.h"
#include "compare/options/CompareOptions.h"
#include "compare/options/ExpertMode.h"
#include "core/design/DesignElementKind.h"
#include "core/items/ItemInstances.h"
#include "core/items/ScriptHeader.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemLSText.h"
#include "language/chunks/ScriptChunkBuilder.h"
#include "rivov/item.h"

namespace {

bool SameNameNoCase(const CKRVString& a, const CKRVString& b) {
  return CompareText(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                     static_cast<uint32_t>(b.GetLength()), COMPARE_TEXT_NOCASE) == 0;
}

CKRVString PieceName(const std::string& piece) {
  RivovScriptHeader header;
  ParseRivovScriptHeader(piece.c_str(), header);
  return header.PartName;
}

// The pieces of a script item as its source stands in the note (none when it has none).
std::vector<std::string> ReadPieces(NOTEHANDLE note, const CKRVString& itemName, KRVSTATUS* status) {
  CKRVItemLSText script(note, itemName.GetText(), status);
  return script.GetChunks();
}

// The piece of the module named `name`, or the end.
std::vector<std::string>::iterator FindPiece(std::vector<std::string>& pieces, const CKRVString& name) {
  for (auto piece = pieces.begin(); piece != pieces.end(); ++piece)
    if (SameNameNoCase(PieceName(*piece), name)) return piece;
  return pieces.end();
}

// The module chunk of a script; null when it does not parse. The caller destroys it.
ChunkRef* ParseModule(const char* script) {
  ChunkRefList chunks;
  if (BuildScriptChunks(script, chunks) || chunks.empty()) return nullptr;
  for (size_t k = 1; k < chunks.size(); ++k) DestroyChunkRef(chunks[k]);
  return chunks.front();
}

bool IsDeclarationChunk(const ChunkRef* child) {
  return child->chunk->GetType() == CHUNK_CLASS || child->chunk->GetType() == CHUNK_TYPE;
}

// The name of the design element whose script `node` is part of (its title without
// aliases, from the nearest node that holds the note); empty when there is none.
CKRVString ElementName(const CDIFFNodeData* node) {
  CKRVString title("");
  for (; node; node = node->m_parent) {
    if (!node->GetNoteHandle()) continue;
    if (GetDesignElementTitle(node->GetNoteHandle(), DESIGN_TITLE_NO_ALIASES | DESIGN_TITLE_NO_CONFLICT, &title) != 0)
      title.SetCString("");
    break;
  }
  return title;
}

// One node data per piece of the script, with `parent` as parent, sorted by name. A piece
// without a header (a script written without them is one such piece) is shown under the
// name of the design element, its piece still found by its empty header name.
void AddModuleChildren(const CKRVItemLSText& script, NOTEHANDLE note, const char* itemName, CDIFFNodeData* parent,
                       NodeDataList& children) {
  for (const std::string& piece : script.GetChunks()) {
    const CKRVString name = PieceName(piece);
    const CKRVString shown = name.IsEmpty() ? ElementName(parent) : name;
    auto module = std::make_unique<CDIFFLSTextNodeData>(CHUNK_UNKNOWN, shown.GetText(), piece.c_str(), note,
                                                        itemName, name.GetText());
    module->m_parent = parent;
    children.push_back(std::move(module));
  }
  CDIFFNodeData::SortNodeDataList(children);
}

// The text with every line normalised in `mode`, lines joined by line feeds.
std::string NormalizedLines(const CKRVString& text, int mode) {
  std::string buffer(text.GetText(), text.GetLength());
  std::vector<char*> lines;
  SplitLines(buffer.data(), lines);
  std::string out;
  for (const char* line : lines) {
    AppendNormalizedText(line, std::strlen(line), mode, out);
    out.push_back('\n');
  }
  return out;
}

// Places a class or type `declaration` in the declarations piece `module`: in place of the
// text from its first line to its end line, else at the end. False when its first line is
// there but its end line is not after it.
bool PlaceDeclaration(std::string& module, const std::string& declaration) {
  const std::string first = declaration.substr(0, declaration.find('\n'));
  const size_t endLine = declaration.rfind("End");
  const std::string tail = endLine == std::string::npos ? std::string() : declaration.substr(endLine);
  const size_t start = module.find(first);
  if (start == std::string::npos) {
    module += "\n" + declaration + "\n";
    return true;
  }
  const size_t end = module.find(tail, start);
  if (end == std::string::npos) return false;
  module = "\n" + module.substr(0, start) + declaration + module.substr(end + tail.size()) + "\n";
  return true;
}

}  // namespace

CDIFFLSTextNodeData::CDIFFLSTextNodeData(int32_t chunkType, const char* name, const char* scriptText, NOTEHANDLE note,
                                         const char* itemName, const char* pieceName)
    : CDIFFItemNodeData(note, name),
      m_scriptText(scriptText),
      m_chunkType(chunkType),
      m_itemName(itemName),
      m_pieceName(pieceName ? pieceName : name) {
  uint16_t type = TYPE_COMPOSITE;
  if (note) ItemInfo(note, itemName, ItemNameLength(itemName), nullptr, &type, nullptr, nullptr);
  m_dataType = type;
  if (IsExpertMode() || !SameNameNoCase(GetName(), CKRVString(SCRIPT_DECLARATIONS_MODULE))) return;
  if (ChunkRef* module = ParseModule(m_scriptText.GetText())) {
    for (const ChunkRef* child : module->chunk->children) m_hasChildren = m_hasChildren || IsDeclarationChunk(child);
    DestroyChunkRef(module);
  }
}

bool CDIFFLSTextNodeData::IsDeclaration() const { return m_chunkType == CHUNK_CLASS || m_chunkType == CHUNK_TYPE; }

void CDIFFLSTextNodeData::BuildChildren(NodeDataList& children, int32_t) {
  ChunkRef* module = ParseModule(m_scriptText.GetText());
  if (!module) return;
  NodeDataList declarations;
  for (const ChunkRef* child : module->chunk->children) {
    if (!IsDeclarationChunk(child)) continue;
    const CScriptChunkImpl& chunk = *child->chunk;
    auto declaration = std::make_unique<CDIFFLSTextNodeData>(chunk.GetType(), chunk.name.GetText(),
                                                             chunk.body.GetText(), m_note, m_itemName.GetText());
    declaration->m_parent = this;
    declarations.push_back(std::move(declaration));
  }
  DestroyChunkRef(module);
  SortNodeDataList(declarations);
  for (auto& declaration : declarations) children.push_back(std::move(declaration));
}

void CDIFFLSTextNodeData::CompareContents(CDIFFNodeData* other, int32_t* exact, int32_t* significant, uint32_t) {
  const auto* module = dynamic_cast<const CDIFFLSTextNodeData*>(other);
  *exact = *significant = COMPARE_STATE_DIFFERENT;
  if (!module) return;
  const CKRVString& theirs = module->m_scriptText;
  if (m_scriptText.GetLength() == theirs.GetLength() &&
      std::memcmp(m_scriptText.GetText(), theirs.GetText(), theirs.GetLength()) == 0) {
    *exact = *significant = COMPARE_STATE_SAME;
    return;
  }
  const int mode = GetCompareOptions().GetWhitespaceMode();
  if (NormalizedLines(m_scriptText, mode) == NormalizedLines(theirs, mode)) *significant = COMPARE_STATE_SAME;
}

void CDIFFLSTextNodeData::GetPropertyLines(std::vector<const char*>& lines) {
  AddTextProperty(m_lines, MSG_ITEM_VALUE, std::string_view(m_scriptText.GetText(), m_scriptText.GetLength()));
  lines = m_lines.HandOut();
}

KRVSTATUS CDIFFLSTextNodeData::WriteScript(CDIFFNodeData* holder, NOTEHANDLE note,
                                           const std::vector<std::string>& pieces) {
  std::string source;
  for (const std::string& piece : pieces) source += piece;
  KRVSTATUS status = 0;
  CKRVItemLSText script(source.data(), static_cast<uint32_t>(source.size()), &status);
  if (status) return status;
  if ((status = DeleteItemAll(note, m_itemName.GetText()))) return status;
  if ((status = script.WriteToNote(note, m_itemName.GetText(), 0))) return status;
  return SaveChangedNote(holder, note);
}

KRVSTATUS CDIFFLSTextNodeData::MergeToOther(CDIFFNodeData* target, uint8_t) {
  const NOTEHANDLE note = target->GetNoteHandle();
  if (!note || m_itemName.IsEmpty()) return MSG_NOTHING_MERGED;
  KRVSTATUS status = 0;
  std::vector<std::string> pieces = ReadPieces(note, m_itemName, &status);
  if (status) return status;
  const std::string text(m_scriptText.GetText(), m_scriptText.GetLength());
  if (const auto piece = FindPiece(pieces, m_pieceName); piece != pieces.end()) {
    *piece = text;
  } else if (!IsDeclaration()) {
    pieces.push_back(text);
  } else {
    const auto declarations = FindPiece(pieces, CKRVString(SCRIPT_DECLARATIONS_MODULE));
    if (declarations == pieces.end() || !PlaceDeclaration(*declarations, text)) return MSG_NOTHING_MERGED;
  }
  return WriteScript(target, note, pieces);
}

KRVSTATUS CDIFFLSTextNodeData::DeleteOnThisSide(int32_t) {
  if (!m_note || m_itemName.IsEmpty() || IsDeclaration()) return MSG_NOTHING_MERGED;
  KRVSTATUS status = 0;
  std::vector<std::string> pieces = ReadPieces(m_note, m_itemName, &status);
  if (status) return status;
  const auto piece = FindPiece(pieces, m_pieceName);
  if (piece == pieces.end()) return MSG_NOTHING_MERGED;
  pieces.erase(piece);
  return WriteScript(this, m_note, pieces);
}

void BuildScriptModuleChildren(CDIFFTextItemNodeData& item, NodeDataList& children) {
  KRVSTATUS status = 0;
  const CKRVItemLSText script(item.GetNoteHandle(), item.GetUpperName().GetText(), &status);
  AddModuleChildren(script, item.GetNoteHandle(), item.GetUpperName().GetText(), &item, children);
}

void CDIFFNodeData::BuildRivovScriptChildren(const char* script, uint32_t length, NodeDataList& children) {
  KRVSTATUS status = 0;
  const CKRVItemLSText source(script, length, &status);
  AddModuleChildren(source, NULLHANDLE, "", this, children);
}
