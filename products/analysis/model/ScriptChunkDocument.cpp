// The "CCHU00" document of one chunk of RivovScript: the module's lists, or a chunk's code,
// signature, members, scope and the calls its compiled procedure makes.
#include <string>
#include <vector>

#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"
#include "items/AnalysisItemNames.h"
#include "model/PartDocument.h"
#include "model/QORDNodeClasses.h"
#include "render/code/CodeRichText.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

constexpr int32_t kChunkType = 38;
constexpr int32_t kChunkIcon = 42;
constexpr const char* kChunkForm = "CCHU00";
constexpr const char* kModuleText = "Module";

// A call entry is held to the 1024 wide characters of the table's text buffer, terminator
// included; a longer entry is cut at a whole character.
constexpr uint32_t kCallEntryMaxUnits = 1023;

void WriteModuleItems(NOTEHANDLE note, const CModuleChunk& module) {
  WriteTextListFromList(note, "fchuScriptLibriaries", module.usedLibs);
  WriteTextListFromList(note, "fchuIncludes", module.includes);
  WriteTextListFromList(note, "fchuLSX", module.lsxNames);
  WriteTextListFromList(note, "fchuOptions", module.options);
}

// Writes parameters and return type only for a chunk that is both a CFunctionChunk and of a
// procedure type; for others the two items are not written. Parameters are listed by their
// declaration texts.
void WriteSignature(NOTEHANDLE note, const CScriptChunkImpl& chunk) {
  const auto* procedure = dynamic_cast<const CFunctionChunk*>(&chunk);
  if (!procedure || !IsProcedureChunkType(chunk.GetType())) return;
  std::vector<CKRVString> params;
  for (const ChunkRef* ref : procedure->parameters) params.push_back(ref->chunk->GetDecl());
  WriteTextListFromList(note, "fchuParams", params);
  WriteTextItem(note, "fchuReturn", procedure->returnType);
}

void WriteCodeItems(NOTEHANDLE note, const CScriptChunkImpl& chunk) {
  WriteTextItem(note, "fccdType", CKRVString("Script"));
  CreateCodeCompoundText(note, "fccdScript", chunk.body, CODE_RIVOVSCRIPT);
  WriteSignature(note, chunk);
  WriteTextListFromList(note, "fchuMembers", chunk.ListMembers());
  ItemSetNumber(note, "fchuLineCount", chunk.lastLine - chunk.firstLine + 1);
  WriteTextItem(note, "fchuScope", CKRVString(chunk.GetScopeText()));
}

// The nearest element at or above the node with a document and procedures.
const CQORDObject* ProcedureOwner(const CQORDNode* node) {
  for (; node; node = node->GetParent()) {
    const auto* object = dynamic_cast<const CQORDObject*>(node);
    // An element with an empty procedure table is passed over, so the search goes on to a higher
    // one that has procedures.
    if (object && !node->IsPureNode() && node->GetNoteId() != 0 && !object->GetProcedures().empty()) return object;
  }
  return nullptr;
}

// The procedure table's key: a class member's "Class::Member", else the chunk's name.
std::string ProcedureKey(const CScriptChunkImpl& chunk) {
  // A chunk without a parent reference takes the bare-name path below.
  const CScriptChunkImpl* parent = chunk.parentRef ? chunk.parentRef->chunk : nullptr;
  // A procedure `Save` in class `Order` gives "Order::Save", while one outside a class gives
  // "Save". The key must match the table's spelling exactly in form, or WriteCalls finds no entry
  // and writes no calls.
  if (IsProcedureChunkType(chunk.GetType()) && parent && parent->GetType() == CHUNK_CLASS)
    return std::string(parent->name.GetText()) + "::" + chunk.name.GetText();
  return chunk.name.GetText();
}

std::string CalledName(const ScriptReference& call) {
  if (call.className.IsEmpty()) return call.procedureName.GetText();
  return std::string(call.className.GetText()) + "::" + call.procedureName.GetText();
}

// One entry, cut to the buffer's bound without splitting a character.
CKRVString CallEntry(const ScriptReference& call, const CKRVString& owner) {
  // A call without a module name is shown as defined in the owning element, whose title is passed
  // in.
  const CKRVString& definedIn = call.moduleName.IsEmpty() ? owner : call.moduleName;
  const std::string entry = "'" + CalledName(call) + "' - Line: " + std::to_string(call.line) +
                            " - Defined in: " + definedIn.GetText();
  // The bound counts UTF-16 units, not bytes, so the text is widened before it is measured. If a
  // surrogate pair takes units 1023 and 1024, the cut keeps 1022 units.
  std::u16string wide = TextToWideString(entry.data(), static_cast<int32_t>(entry.size()));
  if (wide.size() > kCallEntryMaxUnits)
    wide.resize(Utf16PieceUnits(wide.data(), static_cast<uint32_t>(wide.size()), kCallEntryMaxUnits));
  return FromWideString(wide);
}

// Without an owner, a table entry or any calls, "fchuCalls" is not written at all, rather than
// written as an empty list.
void WriteCalls(NOTEHANDLE note, const CQORDNode& node, const CScriptChunkImpl& chunk) {
  // The search climbs through parents, so the node must already hang in the tree; AddChunkNode
  // attaches it before the chunk writer runs.
  const CQORDObject* owner = ProcedureOwner(&node);
  if (!owner) return;
  const auto found = owner->GetProcedures().find(CKRVString(ProcedureKey(chunk).c_str()));
  if (found == owner->GetProcedures().end() || found->second.empty()) return;
  std::vector<CKRVString> entries;
  for (const ScriptReference& call : found->second) entries.push_back(CallEntry(call, owner->GetTitle()));
  WriteTextListFromList(note, "fchuCalls", entries);
}

}  // namespace

// Fills a new note, saves it and closes it. When the note cannot be created, its status is
// returned before there is anything to close.
KRVSTATUS CQORDScriptChunk::Analyze(CScriptChunkImpl* chunk, int32_t sequence) {
  NOTEHANDLE note = NULLHANDLE;
  KRVSTATUS status = NoteCreate(GetContext()->analysisDb, &note);
  if (status != 0) return status;
  WriteTextItem(note, QORD_ITEM_FORM, CKRVString(kChunkForm));
  ItemSetNumber(note, QORD_ITEM_TYPE, kChunkType);
  ItemSetNumber(note, QORD_ITEM_SORT, sequence);
  ItemSetNumber(note, QORD_ITEM_ICON, kChunkIcon);
  // Both the C++ class and the chunk type must say module; a chunk failing either test is written
  // as code.
  if (const auto* module = dynamic_cast<const CModuleChunk*>(chunk); module && chunk->GetType() == CHUNK_MODULE) {
    WriteModuleItems(note, *module);
    // Both branches set the node's name before the title, name and key items below read it back
    // through GetName.
    SetName(kModuleText);
  } else {
    WriteCodeItems(note, *chunk);
    WriteCalls(note, *this, *chunk);
    SetName(chunk->name.GetText());
  }
  WriteTextItem(note, "fchuTitle", GetName());
  WriteTextItem(note, "fchuType", CKRVString(chunk->GetTypeText()));
  WriteTextItem(note, QORD_ITEM_NAME, GetName());
  WriteTextItem(note, QORD_ITEM_KEY, GetName());
  WriteHeaderFields(note, false);
  WriteParentRef(note, 0);
  // The save's status is kept across the close, so the note is released on failure too and the
  // caller still learns of it.
  status = SaveNodeDocument(this, note, 0, nullptr);
  NoteClose(note);
  return status;
}
