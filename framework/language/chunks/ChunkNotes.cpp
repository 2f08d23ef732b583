// Chunk notes: one note per chunk with form "chunk", each child's note a response to its
// parent's note. Texts are text items, numbers are number items.
#include <cstring>

#include "core/items/ItemText.h"
#include "design/itemvalues/ItemTextList.h"
#include "language/chunks/ScriptChunk.h"
#include "rivov/idtable.h"
#include "rivov/item.h"
#include "rivov/note.h"

namespace {

// Item names of chunk notes; stored notes depend on them.
constexpr char kFormItem[] = "FORM";
constexpr char kChunkForm[] = "chunk";
constexpr char kNameItem[] = "ScriptChunkName";
constexpr char kDeclItem[] = "ScriptChunkDecl";
constexpr char kBodyItem[] = "ScriptChunkBody";
constexpr char kStartLineItem[] = "ScriptChunkStartLine";
constexpr char kEndLineItem[] = "ScriptChunkEndLine";
constexpr char kSourceStartItem[] = "ScriptChunkSrcStart";
constexpr char kSourceEndItem[] = "ScriptChunkSrcEnd";
constexpr char kScopeItem[] = "ScriptChunkScope";
// Scope and type are each stored as a number and as a text. Load reads only the numbers; the texts
// are derived again from them.
constexpr char kScopeTextItem[] = "ScriptChunkScopeString";
constexpr char kTypeItem[] = "ScriptChunkType";
constexpr char kTypeTextItem[] = "ScriptChunkTypeString";
constexpr char kModuleItemItem[] = "ScriptChunkItem";
constexpr char kUsedLibsItem[] = "ScriptChunkUsedLibs";
constexpr char kDataTypeItem[] = "ScriptChunkDataType";
constexpr char kIsParameterItem[] = "ScriptChunkIsParameter";
constexpr char kSectionLineItem[] = "ScriptChunkSectionLineNumber";
constexpr char kValueItem[] = "ScriptChunkValue";
constexpr char kReturnItem[] = "ScriptChunkReturn";
constexpr char kBaseClassItem[] = "ScriptChunkBaseClass";

// The response reference: a count of 1 and the parent's universal id; summary flag.
constexpr uint16_t kRefItemFlags = ITEM_SUMMARY;
// Two bytes of count followed by the 16 bytes of the universal id.
constexpr uint32_t kRefValueLength = 18;
// Responses are opened with their own response tables.
constexpr uint32_t kChildOpenFlags = OPEN_RESPONSE_ID_TABLE;
// A parameter flag text this long or longer is taken as no flag.
constexpr size_t kFlagTextLimit = 254;

// The first failure of a sequence of writes is kept.
struct FirstFailure {
  KRVSTATUS status = 0;
  // The right-hand call has already run when its status arrives here, so a failure does not stop
  // the writes after it. Statuses 0, 5, 7 leave 5.
  void operator<<(KRVSTATUS next) {
    if (status == 0) status = next;
  }
};

KRVSTATUS WriteText(NOTEHANDLE note, const char* item, const char* text) {
  return WriteTextListItem(note, item, CKRVString(text));
}

KRVSTATUS WriteNumber(NOTEHANDLE note, const char* item, int32_t number) { return ItemSetNumber(note, item, number); }

// A failed read empties the text, so nothing read before it remains in `text`.
void ReadText(NOTEHANDLE note, const char* item, CKRVString& text) {
  if (ReadTextItem(note, item, text)) text.Release();
}

// Unlike the status calls, ItemGetNumber answers non-zero on success. On failure `number` keeps
// what the caller put there, which LoadChildren uses for its preset type of -1.
void ReadNumber(NOTEHANDLE note, const char* item, int32_t& number) {
  double value = 0;
  if (ItemGetNumber(note, item, &value)) number = static_cast<int32_t>(value);
}

// Replaces every $REF of `note` with one naming `parent`.
KRVSTATUS WriteParentReference(NOTEHANDLE note, NOTEHANDLE parent) {
  ORIGINATORID oid{};
  if (KRVSTATUS status = NoteHeaderGet(parent, NOTE_FIELD_OID, &oid)) return status;
  const auto nameLength = static_cast<uint16_t>(std::strlen(FIELD_REF));
  while (ItemInfo(note, FIELD_REF, nameLength, nullptr, nullptr, nullptr, nullptr) == 0) {
    // Without this break, an item that is found but cannot be deleted would keep the loop running
    // forever.
    if (ItemDelete(note, FIELD_REF, nameLength)) break;
  }
  // The bytes 1, 0 are the count as a little-endian word; the universal id starts at byte 2.
  uint8_t value[kRefValueLength] = {1, 0};
  // The universal id is the leading part of the originator id, so copying sizeof(UNID) bytes
  // leaves out the sequence fields.
  std::memcpy(value + 2, &oid, sizeof(UNID));
  return ItemAppend(note, kRefItemFlags, FIELD_REF, nameLength, TYPE_NOTEREF_LIST, value, kRefValueLength);
}

// The first byte of a response's parameter flag, or 0 when it has none.
char ParameterFlag(NOTEHANDLE note) {
  CKRVString flag;
  if (ReadTextItem(note, kIsParameterItem, flag)) return 0;
  return flag.GetLength() >= kFlagTextLimit ? 0 : flag.GetText()[0];
}

// Only variable chunks write a flag, "1" or "0". Chunks of other types have none, read as 0, and
// so count as ordinary children. A response with any other first character is loaded into neither
// list.
bool BelongsTo(char flag, bool parametersWanted) {
  return parametersWanted ? flag == '1' : (flag == 0 || flag == '0');
}

// Passes no `out`, so each child's note is closed by its own Save. A child that fails does not
// keep its siblings from being saved.
KRVSTATUS SaveAll(const ChunkRefList& list, DBHANDLE db, NOTEHANDLE parent) {
  FirstFailure failure;
  for (ChunkRef* ref : list) failure << ref->chunk->Save(db, parent, nullptr);
  return failure.status;
}

}  // namespace

KRVSTATUS CScriptChunkImpl::Save(DBHANDLE db, NOTEHANDLE parentNote, NOTEHANDLE* out) {
  NOTEHANDLE note = NULLHANDLE;
  // The only failure that ends Save early; `out` is then not set. Later failures are remembered
  // while the remaining steps still run.
  if (KRVSTATUS status = NoteCreate(db, &note)) return status;
  FirstFailure failure;
  failure << WriteText(note, kFormItem, kChunkForm);
  failure << WriteText(note, kNameItem, name);
  failure << WriteText(note, kDeclItem, decl);
  failure << WriteText(note, kBodyItem, body);
  failure << WriteNumber(note, kStartLineItem, firstLine);
  failure << WriteNumber(note, kEndLineItem, lastLine);
  failure << WriteNumber(note, kSourceStartItem, sourceBegin);
  failure << WriteNumber(note, kSourceEndItem, sourceEnd);
  failure << WriteNumber(note, kScopeItem, scope);
  failure << WriteText(note, kScopeTextItem, GetScopeText());
  failure << WriteNumber(note, kTypeItem, type);
  failure << WriteText(note, kTypeTextItem, GetTypeText());
  if (parentNote) failure << WriteParentReference(note, parentNote);
  // The note is saved before its children, whose Save reads this note's originator id to build
  // their references to it.
  failure << NoteSave(note, 0);
  failure << SaveAll(children, db, note);
  if (HasOwnPart()) {
    failure << SaveOwnPart(db, note);
    // The own part's items are written after the first save, so they need this second one to reach
    // the database.
    failure << NoteSave(note, 0);
  }
  // A caller that passes `out` gets the open note even when a later step failed, and has to close
  // it.
  if (out)
    *out = note;
  else
    NoteClose(note);
  return failure.status;
}

// Expects a fresh chunk, because LoadChildren appends to the list it is given. For a function the
// responses are scanned twice: here for the ordinary children, and in LoadOwnPart for the
// parameters.
KRVSTATUS CScriptChunkImpl::Load(DBHANDLE db, NOTEHANDLE note) {
  ReadText(note, kNameItem, name);
  ReadText(note, kDeclItem, decl);
  ReadText(note, kBodyItem, body);
  ReadNumber(note, kStartLineItem, firstLine);
  ReadNumber(note, kEndLineItem, lastLine);
  ReadNumber(note, kSourceStartItem, sourceBegin);
  ReadNumber(note, kSourceEndItem, sourceEnd);
  ReadNumber(note, kScopeItem, scope);
  ReadNumber(note, kTypeItem, type);
  FirstFailure failure;
  failure << LoadChildren(db, note, children, false);
  if (HasOwnPart()) failure << LoadOwnPart(db, note);
  return failure.status;
}

KRVSTATUS CScriptChunkImpl::LoadChildren(DBHANDLE db, NOTEHANDLE note, ChunkRefList& target, bool parametersWanted) {
  DHANDLE responses = NULLHANDLE;
  // No response table or an empty one means a chunk without children, which is not an error.
  if (NoteHeaderGet(note, NOTE_FIELD_RESPONSES, &responses) || !responses || IdTableCount(responses) == 0) return 0;
  FirstFailure failure;
  NOTEID id = 0;
  // A `first` of 1 starts the scan of the table; 0 continues it after the last id returned.
  for (int first = 1; IdTableScan(responses, first, &id); first = 0) {
    NOTEHANDLE response = NULLHANDLE;
    if (NoteOpenById(db, id, kChildOpenFlags, &response)) continue;  // a response that cannot be opened is skipped
    if (BelongsTo(ParameterFlag(response), parametersWanted)) {
      // A response without a type item keeps -1, for which CreateChunkForType makes no chunk, so
      // the response is passed over.
      int32_t childType = -1;
      ReadNumber(response, kTypeItem, childType);
      if (std::unique_ptr<CScriptChunkImpl> made = CreateChunkForType(selfRef, childType)) {
        CScriptChunkImpl* child = made.release();
        // From here the list owns the child through its cell. It is added before it is loaded, so
        // a child whose Load fails stays in the tree and is freed with it.
        target.push_back(child->selfRef);
        failure << child->Load(db, response);
      }
    }
    NoteClose(response);
  }
  return failure.status;
}

KRVSTATUS CClassChunk::SaveOwnPart(DBHANDLE, NOTEHANDLE note) { return WriteText(note, kBaseClassItem, baseClass); }

KRVSTATUS CClassChunk::LoadOwnPart(DBHANDLE, NOTEHANDLE note) {
  ReadText(note, kBaseClassItem, baseClass);
  return 0;
}

KRVSTATUS CConstantChunk::SaveOwnPart(DBHANDLE, NOTEHANDLE note) { return WriteText(note, kValueItem, value); }

KRVSTATUS CConstantChunk::LoadOwnPart(DBHANDLE, NOTEHANDLE note) {
  ReadText(note, kValueItem, value);
  return 0;
}

// Parameters are stored as responses to this note, like the children. Each one returns to
// `parameters` on loading only if its own `isParameter` was set when it was saved.
KRVSTATUS CFunctionChunk::SaveOwnPart(DBHANDLE db, NOTEHANDLE note) {
  FirstFailure failure;
  failure << WriteText(note, kReturnItem, returnType);
  failure << SaveAll(parameters, db, note);
  return failure.status;
}

KRVSTATUS CFunctionChunk::LoadOwnPart(DBHANDLE db, NOTEHANDLE note) {
  ReadText(note, kReturnItem, returnType);
  return LoadChildren(db, note, parameters, true);
}

KRVSTATUS CVariableChunk::SaveOwnPart(DBHANDLE, NOTEHANDLE note) {
  FirstFailure failure;
  failure << WriteText(note, kDataTypeItem, dataType);
  failure << WriteText(note, kIsParameterItem, isParameter ? "1" : "0");
  failure << WriteNumber(note, kSectionLineItem, sectionLineNumber);
  return failure.status;
}

KRVSTATUS CVariableChunk::LoadOwnPart(DBHANDLE, NOTEHANDLE note) {
  ReadText(note, kDataTypeItem, dataType);
  CKRVString flag;
  ReadText(note, kIsParameterItem, flag);
  isParameter = flag.GetText()[0] == '1' && flag.GetLength() < 255 ? 1 : 0;
  ReadNumber(note, kSectionLineItem, sectionLineNumber);
  return 0;
}

// The options, includes and LSX names are not written, so they are empty in a loaded module.
KRVSTATUS CModuleChunk::SaveOwnPart(DBHANDLE, NOTEHANDLE note) {
  FirstFailure failure;
  failure << WriteText(note, kModuleItemItem, itemName);
  if (!usedLibs.empty()) failure << WriteTextListFromList(note, kUsedLibsItem, usedLibs);
  return failure.status;
}

KRVSTATUS CModuleChunk::LoadOwnPart(DBHANDLE, NOTEHANDLE note) {
  ReadText(note, kModuleItemItem, itemName);
  ReadTextListItem(note, kUsedLibsItem, usedLibs);  // a missing item is an empty list
  return 0;
}
