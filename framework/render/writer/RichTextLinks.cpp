// The writer's links: the facts of the target database (cached per database), the link
// records with their text, the $Links entries, and the link operations built on them.
#include <charconv>
#include <cstring>

#include "core/items/IdentifierText.h"
#include "core/string/LmbcsText.h"
#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"
#include "richtext/records/CDButton.h"
#include "rivov/db.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/records.h"
#include "rivov/status.h"

namespace {

// A link's text area: the title, two NULs, the link number ("%ud") when asked, a NUL.
constexpr uint32_t LINK_TEXT_AREA = 129;
constexpr uint32_t LINK_TEXT_NULS = 3;

// The index a database's default view is found under.
constexpr uint16_t DEFAULT_VIEW = NOTE_CLASS_DEFAULT | NOTE_CLASS_VIEW;

uint32_t LinkHotspotFlags(uint32_t flags) {
  return flags & RICH_TEXT_HOTSPOT_FLAGS_9 ? HOTSPOT_FLAGS_ALTERNATE : HOTSPOT_FLAGS_PLAIN;
}

// The link text into `text`; its length. A title too long for the area beside the number is
// cut at a whole character.
uint32_t BuildLinkText(const LinkTarget& target, bool numbered, uint32_t linkNumber, char (&text)[LINK_TEXT_AREA]) {
  // Holds the ten digits of the largest uint32_t and the 'd'; to_chars gets one byte less so that
  // the 'd' has a place.
  char number[12] = {};
  uint32_t numberLength = 0;
  if (numbered) {
    numberLength = static_cast<uint32_t>(std::to_chars(number, number + sizeof number - 1, linkNumber).ptr - number);
    number[numberLength++] = 'd';
  }
  // The title gets what the NULs and the number leave. A number "12d" leaves 129 - 3 - 3 = 123
  // bytes, so title, NULs and number together cannot pass the area.
  const uint32_t room = LINK_TEXT_AREA - LINK_TEXT_NULS - numberLength;
  uint32_t titleLength = static_cast<uint32_t>(strnlen(target.Title, sizeof target.Title));
  if (titleLength > room) titleLength = WholeCharBytes(target.Title, room, NativeCharSetInfo());
  // The two copies below write no NULs between or after the parts; all three come from this
  // clearing. "Sales" with link number 12 becomes Sales, two NULs, 12d and a NUL, and the length
  // returned is 5 + 3 + 3 = 11.
  std::memset(text, 0, sizeof text);
  std::memcpy(text, target.Title, titleLength);
  std::memcpy(text + titleLength + 2, number, numberLength);
  return titleLength + LINK_TEXT_NULS + numberLength;
}

// The facts the database gives, each step on its own: a step that fails leaves its part zero.
KRVSTATUS ReadLinkTarget(DBHANDLE db, LinkTarget* target) {
  char info[DB_INFO_SIZE];
  KRVSTATUS status = DbInfoGet(db, info, sizeof info);
  if (status == 0) status = DbInfoFieldGet(info, INFOFIELD_TITLE, target->Title, sizeof target->Title);
  DBREPLICAINFO replication;
  KRVSTATUS replicaStatus = DbReplicationInfoGet(db, &replication);
  if (replicaStatus == 0) std::memcpy(&target->ReplicaId, &replication, sizeof target->ReplicaId);
  NOTEID viewId = 0;
  KRVSTATUS viewStatus = SpecialNoteIdGet(db, DEFAULT_VIEW, &viewId);
  NOTEHANDLE view = NULLHANDLE;
  if (viewStatus == 0) viewStatus = NoteOpenById(db, viewId, OPEN_SUMMARY, &view);
  if (viewStatus == 0) {
    ORIGINATORID originator;
    viewStatus = NoteHeaderGet(view, NOTE_FIELD_OID, &originator);
    if (viewStatus == 0) std::memcpy(&target->View, &originator, sizeof target->View);
    NoteClose(view);
  }
  // Zero only when all three lookups worked. A nonzero value may mix the bits of several codes (1
  // | 2 gives 3), so it shows that a part failed, not which.
  return status | replicaStatus | viewStatus;
}

}  // namespace

// A database whose id cannot be read is not cached: it has no key of its own.
KRVSTATUS CKRVRichTextField::ResolveLinkTarget(DBHANDLE db, LinkTarget* target) {
  // Parts that a failed lookup does not fill must read as zero, since AppendNoteLinkParts writes
  // the link from the target whatever the status.
  std::memset(target, 0, sizeof *target);
  CKRVString key;
  const KRVSTATUS keyStatus = FormatDbId(db, key);
  if (keyStatus == 0 && m_cache->Find(key, target)) return 0;
  const KRVSTATUS status = ReadLinkTarget(db, target);
  if (keyStatus == 0) m_cache->Put(key, target);
  return keyStatus | status;
}

// Writes the link record and its end bracket, then the matching entry in the pending $Links list.
// The begin bracket is left to the callers, because AppendLinkedRecord puts a button record
// between it and the link.
KRVSTATUS CKRVRichTextField::WriteLink(const LinkTarget& target, uint32_t flags, const UNID& note) {
  char text[LINK_TEXT_AREA];
  const uint32_t textLength = BuildLinkText(target, flags & RICH_TEXT_ADD_NUMBER, m_linkCount, text);
  const ODS_LINK2_RECORD link{{RECSIG_LINK, static_cast<uint16_t>(OdsLength(ODS_LINK2) + textLength)},
                              static_cast<uint16_t>(m_linkCount)};
  const Mark mark = MarkRecords();
  KRVSTATUS status = AppendRecordWithPayload(ODS_LINK2, &link, text, textLength, RICH_TEXT_KEEP_TOGETHER);
  if (status == 0) status = AppendEnd(RECSIG_LINK);
  // A list without room for one more entry goes into the note first, and the entry then opens a
  // fresh one. m_linkBytes counts the entries only, not the count word ahead of them.
  if (status == 0 && m_linkBytes + sizeof(ODS_NOTE_LINK_ENTRY) > RICH_TEXT_ITEM_LIMIT) status = AppendLinksItem();
  if (status == 0) {
    const uint16_t entries = static_cast<uint16_t>(m_linkEntries + 1);
    const ODS_NOTE_LINK_ENTRY entry{target.ReplicaId, target.View, note};
    // The count word at the front and the entry must change together, so the used length is kept
    // to undo both. The members move only once both writes have worked.
    const uint16_t linksUsed = m_links->GetUsed();
    status = m_links->WriteOdsAt(0, ODS_WORD, &entries);
    if (status == 0) status = m_links->AppendOds(ODS_NOTE_LINK, &entry);
    if (status == 0) {
      m_linkEntries = entries;
      ++m_linkCount;
      m_linkBytes += sizeof entry;
    } else {
      m_links->SetUsed(linksUsed);
      // The old count goes back over a word the buffer already holds, so no growth is needed here.
      m_links->WriteOdsAt(0, ODS_WORD, &m_linkEntries);
    }
  }
  return TakeBackOnFailure(mark, status);
}

// A list the note refuses stays pending, as a pending item does.
KRVSTATUS CKRVRichTextField::AppendLinksItem() {
  if (m_linkEntries == 0) return 0;
  if (KRVSTATUS status = ItemAppend(m_note, 0, LINKS_ITEM_NAME, sizeof LINKS_ITEM_NAME - 1, TYPE_NOTELINK_LIST,
                                    m_links->GetData(), m_links->GetUsed()))
    return status;
  StartLinksList();
  return 0;
}

// Leaves a zero count word at offset 0, which WriteLink overwrites with each entry. m_linkCount is
// not reset, so link numbers and indexes run on across several lists.
void CKRVRichTextField::StartLinksList() {
  const uint16_t none = 0;
  m_links->SetUsed(0);
  m_links->AppendOds(ODS_WORD, &none);  // the buffer was made larger than a word
  m_linkEntries = 0;
  m_linkBytes = 0;
}

// No database is consulted: title, view and note stay zero, and the replica id alone names the
// target.
KRVSTATUS CKRVRichTextField::AppendDocLink(const DBID& replicaId, uint32_t flags) {
  LinkTarget target{};
  target.ReplicaId = replicaId;
  return WriteLink(target, flags, UNID{});
}

// A failed lookup does not stop the link, which is then written with whatever the target holds.
// Its status goes out through `lookup`, apart from the write status, so that only a failed write
// takes records back. `lookup` is not set when the begin bracket fails, so it has to start at 0.
KRVSTATUS CKRVRichTextField::AppendNoteLinkParts(DBHANDLE db, const UNID& note, uint32_t flags, bool bracket,
                                                 KRVSTATUS* lookup) {
  const Mark mark = MarkRecords();
  KRVSTATUS status = bracket ? AppendBegin(RECSIG_LINK) : 0;
  if (status == 0) {
    LinkTarget target;
    *lookup = ResolveLinkTarget(db, &target);
    status = WriteLink(target, flags, note);
  }
  return TakeBackOnFailure(mark, status);
}

KRVSTATUS CKRVRichTextField::AppendNoteLink(DBHANDLE db, const UNID& note, uint32_t flags) {
  KRVSTATUS lookup = 0;
  const KRVSTATUS status = AppendNoteLinkParts(db, note, flags, false, &lookup);
  // A nonzero result can come from the lookup alone, with the link already in the records.
  return status | lookup;
}

KRVSTATUS CKRVRichTextField::AppendBracketedNoteLink(DBHANDLE db, const UNID& note) {
  KRVSTATUS lookup = 0;
  const KRVSTATUS status = AppendNoteLinkParts(db, note, 0, true, &lookup);
  return status | lookup;
}

KRVSTATUS CKRVRichTextField::AppendNoteLinkFromNote(DBHANDLE db, NOTEHANDLE note, uint32_t flags) {
  ORIGINATORID originator;
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &originator)) return status;
  UNID unid;
  std::memcpy(&unid, &originator, sizeof unid);
  KRVSTATUS lookup = 0;
  const KRVSTATUS status = AppendNoteLinkParts(db, unid, flags, true, &lookup);
  return status | lookup;
}

// The order is hotspot begin, bracketed link, anchor text, hotspot end. The outer mark also covers
// the hotspot begin, which the marks of the inner calls do not reach. `flags` picks the hotspot
// flags and the font here and, passed on, decides whether the link text is numbered.
KRVSTATUS CKRVRichTextField::AppendLinkHotspot(DBHANDLE db, const UNID& note, const CKRVString& anchor,
                                               uint32_t fontId, uint32_t flags, KRVSTATUS* lookup) {
  const Mark mark = MarkRecords();
  KRVSTATUS status = BeginHotspot(HOTSPOT_LINK, LinkHotspotFlags(flags));
  if (status == 0) status = AppendNoteLinkParts(db, note, flags, true, lookup);
  if (status == 0)
    status = AppendFontText(flags & RICH_TEXT_DEFAULT_FONT ? FONT_ID_PLAIN_8 : fontId, anchor,
                            static_cast<uint32_t>(anchor.GetLength()), false, RICH_TEXT_KEEP_TOGETHER);
  if (status == 0) status = EndHotspot();
  return TakeBackOnFailure(mark, status);
}

KRVSTATUS CKRVRichTextField::AppendNoteLinkHotspot(DBHANDLE db, NOTEHANDLE note, const CKRVString& anchor,
                                                   uint32_t fontId, uint32_t flags) {
  ORIGINATORID originator;
  if (KRVSTATUS status = NoteHeaderGet(note, NOTE_FIELD_OID, &originator)) return status;
  UNID unid;
  std::memcpy(&unid, &originator, sizeof unid);
  KRVSTATUS lookup = 0;
  const KRVSTATUS status = AppendLinkHotspot(db, unid, anchor, fontId, flags, &lookup);
  return status | lookup;
}

KRVSTATUS CKRVRichTextField::AppendHotspotText(DBHANDLE db, const UNID& note, const CKRVString& anchor,
                                               uint32_t fontId, uint32_t flags) {
  KRVSTATUS lookup = 0;
  const KRVSTATUS status = AppendLinkHotspot(db, note, anchor, fontId, flags, &lookup);
  return status | lookup;
}

KRVSTATUS CKRVRichTextField::AppendLinkedRecord(DBHANDLE db, const UNID& note, const void* buttonHeader,
                                                const void* payload, uint32_t flags) {
  ODS_BUTTON_RECORD button;
  std::memcpy(&button, buttonHeader, sizeof button);
  const uint16_t fixedLength = OdsLength(ODS_BUTTON);
  // A shorter length would make the payload length below negative; a length equal to the fixed
  // part means an empty payload.
  if (button.Header.Length < fixedLength) return STATUS_RECORD_TOO_SHORT;
  const Mark mark = MarkRecords();
  KRVSTATUS lookup = 0;
  KRVSTATUS status = BeginHotspot(HOTSPOT_LINK, HOTSPOT_FLAGS_ALTERNATE);
  // Opened before the button so that the button lies inside the link's brackets. That is why
  // AppendNoteLinkParts gets `false` below; the end bracket from WriteLink closes this one.
  if (status == 0) status = AppendBegin(RECSIG_LINK);
  if (status == 0)
    status = AppendRecordWithPayload(ODS_BUTTON, &button, payload, button.Header.Length - fixedLength,
                                     RICH_TEXT_KEEP_TOGETHER);
  if (status == 0) status = AppendNoteLinkParts(db, note, flags, false, &lookup);
  if (status == 0) status = EndHotspot();
  return TakeBackOnFailure(mark, status) | lookup;
}
