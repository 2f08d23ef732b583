/*
 * Splits an action-bar item into records and joins them again. Read deals the records out to the
 * header and to one group per action, the changing methods edit these in memory, and Write makes
 * one value of them. A group starts with its action record, so GetAction, Rename and SetLink take
 * the front record without a search. Record bytes stay in their stored form: OdsRead converts the
 * fixed part, the method changes it and WriteFixed puts it back, while the bytes behind it are
 * carried along unless Rename replaces the title.
 */
#include "engine/actions/ActionBarItem.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/items/ItemInstances.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "design/itemvalues/ItemComposite.h"
#include "richtext/records/CDAction.h"
#include "rivov/rivov.h"

namespace {

// The record kind of the action bar (a byte signature), and room for an item's name.
constexpr int16_t CD_KIND_ACTION_BAR = 189;
constexpr uint16_t ITEM_NAME_BUFFER = ITEM_NAME_MAX + 1;

// Rounds up to an even length: 5 gives 6, and 6 stays 6.
uint16_t PaddedLength(uint16_t length) { return static_cast<uint16_t>((length + 1u) & ~1u); }

// The fixed part of an action record, checked against the record's bytes.
KRVSTATUS ReadActionRecord(const std::vector<uint8_t>& bytes, ODS_ACTION_RECORD* action) {
  // The size comes first, because OdsRead takes the whole fixed part from the bytes. A record that
  // states less than it holds passes the length test below; one that states more does not.
  if (bytes.size() < OdsLength(ODS_ACTION)) return STATUS_RECORD_TOO_SHORT;
  const void* at = bytes.data();
  OdsRead(&at, ODS_ACTION, action, 1);
  uint16_t body = 0;
  if (action->Length > bytes.size() || !GetActionBodyLength(*action, &body)) return STATUS_RECORD_PAST_END;
  return NOERROR;
}

// Overwrites the start of the bytes in place and never grows the vector, which must already hold
// the fixed part of this type.
void WriteFixed(std::vector<uint8_t>* bytes, uint16_t type, const void* fixed) {
  void* at = bytes->data();
  OdsWrite(&at, type, fixed, 1);
}

// Answers the flags of the instance that ItemInfo finds, and they are later used for the whole
// rewritten item. When the lookup fails the answer is ITEM_SIGN.
uint16_t ItemFlagsOf(NOTEHANDLE note, const char* name) {
  BLOCKID block{};
  if (ItemInfo(note, name, ItemNameLength(name), &block, nullptr, nullptr, nullptr) != NOERROR) return ITEM_SIGN;
  char found[ITEM_NAME_BUFFER];
  uint16_t length = 0, flags = ITEM_SIGN;
  ItemQuery(note, block, found, sizeof found, &length, &flags, nullptr, nullptr, nullptr);
  return flags;
}

}  // namespace

KRVSTATUS CActionBarItem::Read(NOTEHANDLE note, const char* itemName) {
  // The name is kept even if the item turns out to be absent, so that one begun later by StartFrom
  // can be written under it.
  m_name = itemName;
  m_present = false;
  m_header.clear();
  m_actions.clear();
  KRVSTATUS status = NOERROR;
  const CKRVItemComposite item(note, itemName, &status);
  if (status) return status;
  m_dataType = item.GetItemType();
  m_itemFlags = ItemFlagsOf(note, itemName);
  for (const auto& record : item.GetRecords()) {
    Record copy{record->GetKind(), {record->GetData(), record->GetData() + record->GetLength()}};
    // An action record opens a new group, and each record goes to the newest group, or to the
    // header while there is none. The kinds bar, action, other, action give a header of one record
    // and two actions, of two records and of one.
    if (copy.kind == CD_KIND_ACTION) m_actions.emplace_back();
    (m_actions.empty() ? m_header : m_actions.back()).push_back(std::move(copy));
  }
  m_present = true;
  return NOERROR;
}

// m_name is not taken over: the item is written under its own name. With the counter at 0, the
// first NewShareId answers 1 whatever the other item had reached.
void CActionBarItem::StartFrom(const CActionBarItem& other) {
  m_present = true;
  m_dataType = other.m_dataType;
  m_itemFlags = other.m_itemFlags;
  m_header = other.m_header;
  m_actions.clear();
  if (Record* bar = FindActionBar()) {
    ODS_ACTION_BAR_RECORD fields;
    const void* at = bar->bytes.data();
    OdsRead(&at, ODS_ACTION_BAR, &fields, 1);
    fields.ShareId = 0;
    WriteFixed(&bar->bytes, ODS_ACTION_BAR, &fields);
  }
}

KRVSTATUS CActionBarItem::CheckNumber(size_t number) const {
  return number < m_actions.size() ? NOERROR : MSG_ENTRY_NOT_FOUND;
}

KRVSTATUS CActionBarItem::GetAction(size_t number, ActionFields* fields) const {
  if (KRVSTATUS status = CheckNumber(number)) return status;
  const std::vector<uint8_t>& bytes = m_actions[number].front().bytes;
  ODS_ACTION_RECORD action;
  if (KRVSTATUS status = ReadActionRecord(bytes, &action)) return status;
  fields->type = action.Type;
  fields->flags = action.Flags;
  fields->shareId = action.ShareId;
  // The title follows the fixed part directly and is taken by its stated length, not up to a
  // closing zero.
  fields->title = CKRVString(reinterpret_cast<const char*>(bytes.data()) + OdsLength(ODS_ACTION), action.TitleLength);
  return NOERROR;
}

// The flag is tested as well as the id, since SetLink gives local actions the share id 0. An
// action whose record cannot be read is passed over, not reported.
int32_t CActionBarItem::FindShareId(uint32_t shareId) const {
  ActionFields fields;
  for (size_t number = 0; number < m_actions.size(); ++number)
    if (GetAction(number, &fields) == NOERROR && (fields.flags & ACTION_FLAG_SHARED) && fields.shareId == shareId)
      return static_cast<int32_t>(number);
  return -1;
}

int32_t CActionBarItem::FindSharedTitle(const CKRVString& title) const {
  ActionFields fields;
  for (size_t number = 0; number < m_actions.size(); ++number)
    if (GetAction(number, &fields) == NOERROR && (fields.flags & ACTION_FLAG_SHARED) &&
        CompareText(fields.title, static_cast<uint32_t>(fields.title.GetLength()), title,
                    static_cast<uint32_t>(title.GetLength()), COMPARE_TEXT_NOCASE) == 0)
      return static_cast<int32_t>(number);
  return -1;
}

KRVSTATUS CActionBarItem::Remove(size_t number) {
  if (KRVSTATUS status = CheckNumber(number)) return status;
  m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(number));
  return NOERROR;
}

KRVSTATUS CActionBarItem::Move(size_t number, size_t to) {
  if (KRVSTATUS status = CheckNumber(number)) return status;
  // Both numbers are checked before anything moves, so a failed call leaves the item as it was.
  // `to` counts after the removal: with four actions, 3 puts the action at the end.
  if (KRVSTATUS status = CheckNumber(to)) return status;
  Action moved = std::move(m_actions[number]);
  m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(number));
  m_actions.insert(m_actions.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
  return NOERROR;
}

KRVSTATUS CActionBarItem::InsertCopy(const CActionBarItem& source, size_t number, int32_t after, size_t* at) {
  if (KRVSTATUS status = source.CheckNumber(number)) return status;
  // With three actions, after = -1 gives place 3, after = 0 gives place 1, and after = 9 is cut
  // down to 3.
  const size_t place =
      after < 0 ? m_actions.size() : std::min(static_cast<size_t>(after) + 1, m_actions.size());
  m_actions.insert(m_actions.begin() + static_cast<std::ptrdiff_t>(place), source.m_actions[number]);
  *at = place;
  return NOERROR;
}

KRVSTATUS CActionBarItem::Rename(size_t number, const CKRVString& title) {
  if (KRVSTATUS status = CheckNumber(number)) return status;
  std::vector<uint8_t>& bytes = m_actions[number].front().bytes;
  ODS_ACTION_RECORD action;
  if (KRVSTATUS status = ReadActionRecord(bytes, &action)) return status;
  const uint16_t fixed = OdsLength(ODS_ACTION);
  const size_t titleLength = title.GetLength();
  // The old title takes up its padded length, so what follows it begins behind the pad byte. A
  // title going from 5 bytes to 8 replaces 6 bytes by 8, and the record grows by 2.
  const size_t restAt = fixed + PaddedLength(action.TitleLength);
  const size_t length = fixed + ((titleLength + 1) & ~size_t{1}) + (bytes.size() - restAt);
  // Tested on the wide sizes before anything is rebuilt: the title length is stored in 16 bits,
  // and the cast below would cut a larger one. The old record is then still untouched.
  if (titleLength > UINT16_MAX || length > UINT16_MAX) return MSG_RECORD_EXCEEDS_64K;
  std::vector<uint8_t> rebuilt(bytes.begin(), bytes.begin() + fixed);
  rebuilt.insert(rebuilt.end(), title.GetText(), title.GetText() + titleLength);
  if (titleLength & 1) rebuilt.push_back(0);
  rebuilt.insert(rebuilt.end(), bytes.begin() + static_cast<std::ptrdiff_t>(restAt), bytes.end());
  action.TitleLength = static_cast<uint16_t>(titleLength);
  action.Length = static_cast<uint32_t>(rebuilt.size());
  // The fixed part copied from the old record still states the old lengths, so it is overwritten
  // once the new size is known.
  WriteFixed(&rebuilt, ODS_ACTION, &action);
  bytes = std::move(rebuilt);
  return NOERROR;
}

KRVSTATUS CActionBarItem::SetLink(size_t number, bool shared, uint32_t shareId) {
  if (KRVSTATUS status = CheckNumber(number)) return status;
  std::vector<uint8_t>& bytes = m_actions[number].front().bytes;
  ODS_ACTION_RECORD action;
  if (KRVSTATUS status = ReadActionRecord(bytes, &action)) return status;
  action.Flags = shared ? action.Flags | ACTION_FLAG_SHARED : action.Flags & ~ACTION_FLAG_SHARED;
  action.ShareId = shared ? shareId : 0;
  // Flag and share id lie in the fixed part, so the record keeps its length and is changed in
  // place.
  WriteFixed(&bytes, ODS_ACTION, &action);
  return NOERROR;
}

CActionBarItem::Record* CActionBarItem::FindActionBar() {
  // The size test lets callers read a full fixed part. The pointer leads into m_header and is no
  // longer valid after an insertion there.
  for (Record& record : m_header)
    if (record.kind == CD_KIND_ACTION_BAR && record.bytes.size() >= OdsLength(ODS_ACTION_BAR)) return &record;
  return nullptr;
}

KRVSTATUS CActionBarItem::NewShareId(uint32_t* shareId) {
  Record* bar = FindActionBar();
  if (!bar) {
    // An item without an action bar gets a plain one, its counter at 0.
    ODS_ACTION_BAR_RECORD fresh{};
    fresh.Signature = static_cast<uint8_t>(CD_KIND_ACTION_BAR);
    fresh.Length = static_cast<uint8_t>(OdsLength(ODS_ACTION_BAR));
    Record made{CD_KIND_ACTION_BAR, std::vector<uint8_t>(fresh.Length)};
    WriteFixed(&made.bytes, ODS_ACTION_BAR, &fresh);
    m_header.insert(m_header.begin(), std::move(made));
    bar = &m_header.front();
  }
  // The counter is raised before it is answered, so a counter at 0 gives 1, and 0 stays the share
  // id of local actions. Writing it back makes the next call give 2.
  ODS_ACTION_BAR_RECORD fields;
  const void* at = bar->bytes.data();
  OdsRead(&at, ODS_ACTION_BAR, &fields, 1);
  *shareId = ++fields.ShareId;
  WriteFixed(&bar->bytes, ODS_ACTION_BAR, &fields);
  return NOERROR;
}

KRVSTATUS CActionBarItem::Write(NOTEHANDLE note) const {
  if (!m_present) return NOERROR;
  // The old instances go first, or the new value would stand beside them in the note.
  if (KRVSTATUS status = DeleteItemAll(note, m_name.c_str())) return status;
  // The value opens with the data type, low byte first. These two bytes leave the first record at
  // an even offset, and the padding in append keeps the next ones there: a record of 7 bytes takes
  // 8.
  std::vector<uint8_t> value{static_cast<uint8_t>(m_dataType & 0xFF), static_cast<uint8_t>(m_dataType >> 8)};
  auto append = [&value](const Record& record) {
    value.insert(value.end(), record.bytes.begin(), record.bytes.end());
    if (record.bytes.size() & 1) value.push_back(0);
  };
  std::for_each(m_header.begin(), m_header.end(), append);
  for (const Action& action : m_actions) std::for_each(action.begin(), action.end(), append);
  // Without any record there is only the data type, so nothing is written and the item stays
  // deleted.
  if (value.size() == sizeof m_dataType) return NOERROR;
  KRVSTATUS status = NOERROR;
  CKRVItemComposite item(value.data(), static_cast<uint32_t>(value.size()), &status);
  if (status) return status;
  return item.WriteToNote(note, m_name.c_str(), m_itemFlags);
}
