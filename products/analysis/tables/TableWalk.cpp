// The table walk, record by record: a table-driven dispatch by record kind over the tables
// still open.
#include "tables/TableWalk.h"

#include <iterator>
#include <string>

#include "core/messages/MessageText.h"
#include "model/BodyParts.h"
#include "model/QORDNodeClasses.h"
#include "model/QordMessageIds.h"
#include "model/RecordKinds.h"
#include "richtext/buffer/RecordFixedPart.h"

namespace {

// Begin and End records bracket a range of records; the signature of the bracketed record
// (a word at 4 of their structures, both above the platform's) tells a pre-table range.
enum : uint16_t { ODS_TYPE_BRACKET_BEGIN = 492, ODS_TYPE_BRACKET_END = 493, BRACKETED_SIGNATURE = 4 };

// The column whose cell takes the row height waiting before it: the first of a row.
constexpr uint8_t kFirstColumn = 0;

// The signature is cast to int16_t, the type the dispatch table keeps kinds in, so a kind with its
// high bit set still compares equal.
bool BracketsPreTable(const CKRVCDRecord& record, uint16_t odsType) {
  const RecordFixedPart bracket({record.GetData(), record.GetLength()}, odsType);
  return static_cast<int16_t>(bracket.Word(BRACKETED_SIGNATURE)) == CD_KIND_PRE_TABLE_BEGIN;
}

}  // namespace

// Nested and plain kinds share a handler because the nesting depth comes from m_open, not from the
// record's kind. A kind missing here is passed over.
const CQordTableWalk::KindHandler CQordTableWalk::kHandlers[] = {
    {CD_KIND_PRE_TABLE_BEGIN, &CQordTableWalk::BeginPreTable},
    {CD_KIND_TABLE_BEGIN, &CQordTableWalk::BeginTable},
    {CD_KIND_NESTED_TABLE_BEGIN, &CQordTableWalk::BeginTable},
    {CD_KIND_TABLE_END, &CQordTableWalk::EndTable},
    {CD_KIND_NESTED_TABLE_END, &CQordTableWalk::EndTable},
    {CD_KIND_CELL_BEGIN, &CQordTableWalk::BeginCell},
    {CD_KIND_NESTED_CELL_BEGIN, &CQordTableWalk::BeginCell},
    {CD_KIND_CELL_COLOURS, &CQordTableWalk::GiveToLastCell},
    {CD_KIND_RESOURCE_LINK, &CQordTableWalk::GiveToLastCell},
    {CD_KIND_CELL_ID_NAME, &CQordTableWalk::GiveToLastCell},
    {CD_KIND_CELL_IMAGE_REPEAT, &CQordTableWalk::GiveToLastCell},
    {CD_KIND_BEGIN, &CQordTableWalk::BracketBegin},
    {CD_KIND_END, &CQordTableWalk::BracketEnd},
    {CD_KIND_TABLE_TIMER, &CQordTableWalk::GiveToTable},
    {CD_KIND_ROW_HEIGHT, &CQordTableWalk::KeepRowHeight},
    {CD_KIND_TABLE_EXTENSION, &CQordTableWalk::GiveWhilePreTable},
    {CD_KIND_BORDER_2, &CQordTableWalk::GiveWhilePreTable},
    {CD_KIND_ID_NAME, &CQordTableWalk::GiveWhilePreTable},
    {CD_KIND_TABLE_TRANSITION, &CQordTableWalk::GiveWhilePreTable},
    {CD_KIND_BORDER, &CQordTableWalk::GiveWhilePreTable},
    {CD_KIND_TABLE_LABEL, &CQordTableWalk::AddLabel},
};

bool CQordTableWalk::Read(const CKRVCDRecord& record) {
  for (const KindHandler& entry : kHandlers) {
    if (entry.kind == record.GetKind()) {
      (this->*entry.handle)(record);
      break;
    }
  }
  // Tested after the handler has run, so the end record of the outermost table is itself taken
  // before the walk stops.
  return !m_open.empty();
}

void CQordTableWalk::BeginPreTable(const CKRVCDRecord& record) {
  // The flag outlasts the table's own begin record; it falls at the end record that brackets a
  // pre-table begin.
  m_preTable = true;
  BeginTable(record);
}

// A begin record opens a new table unless the last table made is still waiting for its own
// begin record after a pre-table begin.
void CQordTableWalk::BeginTable(const CKRVCDRecord& record) {
  if (!m_tables.empty() && !m_tables.back()->HasTableBegin()) {
    if (CQordCollTable* table = CurrentTable()) {
      // A repeated pre-table begin is taken too but leaves the table waiting, so the table begin
      // that follows still joins it instead of opening another.
      if (record.GetKind() != CD_KIND_PRE_TABLE_BEGIN) table->MarkBegun();
      table->Take(record);
    }
    return;
  }
  m_tables.push_back(std::make_unique<CQordCollTable>(record));
  m_open.push_back(m_tables.back().get());
  // The count goes up before PathText, which takes one off, and the new level is pushed after it,
  // or the path would gain a "/-1". From m_levels {3} the first table makes {4} and is named " 3",
  // then {4, 0}; a table nested in it makes {4, 1} and is named " 3/0".
  ++m_levels.back();
  m_tables.back()->AppendToName(PathText());
  m_levels.push_back(0);
}

// " " and the first level's count less one, then "/" and each deeper one's.
CKRVString CQordTableWalk::PathText() const {
  std::string path;
  for (size_t level = 0; level < m_levels.size(); ++level)
    path += (level == 0 ? " " : "/") + std::to_string(m_levels[level] - 1);
  return CKRVString(path.c_str());
}

void CQordTableWalk::EndTable(const CKRVCDRecord&) {
  // A stray end record must not pop the first level: m_levels stays one longer than m_open while
  // records are read. Popping drops the count of tables inside the ended one, while its parent's
  // count goes on, so the next sibling of " 3/0" is " 3/1".
  if (m_open.empty()) return;
  m_open.pop_back();
  m_levels.pop_back();
}

void CQordTableWalk::BeginCell(const CKRVCDRecord& record) {
  CQordCollTable* table = CurrentTable();
  if (!table) return;
  CQordCollTableCell* cell = table->AddCell(record);
  // A cell in another column leaves the height waiting for the next row's first cell.
  if (m_pendingRowHeight && cell->HasCellBegin() && cell->GetColumn() == kFirstColumn) {
    cell->Take(*m_pendingRowHeight);
    m_pendingRowHeight = nullptr;
  }
}

void CQordTableWalk::GiveToLastCell(const CKRVCDRecord& record) {
  // After a nested table ends, this is again the last cell of the table around it.
  if (CQordCollTable* table = CurrentTable())
    if (CQordCollTableCell* cell = table->GetLastCell()) cell->Take(record);
}

void CQordTableWalk::GiveToTable(const CKRVCDRecord& record) {
  if (CQordCollTable* table = CurrentTable()) table->Take(record);
}

void CQordTableWalk::GiveWhilePreTable(const CKRVCDRecord& record) {
  if (m_preTable) GiveToTable(record);
}

void CQordTableWalk::AddLabel(const CKRVCDRecord& record) {
  if (CQordCollTable* table = CurrentTable()) table->AddLabel(record);
}

// Holds a pointer, not a copy, so the record must live until a first-column cell takes it. A
// second height before that replaces the first.
void CQordTableWalk::KeepRowHeight(const CKRVCDRecord& record) { m_pendingRowHeight = &record; }

void CQordTableWalk::BracketBegin(const CKRVCDRecord& record) {
  if (BracketsPreTable(record, ODS_TYPE_BRACKET_BEGIN)) m_preTable = true;
}

void CQordTableWalk::BracketEnd(const CKRVCDRecord& record) {
  if (BracketsPreTable(record, ODS_TYPE_BRACKET_END)) m_preTable = false;
}

KRVSTATUS CQordTableWalk::WriteTables(CQORDNode* element, int32_t* tableCounter, const CKRVFontList& fonts) {
  // Leaves before the heading is fetched, so an element without tables gets none.
  if (m_tables.empty()) return 0;
  CKRVString heading;
  LoadMessageString(MSG_QORD_TABLES, &heading);
  CQORDNode* group = nullptr;
  const KRVSTATUS status = element->GetGroupNode(heading.GetText(), &group);
  if (status == 0) {
    for (const std::unique_ptr<CQordCollTable>& table : m_tables) {
      auto* node = static_cast<CQORDTable*>(group->AddChild(std::make_unique<CQORDTable>(element->GetContext())));
      // The number is raised before use: with a counter of 3 the first table is written as number
      // 4. Nested tables count as well, so the next walk's outermost name starts from the total.
      node->WriteDocument(*table, ++*tableCounter, fonts);
    }
  }
  m_tables.clear();
  // m_open points into the collections just freed, so it has to be emptied with them.
  m_open.clear();
  return status;
}

KRVSTATUS CQORDNode::AddTables(const BodyPosition& position, int32_t* recordIndex, int32_t* tableCounter,
                               const CKRVFontList& fonts) {
  CQordTableWalk walk(*tableCounter);
  // A reference to the caller's iterator, so the caller's place in the body moves with the walk.
  CompositeRecordList::iterator& at = *position.at;
  const CompositeRecordList::iterator end = position.Records().end();
  // Stops on the last record read, not past it, and `at` does not step onto the end even when a
  // table is left open. Read comes before the look ahead, so the final record is handled too;
  // *recordIndex moves in step with `at`.
  while (at != end && walk.Read(**at) && std::next(at) != end) {
    ++at;
    ++*recordIndex;
  }
  return walk.WriteTables(this, tableCounter, fonts);
}
