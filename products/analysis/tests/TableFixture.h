// The shared piece of the table tests: the records of tables built by hand (begin, pre-table
// begin, end and cell records, the table's extension, timer, transition, border and label
// records, the cell's colours, row height, image and repeat), bodies made of them, and a form
// whose body the table walk reads, its table and cell documents found again.
#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"
#include "RecordBuilder.h"
#include "design/itemvalues/ItemComposite.h"
#include "model/BodyParts.h"
#include "render/routines/FontList.h"
#include "rivov/types.h"

namespace qord_test {

// Begin records (163, nested 207): left margin, four spacings, flags.
inline std::string TableBegin(uint16_t flags = 0, uint8_t signature = 0xA3, uint16_t leftMargin = 0) {
  return ByteRecord(signature,
                    RecordBody().Word(leftMargin).Word(144).Word(288).Word(72).Word(36).Word(flags).AsText());
}
inline std::string NestedTableBegin() { return TableBegin(0, 0xCF); }
// End records (165, nested 209).
inline std::string TableEnd(uint8_t signature = 0xA5) { return ByteRecord(signature, WordBytes(0)); }
inline std::string NestedTableEnd() { return TableEnd(0xD1); }

// The pre-table begin (-5, 44 bytes): flags, rows, columns, viewer type, minimum row height,
// the two style colours as red, green, blue and the inner border's colour value.
struct PreTable {
  uint32_t flags = 0;
  uint8_t rows = 2, columns = 3, viewerType = 0;
  uint16_t minRowHeight = 1440;
  uint8_t colour1[3] = {10, 20, 30};
  uint8_t colour2[3] = {40, 50, 60};
};
inline std::string PreTableBegin(const PreTable& pre = {}) {
  RecordBody body;
  body.Dword(pre.flags).Byte(pre.rows).Byte(pre.columns).Zeros(8).Byte(pre.viewerType).Byte(0);
  body.Word(pre.minRowHeight).Word(0);
  body.Byte(pre.colour1[0]).Byte(pre.colour1[1]).Byte(pre.colour1[2]).Byte(0);
  body.Byte(pre.colour2[0]).Byte(pre.colour2[1]).Byte(pre.colour2[2]).Byte(0);
  body.Word(0).Byte(70).Byte(80).Byte(90).Byte(0).Zeros(6);
  return WordRecord(0xFFFB, body.AsText());
}

// The cell begin (164, nested 208; 18 bytes).
struct Cell {
  uint8_t row = 0, column = 0;
  uint16_t leftMargin = 720, rightMargin = 1440, width = 5000;
  uint8_t borderTypes = 0, flags = 0;
  uint16_t borderWidths = 0;
  uint8_t rowSpan = 1, columnSpan = 1;
  uint16_t background = 0;
};
inline std::string CellBegin(const Cell& cell = {}, uint8_t signature = 0xA4) {
  return ByteRecord(signature, RecordBody()
                                   .Byte(cell.row)
                                   .Byte(cell.column)
                                   .Word(cell.leftMargin)
                                   .Word(cell.rightMargin)
                                   .Word(cell.width)
                                   .Byte(cell.borderTypes)
                                   .Byte(cell.flags)
                                   .Word(cell.borderWidths)
                                   .Byte(cell.rowSpan)
                                   .Byte(cell.columnSpan)
                                   .Word(cell.background)
                                   .AsText());
}
inline std::string CellAt(uint8_t row, uint8_t column) {
  Cell cell;
  cell.row = row;
  cell.column = column;
  return CellBegin(cell);
}

// A colour value: flags word, red, green, blue, one unused byte.
inline std::string ColourValue(uint16_t flags, uint8_t red, uint8_t green, uint8_t blue) {
  return RecordBody().Word(flags).Byte(red).Byte(green).Byte(blue).Byte(0).AsText();
}
// Cell colours (211): the first colour value, then the second as its variable part.
inline std::string CellColours(const std::string& first, const std::string& second = "") {
  return ByteRecord(0xD3, first + second);
}
inline std::string RowHeight(uint16_t height) { return ByteRecord(0xE2, WordBytes(height)); }
inline std::string ImageRepeat(uint8_t mode) { return WordRecord(0xFFEE, RecordBody().Byte(mode).Zeros(5).AsText()); }
// A cell image (-136): a resource record naming an image resource of this database.
inline std::string CellImage(const std::string& name) {
  std::string record = ResourceRecord(0, 3, 4, name, std::string(8, '\0'));
  PutWord(record, 0, 0xFF78);
  return record;
}
// Id names: the table's (-134) and a cell's (-133).
inline std::string CellIdName(const std::string& id) {
  std::string record = IdNameRecord(id);
  PutWord(record, 0, 0xFF7B);
  return record;
}

inline std::string Timer(uint32_t interval) { return ByteRecord(0xE1, RecordBody().Dword(interval).Zeros(8).AsText()); }
inline std::string Transition(uint16_t type) { return WordRecord(0xFFE8, RecordBody().Word(type).Zeros(8).AsText()); }
// A border (-4, 58 bytes) with its top width at 10.
inline std::string Border(uint16_t topWidth) {
  return WordRecord(0xFFFC, RecordBody().Zeros(6).Word(topWidth).Zeros(46).AsText());
}
// The table extension (-164, 48 bytes): equal tab sizes, indent, the font data's length, then
// the font data (font id, four more bytes, the label colour).
inline std::string TableExtension(uint16_t equalTabs, uint16_t indent, const std::string& fontData) {
  return WordRecord(0xFF5C, RecordBody()
                                .Zeros(8)
                                .Word(equalTabs)
                                .Word(indent)
                                .Zeros(24)
                                .Word(static_cast<uint16_t>(fontData.size()))
                                .Zeros(6)
                                .Text(fontData)
                                .AsText());
}
// A table label (-29, 140 bytes): its text from 4, its flags at 138.
inline std::string TableLabel(const std::string& text, uint16_t flags) {
  std::string body = text;
  body.resize(134, '\0');
  return WordRecord(0xFFE3, body + WordBytes(flags));
}
// Begin and End records around a range of the pre-table begin's records.
inline std::string PreTableRangeBegin() { return ByteRecord(0xDD, WordBytes(0) + WordBytes(0xFFFB)); }
inline std::string PreTableRangeEnd() { return EndRecord(0xFFFB); }
inline std::string Paragraph() { return ByteRecord(0x81, ""); }

// A rich-text body of the records.
inline std::unique_ptr<CKRVItemComposite> Body(const std::string& records) {
  const std::string value = WordBytes(TYPE_COMPOSITE) + records;
  KRVSTATUS status = 0;
  return std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
}

// What one walk over a body wrote and where it stopped.
struct WalkResult {
  std::vector<std::string> names;  // the tables' display names, in the order written
  int32_t closingIndex = 0;        // the record index the walk ended on
  size_t closingRecord = 0;        // the position of that record in the body
  int32_t counter = 0;
};

class TableDocuments : public PartDocuments {
 protected:
  // Walks from record `first` (index 10) of the body with the table counter at `counter`.
  WalkResult Walk(const std::vector<std::string>& records, size_t first = 0, int32_t counter = 0) {
    std::string bytes;
    for (const std::string& record : records) bytes += record;
    body_ = Body(bytes);
    EXPECT_EQ(body_->GetRecordCount(), records.size());
    auto at = std::next(body_->GetRecords().begin(), static_cast<std::ptrdiff_t>(first));
    WalkResult result;
    result.closingIndex = 10;
    result.counter = counter;
    EXPECT_EQ(element_->AddTables(BodyPosition{body_.get(), &at}, &result.closingIndex, &result.counter, fonts_), 0u);
    result.closingRecord = static_cast<size_t>(std::distance(body_->GetRecords().begin(), at));
    for (CQORDNode* table : Tables()) result.names.push_back(Text(table->GetNoteId(), "fspvName_WB"));
    return result;
  }
  std::vector<CQORDNode*> Tables() const {
    std::vector<CQORDNode*> tables;
    CQORDNode* group = nullptr;
    if (element_->FindChildByName("Tables", &group) != 0) return tables;
    for (const auto& child : group->GetChildren()) tables.push_back(child.get());
    return tables;
  }
  std::vector<NOTEID> Cells(size_t table) const {
    std::vector<NOTEID> cells;
    CQORDNode* group = nullptr;
    if (Tables().at(table)->FindChildByName("Table Cells", &group) != 0) return cells;
    for (const auto& child : group->GetChildren()) cells.push_back(child->GetNoteId());
    return cells;
  }

  // A form of its own for the next walk.
  void NewElement() { element_ = AddElement<CQORDForm>(root_.get(), ("Form" + std::to_string(++forms_)).c_str()); }

  std::unique_ptr<CKRVItemComposite> body_;
  CKRVFontList fonts_;
  int forms_ = 0;
};

}  // namespace qord_test
