// The table walk: reads an outermost table of a body with every table nested in it, one
// record at a time, gathering each table's and each cell's records into their collections and
// naming every table by its nesting path; at the end it writes the tables' documents.
// CQORDNode::AddTables runs it over a form body.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/messages/MessageTable.h"
#include "richtext/records/CDRecord.h"
#include "tables/TableCollections.h"

class CQORDNode;
class CKRVFontList;

class CQordTableWalk {
 public:
  // `tableCounter`: the tables the body walk has written so far, which the outermost level
  // counts on from.
  explicit CQordTableWalk(int32_t tableCounter) : m_levels{tableCounter} {}

  // Takes the next record; false once the outermost table has ended (or when the first record
  // began none). Records that no open table or cell can take are passed over.
  bool Read(const CKRVCDRecord& record);

  // Writes one table node per table read, in the order they began, below the heading "Tables"
  // of `element`, numbering them on from *tableCounter; the collections are then gone. The
  // status of a heading that cannot be had, else 0 (a table's own failure is its report).
  KRVSTATUS WriteTables(CQORDNode* element, int32_t* tableCounter, const CKRVFontList& fonts);

 private:
  typedef void (CQordTableWalk::*Handler)(const CKRVCDRecord&);
  struct KindHandler {
    int16_t kind;
    Handler handle;
  };
  static const KindHandler kHandlers[];

  std::vector<std::unique_ptr<CQordCollTable>> m_tables;  // in the order they began
  std::vector<CQordCollTable*> m_open;                    // the current table last
  std::vector<int32_t> m_levels;                          // tables begun per nesting level
  bool m_preTable = false;
  const CKRVCDRecord* m_pendingRowHeight = nullptr;

  // The handlers, by record kind.
  void BeginPreTable(const CKRVCDRecord& record);
  void BeginTable(const CKRVCDRecord& record);
  void EndTable(const CKRVCDRecord& record);
  void BeginCell(const CKRVCDRecord& record);
  void GiveToLastCell(const CKRVCDRecord& record);
  void GiveToTable(const CKRVCDRecord& record);
  void GiveWhilePreTable(const CKRVCDRecord& record);
  void AddLabel(const CKRVCDRecord& record);
  void KeepRowHeight(const CKRVCDRecord& record);
  void BracketBegin(const CKRVCDRecord& record);
  void BracketEnd(const CKRVCDRecord& record);

  CQordCollTable* CurrentTable() const { return m_open.empty() ? nullptr : m_open.back(); }
  CKRVString PathText() const;
};
