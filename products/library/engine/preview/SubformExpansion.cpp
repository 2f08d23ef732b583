// Expanding a form's inserted subforms in memory: the merged font table, the records moved
// in with their ids remapped, and the two items written back in the form they had.
#include "engine/preview/SubformExpansion.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/handles/INAPHandle.h"
#include "design/itemvalues/CompositeRecordFields.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/notesets/NoteSet.h"
#include "render/routines/FontList.h"

namespace {

// Face ids: the standard faces take the ids below the first table id, and an 8-bit id
// leaves nothing after the last.
constexpr unsigned FIRST_TABLE_FACE_ID = 5;
constexpr unsigned FACE_MAP_SIZE = 256;
// The stored face entry: id, family and the name field (34 bytes).
constexpr size_t FACE_ENTRY_SIZE = 2 + FONT_LIST_NAME_SIZE;
// The font-table record's fixed part: its word header and the face count.
constexpr size_t FONT_TABLE_FIXED_SIZE = 6;
constexpr char FONTS_ITEM[] = "$Fonts";
constexpr char BODY_ITEM[] = "$Body";

// The form's face table and the form its item had.
struct FaceTable {
  std::vector<KRVFontFace> faces;
  bool asRecord = false;
};

bool SameFace(const KRVFontFace& a, const KRVFontFace& b) {
  return a.faceId == b.faceId && a.family == b.family && std::memcmp(a.name, b.name, FONT_LIST_NAME_SIZE) == 0;
}

KRVSTATUS ReadFaces(NOTEHANDLE note, FaceTable* table) {
  std::unique_ptr<CKRVItemValue> value;
  KRVSTATUS status = ReadItemValue(note, FONTS_ITEM, nullptr, &value);
  if (status == STATUS_ITEM_NOT_FOUND) return NOERROR;
  if (status) return status;
  CKRVFontList list;
  if ((status = list.Load(value.get()))) return status;
  table->faces.assign(list.GetFaces().begin(), list.GetFaces().end());
  table->asRecord = value->GetItemType() == TYPE_COMPOSITE;
  return NOERROR;
}

// Merges the subform's faces into the table and fills the subform's face map; a new face
// with no 8-bit id left after the table's last fails the merge, which would otherwise wrap
// onto an existing face.
KRVSTATUS MergeFaces(const std::vector<KRVFontFace>& subformFaces, FaceTable* table, uint8_t* faceMap) {
  for (unsigned id = 0; id < FACE_MAP_SIZE; ++id) faceMap[id] = static_cast<uint8_t>(id);
  for (const KRVFontFace& face : subformFaces) {
    const KRVFontFace* same = nullptr;
    for (const KRVFontFace& formFace : table->faces)
      if (SameFace(face, formFace)) same = &formFace;
    if (same) {
      faceMap[face.faceId] = same->faceId;
      continue;
    }
    const unsigned next = table->faces.empty() ? FIRST_TABLE_FACE_ID : table->faces.back().faceId + 1u;
    if (next >= FACE_MAP_SIZE) return STATUS_LIST_FULL;
    KRVFontFace added = face;
    added.faceId = static_cast<uint8_t>(next);
    table->faces.push_back(added);
    faceMap[face.faceId] = added.faceId;
  }
  return NOERROR;
}

// The name of the subform an inserted-subform reference names; false for any other record
// and for a subform chosen by formula.
bool SubformName(const CKRVCDRecord& record, std::string* name) {
  uint16_t type = 0, length = 0;
  uint32_t flags = 0;
  if (record.GetKind() != CD_KIND_HOTSPOT_BEGIN || !HotspotType(record, &type) || type != HOTSPOT_SUBFORM ||
      !ReadRecordLong(record, HOTSPOT_FLAGS_OFFSET, &flags) || (flags & HOTSPOT_FORMULA) ||
      !ReadRecordWord(record, HOTSPOT_DATA_LENGTH_OFFSET, &length))
    return false;
  const size_t available = record.GetLength() - size_t{HOTSPOT_FIXED_LENGTH};
  const auto* data = reinterpret_cast<const char*>(record.GetData() + HOTSPOT_FIXED_LENGTH);
  name->assign(data, strnlen(data, std::min<size_t>(length, available)));
  return true;
}

// The style id after the highest the form's paragraph definitions use.
uint16_t NextStyleId(const CompositeRecordList& records) {
  uint16_t next = 1;
  for (const auto& record : records) {
    uint16_t id = 0;
    if (record->GetKind() == CD_KIND_PARAGRAPH_DEFINITION &&
        ReadRecordWord(*record, offsetof(ODS_PARAGRAPH_DEFINITION_RECORD, StyleId), &id) && id >= next)
      next = static_cast<uint16_t>(id + 1);
  }
  return next;
}

// What one expansion carries from subform to subform.
struct Expansion {
  CKRVNoteSet* collection;
  FaceTable faces;
  uint16_t nextStyleId;
};

// The subform's body records, remapped, ready to take the reference's place.
KRVSTATUS LoadSubform(Expansion& expansion, const std::string& name, CompositeRecordList* records) {
  CKRVNoteSetNode* entry = nullptr;
  if (KRVSTATUS status = expansion.collection->FindByName(name.c_str(), DESIGN_KIND_SUBFORM, nullptr, &entry))
    return status;
  CINAPNoteHandle note(NULLHANDLE, false);
  if (KRVSTATUS status = NoteOpenById(expansion.collection->GetDatabase(), entry->entry->NoteId, 0, &note.handle))
    return status;
  note.owns = true;
  FaceTable subformFaces;
  uint8_t faceMap[FACE_MAP_SIZE];
  if (KRVSTATUS status = ReadFaces(note.handle, &subformFaces)) return status;
  if (KRVSTATUS status = MergeFaces(subformFaces.faces, &expansion.faces, faceMap)) return status;
  KRVSTATUS status = NOERROR;
  CKRVItemComposite body(note.handle, BODY_ITEM, &status);
  if (status) return status;
  std::vector<uint16_t> styleMap(STYLE_ID_TABLE_SIZE);
  for (uint32_t id = 0; id < STYLE_ID_TABLE_SIZE; ++id) styleMap[id] = static_cast<uint16_t>(id);
  CompositeRecordList& moved = body.GetRecords();
  if (!moved.empty() && moved.front()->GetKind() == CD_KIND_PARAGRAPH) moved.pop_front();
  for (auto& record : moved) {
    record->RemapStyleIds(styleMap.data(), &expansion.nextStyleId);
    record->RemapFontIds(faceMap);
  }
  records->splice(records->end(), moved);
  return NOERROR;
}

// Answers in `expanded` whether any reference was replaced.
KRVSTATUS ExpandBody(Expansion& expansion, CompositeRecordList& records, bool* expanded) {
  for (auto at = records.begin(); at != records.end();) {
    std::string name;
    if (!SubformName(**at, &name)) {
      ++at;
      continue;
    }
    CompositeRecordList inserted;
    if (KRVSTATUS status = LoadSubform(expansion, name, &inserted)) return status;
    records.splice(at, inserted);
    *expanded = true;
    at = records.erase(at);
    if (at != records.end()) at = records.erase(at);
  }
  return NOERROR;
}

KRVSTATUS WriteFaces(NOTEHANDLE note, const FaceTable& table) {
  while (ItemDelete(note, FONTS_ITEM, sizeof FONTS_ITEM - 1) == NOERROR) {
  }
  if (table.faces.empty()) return NOERROR;
  if (!table.asRecord) {
    for (const KRVFontFace& face : table.faces)
      for (const std::string& text : {std::to_string(face.faceId), std::to_string(face.family), std::string(face.name)})
        if (KRVSTATUS status = ItemTextListAppend(note, FONTS_ITEM, text.data(), static_cast<uint16_t>(text.size()), 1))
          return status;
    return NOERROR;
  }
  std::vector<uint8_t> bytes(FONT_TABLE_FIXED_SIZE + table.faces.size() * FACE_ENTRY_SIZE);
  WriteBytesWord(bytes, 0, RECSIG_FONT_TABLE);
  WriteBytesWord(bytes, 2, static_cast<uint16_t>(bytes.size()));
  WriteBytesWord(bytes, 4, static_cast<uint16_t>(table.faces.size()));
  size_t offset = FONT_TABLE_FIXED_SIZE;
  for (const KRVFontFace& face : table.faces) {
    bytes[offset] = face.faceId;
    bytes[offset + 1] = face.family;
    std::memcpy(&bytes[offset + 2], face.name, FONT_LIST_NAME_SIZE);
    offset += FACE_ENTRY_SIZE;
  }
  return ItemAppend(note, ITEM_SIGN, FONTS_ITEM, sizeof FONTS_ITEM - 1, TYPE_COMPOSITE, bytes.data(),
                    static_cast<uint32_t>(bytes.size()));
}

}  // namespace

KRVSTATUS ExpandSubforms(NOTEHANDLE form, CKRVNoteSet* collection) {
  if (!collection) return MSG_ENTRY_NOT_FOUND;
  Expansion expansion{collection, {}, 0};
  if (KRVSTATUS status = ReadFaces(form, &expansion.faces)) return status;
  KRVSTATUS status = NOERROR;
  CKRVItemComposite body(form, BODY_ITEM, &status);
  if (status) return status;
  expansion.nextStyleId = NextStyleId(body.GetRecords());
  bool expanded = false;
  if ((status = ExpandBody(expansion, body.GetRecords(), &expanded)) || !expanded) return status;
  while (ItemDelete(form, BODY_ITEM, sizeof BODY_ITEM - 1) == NOERROR) {
  }
  if ((status = body.WriteToNote(form, BODY_ITEM, ITEM_SIGN))) return status;
  return WriteFaces(form, expansion.faces);
}
