// The record collections of a body's tables: per table, and per cell of it, the last record
// of every kind the table documents read, decoded once while the table walk reads the body,
// with what followed the fixed part of those that carry more.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/messages/MessageTable.h"
#include "core/string/KRVString.h"
#include "richtext/buffer/RecordFixedPart.h"
#include "richtext/records/CDRecord.h"

// One accepted kind: the structure its fixed part is decoded with, the slot it fills (kinds
// that share a slot replace each other) and whether the bytes after the fixed part are kept.
struct CollRegistration {
  int16_t kind;
  uint16_t odsType;
  uint8_t slot;
  bool variable;
};

// CQordColl: the slots of one collection and its name format.
class CQordColl {
 public:
  virtual ~CQordColl() = default;
  CQordColl(const CQordColl&) = delete;
  CQordColl& operator=(const CQordColl&) = delete;

  // Takes a record of a registered kind, read with or without its variable part as the kind
  // is registered: its structure replaces what the slot held. Other kinds, and records too
  // short for their fixed part, change nothing.
  void Take(const CKRVCDRecord& record);

  // Reading a slot: whether a record filled it, its decoded fixed part and its variable part
  // (both empty when not seen).
  bool Seen(uint8_t slot) const { return m_slots[slot].seen; }
  std::span<const uint8_t> Structure(uint8_t slot) const { return m_slots[slot].fixed; }
  std::span<const uint8_t> Variable(uint8_t slot) const { return m_slots[slot].variable; }
  // The decoded fixed part for reading its fields (each 0 when not seen).
  RecordFixedPart Fields(uint8_t slot) const;
  // The stored record again: the fixed part and the variable part (the structures above the
  // platform's are copied unconverted, so this is the record's bytes).
  std::vector<uint8_t> RecordBytes(uint8_t slot) const;

  // The display name: the name message filled with `number`, then the appended texts.
  void AppendToName(const CKRVString& text) { m_nameSuffix.Append(text); }
  CKRVString FormatName(int32_t number) const;

 protected:
  CQordColl(KRVSTATUS nameMessage, std::span<const CollRegistration> registrations, uint8_t slotCount);

 private:
  struct Slot {
    std::vector<uint8_t> fixed;
    std::vector<uint8_t> variable;
    bool seen = false;
  };
  std::map<int16_t, CollRegistration> m_kinds;
  std::vector<Slot> m_slots;
  KRVSTATUS m_nameMessage;
  CKRVString m_nameSuffix;
};

// One cell: its begin record (both kinds), id name, image with its repeat mode, colours and
// row height.
class CQordCollTableCell : public CQordColl {
 public:
  enum : uint8_t { CELL_BEGIN, ID_NAME, IMAGE, COLOURS, ROW_HEIGHT, IMAGE_REPEAT, SLOT_COUNT };
  // Made from the cell's begin record.
  explicit CQordCollTableCell(const CKRVCDRecord& first);
  bool HasCellBegin() const { return Seen(CELL_BEGIN); }
  // The place its begin record gives (0 without one).
  uint8_t GetRow() const { return Fields(CELL_BEGIN).Byte(2); }
  uint8_t GetColumn() const { return Fields(CELL_BEGIN).Byte(3); }
};

// One table: its begin record (both kinds), pre-table begin, timer, transition, border, id
// name and extension, its label entries and its cells, in order.
class CQordCollTable : public CQordColl {
 public:
  enum : uint8_t { TABLE_BEGIN, PRE_TABLE_BEGIN, TIMER, TRANSITION, BORDER, ID_NAME, EXTENSION, SLOT_COUNT };
  // Made from the table's first record (a begin or pre-table begin).
  explicit CQordCollTable(const CKRVCDRecord& first);
  // Whether a begin record of either kind came, even one too short to decode.
  bool HasTableBegin() const { return m_begun; }
  void MarkBegun() { m_begun = true; }

  // Labels, each the fixed part of its record (text from byte 4, flags at 138); a record
  // too short for it adds none.
  void AddLabel(const CKRVCDRecord& record);
  const std::vector<std::vector<uint8_t>>& GetLabels() const { return m_labels; }
  // Cells: the table owns them.
  CQordCollTableCell* AddCell(const CKRVCDRecord& first);
  CQordCollTableCell* GetLastCell() const { return m_cells.empty() ? nullptr : m_cells.back().get(); }
  const std::vector<std::unique_ptr<CQordCollTableCell>>& GetCells() const { return m_cells; }

 private:
  std::vector<std::vector<uint8_t>> m_labels;
  std::vector<std::unique_ptr<CQordCollTableCell>> m_cells;
  bool m_begun;
};
