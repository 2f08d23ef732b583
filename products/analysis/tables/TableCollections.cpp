// Gathering a table's records: each accepted kind decoded into its slot, the last record of a
// kind winning.
#include "tables/TableCollections.h"

#include "items/FormatMessageText.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "richtext/records/CDElementPartRecords.h"
#include "richtext/records/CDTextBearingRecords.h"
#include "richtext/records/ResourceImageLayout.h"
#include "rivov/ods.h"

namespace {

// Structure types of the table records the framework does not name (its length table's,
// all above the platform's); stored bodies depend on them.
enum : uint16_t {
  ODS_TYPE_TIMER = 581,
  ODS_TYPE_ROW_HEIGHT = 582,
  ODS_TYPE_TRANSITION = 610,
  ODS_TYPE_CELL_BACKGROUND = 623,
  ODS_TYPE_COLOURS = 645,
  ODS_TYPE_BORDER = 646,
  ODS_TYPE_TABLE_EXTENSION = 857,
};

// The plain and nested begin kinds share one slot, so readers need not know which came. Trailing
// bytes are kept for just two kinds: the id name, whose whole record is rebuilt for the HTML
// attributes, and the extension, whose label font follows its fixed part.
constexpr CollRegistration kTableKinds[] = {
    {CD_KIND_TABLE_BEGIN, ODS_TABLE_BEGIN, CQordCollTable::TABLE_BEGIN, false},
    {CD_KIND_NESTED_TABLE_BEGIN, ODS_TABLE_BEGIN, CQordCollTable::TABLE_BEGIN, false},
    {CD_KIND_PRE_TABLE_BEGIN, ODS_PRE_TABLE_BEGIN, CQordCollTable::PRE_TABLE_BEGIN, false},
    {CD_KIND_TABLE_TIMER, ODS_TYPE_TIMER, CQordCollTable::TIMER, false},
    {CD_KIND_TABLE_TRANSITION, ODS_TYPE_TRANSITION, CQordCollTable::TRANSITION, false},
    {CD_KIND_BORDER, ODS_TYPE_BORDER, CQordCollTable::BORDER, false},
    {CD_KIND_ID_NAME, ODS_ID_NAME, CQordCollTable::ID_NAME, true},
    {CD_KIND_TABLE_EXTENSION, ODS_TYPE_TABLE_EXTENSION, CQordCollTable::EXTENSION, true},
};

// A colour record keeps its trailing bytes because a second colour starts there; the image and id
// name keep theirs because both are handed on as whole records.
constexpr CollRegistration kCellKinds[] = {
    {CD_KIND_CELL_BEGIN, ODS_TABLE_CELL, CQordCollTableCell::CELL_BEGIN, false},
    {CD_KIND_NESTED_CELL_BEGIN, ODS_TABLE_CELL, CQordCollTableCell::CELL_BEGIN, false},
    {CD_KIND_CELL_ID_NAME, ODS_ID_NAME, CQordCollTableCell::ID_NAME, true},
    {CD_KIND_RESOURCE_LINK, ODS_RESOURCE, CQordCollTableCell::IMAGE, true},
    {CD_KIND_CELL_COLOURS, ODS_TYPE_COLOURS, CQordCollTableCell::COLOURS, true},
    {CD_KIND_ROW_HEIGHT, ODS_TYPE_ROW_HEIGHT, CQordCollTableCell::ROW_HEIGHT, false},
    {CD_KIND_CELL_IMAGE_REPEAT, ODS_TYPE_CELL_BACKGROUND, CQordCollTableCell::IMAGE_REPEAT, false},
};

std::span<const uint8_t> Bytes(const CKRVCDRecord& record) { return {record.GetData(), record.GetLength()}; }

}  // namespace

// Each registration's slot indexes m_slots unchecked, so it must be below `slotCount`; the derived
// classes pass their SLOT_COUNT for this.
CQordColl::CQordColl(KRVSTATUS nameMessage, std::span<const CollRegistration> registrations, uint8_t slotCount)
    : m_slots(slotCount), m_nameMessage(nameMessage) {
  for (const CollRegistration& registration : registrations) m_kinds.emplace(registration.kind, registration);
}

void CQordColl::Take(const CKRVCDRecord& record) {
  const auto found = m_kinds.find(record.GetKind());
  if (found == m_kinds.end()) return;
  const RecordFixedPart part(Bytes(record), found->second.odsType);
  // Tested before the slot is touched, so a short record cannot wipe out a good one taken earlier.
  if (!part.IsRead()) return;
  Slot& slot = m_slots[found->second.slot];
  slot.fixed.assign(part.GetBytes(), part.GetBytes() + part.GetLength());
  const uint8_t* after = record.GetData() + part.GetLength();
  // For a kind registered without a variable part this assigns an empty range, which also clears
  // bytes left by an earlier record in the slot.
  slot.variable.assign(after, after + (found->second.variable ? part.GetVariableLength() : 0));
  slot.seen = true;
}

RecordFixedPart CQordColl::Fields(uint8_t slot) const {
  return RecordFixedPart(Structure(slot), 0, static_cast<uint16_t>(Structure(slot).size()));
}

std::vector<uint8_t> CQordColl::RecordBytes(uint8_t slot) const {
  std::vector<uint8_t> bytes = m_slots[slot].fixed;
  bytes.insert(bytes.end(), m_slots[slot].variable.begin(), m_slots[slot].variable.end());
  return bytes;
}

CKRVString CQordColl::FormatName(int32_t number) const {
  CKRVString name;
  FormatMessageText(m_nameMessage, &name, static_cast<int>(number));
  name.Append(m_nameSuffix);
  return name;
}

// m_begun comes from the record's kind, not from its slot, so HasTableBegin can be true while
// Seen(TABLE_BEGIN) is false. A table opened by a pre-table begin starts as not begun until
// MarkBegun.
CQordCollTable::CQordCollTable(const CKRVCDRecord& first)
    : CQordColl(MSG_QORD_TABLE, kTableKinds, SLOT_COUNT),
      m_begun(first.GetKind() == CD_KIND_TABLE_BEGIN || first.GetKind() == CD_KIND_NESTED_TABLE_BEGIN) {
  Take(first);
}

// Labels have no slot because a table can carry many: each one is appended, where Take would keep
// just the last.
void CQordCollTable::AddLabel(const CKRVCDRecord& record) {
  const RecordFixedPart entry(Bytes(record), ODS_TABLE_LABEL);
  if (entry.IsRead()) m_labels.emplace_back(entry.GetBytes(), entry.GetBytes() + entry.GetLength());
}

// The cells are held by pointer, so the address returned here stays valid when later cells make
// the vector grow.
CQordCollTableCell* CQordCollTable::AddCell(const CKRVCDRecord& first) {
  m_cells.push_back(std::make_unique<CQordCollTableCell>(first));
  return m_cells.back().get();
}

CQordCollTableCell::CQordCollTableCell(const CKRVCDRecord& first)
    : CQordColl(MSG_QORD_TABLE_CELL, kCellKinds, SLOT_COUNT) {
  Take(first);
}
