// The note a context checks: opening it, its link tables and parent, and the links of one
// finding appended one target each.
#include "records/NoteCheckContext.h"

#include <cstring>

#include "core/items/ItemText.h"
#include "core/items/LittleEndianWords.h"
#include "extract/NearbyText.h"
#include "extract/NoteItemCollector.h"
#include "rivov/db.h"
#include "rivov/names.h"
#include "rivov/note.h"

namespace {

// Items of the link tables and of the parent reference.
constexpr char kLinksItem[] = "$Links";
constexpr char kFormLinksItem[] = "$FormLinks";
constexpr char kStoredFormSuffix[] = "_StoredForm";
constexpr char kFormItem[] = "Form";
// A note-link list and a universal-id list: a 16-bit count, then the entries.
constexpr size_t kCountSize = 2;
constexpr size_t kUnidSize = 16;
// Path buffers of the platform's path calls.
constexpr size_t kPathSize = 1024;

// The entries of a note-link list that lie within its value; entry i under index i.
void ReadNoteLinkList(const std::vector<uint8_t>& value, NoteLinkTable* table) {
  if (value.size() < kCountSize) return;
  const uint16_t count = ReadLittleWord(value.data());
  for (uint16_t index = 0; index < count; ++index) {
    const size_t at = kCountSize + size_t{index} * NOTE_LINK_SIZE;
    if (at + NOTE_LINK_SIZE > value.size()) break;
    NoteLinkValue& link = (*table)[index];
    std::memcpy(link.data(), value.data() + at, NOTE_LINK_SIZE);
  }
}

}  // namespace

KRVSTATUS NoteCheckContext::OpenNote() {
  if (KRVSTATUS status = NoteOpenById(database, noteId, 0, &note)) return status;
  ORIGINATORID oid{};
  NoteHeaderGet(note, NOTE_FIELD_OID, &oid);
  std::memcpy(noteUnid, &oid, sizeof noteUnid);
  NoteHeaderGet(note, NOTE_FIELD_CLASS, &noteClass);
  CKRVString text;
  ReadTextItem(note, FIELD_FLAGS, text);
  std::strncpy(flags, text, sizeof flags - 1);
  ReadTextItem(note, kFormItem, formName);
  char path[kPathSize] = "";
  if (DbPathGet(database, path, nullptr) == 0)
    PathSplitNetwork(path, nullptr, 0, server, sizeof server, file, sizeof file);
  return 0;
}

KRVSTATUS ReopenContextNote(NoteCheckContext& context) { return context.note ? 0 : context.OpenNote(); }

void NoteCheckContext::CloseNote() {
  if (note) NoteClose(note);
  note = 0;
}

void NoteCheckContext::ReadLinkTables() {
  std::vector<uint8_t> value;
  if (ReadItemBytes(note, kLinksItem, &value) == 0 && !value.empty()) ReadNoteLinkList(value, &noteLinks);
  const CKRVString storedForm = CKRVString::Concat(CKRVString(kFormLinksItem), kStoredFormSuffix);
  if (ReadItemBytes(note, storedForm, &value) == 0 || ReadItemBytes(note, kFormLinksItem, &value) == 0)
    ReadNoteLinkList(value, &formLinks);
}

void NoteCheckContext::ReadParent() {
  std::vector<uint8_t> value;
  if (ReadItemBytes(note, FIELD_REF, &value) == 0 && value.size() >= kCountSize + kUnidSize)
    std::memcpy(parentUnid, value.data() + kCountSize, kUnidSize);
}

void NoteCheckContext::AddFoundLinks(const LinkRecord& link, const CKRVString& itemName) {
  auto append = [&](LinkRecord found, const CKRVString& nearby) {
    found.sourceNoteId = noteId;
    found.sourceItem = itemName;
    found.nearbyText = nearby;
    links.push_back(std::move(found));
  };
  // Each list stands in the text's order, so each walks the text once.
  NearbyText besideTargets(link.nearbyText), besideUrls(link.nearbyText);
  for (const RivovUrlTarget& target : link.urlTargets) {
    LinkRecord found;
    found.kind = LINK_KIND_RIVOV_URL;
    found.urlTargets.emplace_back().Parse(target.url);
    append(std::move(found), besideTargets.Around(target.url));
  }
  for (const CKRVString& url : link.urls) {
    LinkRecord found;
    found.kind = LINK_KIND_URL;
    found.urls.push_back(url);
    append(std::move(found), besideUrls.Around(url));
  }
  if (link.urlTargets.empty() && link.urls.empty()) append(link, link.nearbyText);
}
