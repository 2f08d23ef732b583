// The view format's rewrite: one pass over the stored structures in their order, the column
// section through the checked layout reader, the later groups through a bounded cursor. A
// structure whose lengths run past the value ends the walk: the rest is copied unchanged.
#include "design/itemvalues/ItemViewFormat.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/OdsLengths.h"
#include "richtext/buffer/RecordReader.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/CDHRef.h"
#include "richtext/records/FixedPart.h"
#include "richtext/rewrite/ReferenceCollector.h"
#include "rivov/ods.h"

namespace {

// The lengths a column format 4 holds of the texts after it.
constexpr std::array<uint32_t, 4> kFormat4LengthOffsets = {8, 12, 16, 33};
constexpr uint8_t kTwistiePad = 0, kBackgroundPad = '?';

// Location code of a column entry and the detail kinds its parts are reported under.
constexpr int32_t kLocationColumn = 13;
enum : int32_t {
  kDetailFormula = 4,
  kDetailHideFormula = 7,
  kDetailName = 8,
  kDetailTitle = 13,
  kDetailConstant = 83,
  kDetailTwistie = 122,
  kDetailBackground = 141,
  kDetailOnlineName = 142,
  kDetailAttributes = 159,
  kDetailComposite = 160,
  kDetailAlias = 161,
};

// Parts of the column section offered as text, in stored order, with their kinds.
struct ColumnTextPart {
  ViewColumnPart part;
  int32_t kind;
  int32_t detailKind;
};
constexpr ColumnTextPart kColumnTextParts[] = {
    {VIEW_PART_ITEM_NAME, TEXT_PART_NAME, kDetailName},
    {VIEW_PART_TITLE, TEXT_PART_TEXT, kDetailTitle},
    {VIEW_PART_FORMULA, TEXT_PART_FORMULA, kDetailFormula},
};

// A column format 2 as read, and where its copy was written.
struct Format2Copy {
  std::array<uint8_t, VIEW_FORMAT2_LENGTH> bytes;
  uint16_t outOffset;
  uint16_t Word(uint32_t offset) const { return ReadLittleWord(bytes.data() + offset); }
  uint16_t Flags() const { return Word(VIEW_FORMAT2_FLAGS_OFFSET); }
};

// Pushes a column entry and pops it on every way out.
class ColumnEntry {
 public:
  ColumnEntry(CKRVLocationPath* path, const std::string& name) : m_path(path) {
    if (m_path && m_path->Push(kLocationColumn, name.c_str(), static_cast<uint16_t>(name.size()))) m_path = nullptr;
  }
  ~ColumnEntry() {
    if (m_path) CKRVLocationPath::Pop(m_path);
  }
  ColumnEntry(const ColumnEntry&) = delete;
  ColumnEntry& operator=(const ColumnEntry&) = delete;

 private:
  CKRVLocationPath* m_path;
};

class ViewFormatRewrite {
 public:
  ViewFormatRewrite(const CKRVItemViewFormat& value, uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                    TextRewriteCallback callback, void* userData)
      : m_value(value), m_bytes(value.GetData()), m_length(value.GetLength()), m_flags(flags), m_out(out),
        m_path(path), m_callback(callback), m_userData(userData) {}

  KRVSTATUS Run();

 private:
  const CKRVItemViewFormat& m_value;
  const uint8_t* m_bytes;
  uint32_t m_length;
  uint32_t m_cursor = 0;
  uint32_t m_flags;
  CKRVGrowBuffer* m_out;
  CKRVLocationPath* m_path;
  TextRewriteCallback m_callback;
  void* m_userData;
  std::vector<std::string> m_columnNames;
  std::vector<Format2Copy> m_formats2;
  bool m_damaged = false;  // a later structure did not fit: the rest goes out unchanged

  // The column section.
  KRVSTATUS RewriteColumns(const ViewFormatLayout& layout);
  KRVSTATUS RewriteColumn(uint16_t index, const ViewColumnLayout& column, uint8_t* format);
  KRVSTATUS RewriteConstant(const uint8_t* constant, uint16_t* length);
  // The groups after it; each answers 0 with m_damaged set when its bytes do not fit.
  KRVSTATUS RewriteFormats2();
  KRVSTATUS RewriteFormat2Data(Format2Copy* copy);
  KRVSTATUS RewriteBackground();
  KRVSTATUS RewriteExtensions();
  KRVSTATUS RewriteFormat5();
  KRVSTATUS RewriteAlias();
  KRVSTATUS RewriteFormat6();
  KRVSTATUS RewriteImage(const uint8_t* record, uint16_t length, uint8_t pad, uint16_t* written);
  KRVSTATUS RewriteRawText(uint8_t* record, uint32_t lengthOffset, int32_t detailKind);

  // Cursor helpers.
  bool Fits(uint32_t length) const { return m_cursor + uint64_t{length} <= m_length; }
  bool Remains() const { return !m_damaged && m_cursor < m_length; }
  const uint8_t* Cursor() const { return m_bytes + m_cursor; }
  KRVSTATUS Copy(uint32_t length) {
    const KRVSTATUS status = m_out->AppendBytes(Cursor(), length);
    if (status == 0) m_cursor += length;
    return status;
  }
  KRVSTATUS CopyRest() { return m_cursor < m_length ? Copy(m_length - m_cursor) : 0; }
  KRVSTATUS Damaged() {
    m_damaged = true;
    return 0;
  }
  void SetDetail(int32_t kind) const {
    if (m_path) m_path->SetDetailKind(kind);
  }
  const std::string& ColumnName(size_t index) const {
    static const std::string kNone;
    return index < m_columnNames.size() ? m_columnNames[index] : kNone;
  }
};

// The column's label: its title, or its item name when the title is empty; cut at a NUL.
std::string ColumnLabel(const uint8_t* value, const ViewColumnLayout& column) {
  const bool titled = column.lengths[VIEW_PART_TITLE] != 0;
  const ViewColumnPart part = titled ? VIEW_PART_TITLE : VIEW_PART_ITEM_NAME;
  const char* text = reinterpret_cast<const char*>(value + column.PartOffset(part));
  return std::string(text, strnlen(text, column.lengths[part]));
}

KRVSTATUS ViewFormatRewrite::Run() {
  ViewFormatLayout layout;
  if (m_length < OdsLength(ODS_VIEW_FORMAT_HEADER) || m_bytes[VIEW_HEADER_LAYOUT_OFFSET] != 0 ||
      !ReadViewFormatLayout(m_bytes, m_length, &layout))
    return CopyRest();
  if (KRVSTATUS status = RewriteColumns(layout)) return status;
  m_cursor = layout.dataEnd;
  if (KRVSTATUS status = RewriteFormats2()) return status;
  if (!m_damaged) {
    if (KRVSTATUS status = RewriteExtensions()) return status;
  }
  return CopyRest();
}

KRVSTATUS ViewFormatRewrite::RewriteColumns(const ViewFormatLayout& layout) {
  if (KRVSTATUS status = m_out->AppendBytes(m_bytes, layout.formatsOffset)) return status;
  const uint32_t formatLength = OdsLength(ODS_VIEW_COLUMN_FORMAT);
  uint32_t formatsAt = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(static_cast<uint32_t>(layout.columns.size()) * formatLength))
    return status;
  for (uint16_t i = 0; i < layout.columns.size(); ++i) {
    const ViewColumnLayout& column = layout.columns[i];
    std::vector<uint8_t> format(m_bytes + column.formatOffset, m_bytes + column.formatOffset + formatLength);
    m_columnNames.push_back(ColumnLabel(m_bytes, column));
    if (KRVSTATUS status = RewriteColumn(i, column, format.data())) return status;
    std::memcpy(m_out->GetData() + formatsAt, format.data(), formatLength);
    formatsAt += formatLength;
  }
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteColumn(uint16_t index, const ViewColumnLayout& column, uint8_t* format) {
  const uint8_t* format2 = nullptr;
  const uint8_t *hide = nullptr, *twistie = nullptr;
  const bool shared = m_value.FindFormat2Parts(index, &format2, &hide, &twistie) == 0 &&
                      (ReadLittleWord(format2 + VIEW_FORMAT2_FLAGS_OFFSET) & VIEW_COLUMN_SHARED);
  ColumnEntry entry(m_path, m_columnNames.back());
  uint8_t* lengths = format + VIEW_COLUMN_LENGTHS_OFFSET;
  std::string itemName;  // the rewritten item name, the formula's column-item context
  for (const ColumnTextPart& part : kColumnTextParts) {
    const uint8_t* text = m_bytes + column.PartOffset(part.part);
    uint16_t length = column.lengths[part.part];
    const uint16_t start = m_out->GetUsed();
    SetDetail(part.detailKind);
    KRVSTATUS status = 0;
    if (part.part == VIEW_PART_FORMULA) {
      if (m_path) m_path->SetColumnItem(itemName.data(), static_cast<uint16_t>(itemName.size()));
      status = shared ? m_out->AppendBytes(text, length)
                      : RewriteTextPart(part.kind, text, &length, m_flags, m_out, m_path, m_callback, m_userData);
      if (m_path) m_path->SetColumnItem(nullptr, 0);
    } else {
      status = RewriteTextPart(part.kind, text, &length, m_flags, m_out, m_path, m_callback, m_userData);
      if (part.part == VIEW_PART_ITEM_NAME && status == 0)
        itemName.assign(reinterpret_cast<const char*>(m_out->GetData() + start), length);
    }
    if (status) return status;
    WriteLittleWord(lengths + 2 * part.part, length);
  }
  uint16_t constantLength = column.lengths[VIEW_PART_CONSTANT];
  if (constantLength == 0) return 0;
  if (KRVSTATUS status = RewriteConstant(m_bytes + column.PartOffset(VIEW_PART_CONSTANT), &constantLength))
    return status;
  WriteLittleWord(lengths + 2 * VIEW_PART_CONSTANT, constantLength);
  return 0;
}

// A constant value: its data type word, then the value rewritten by its own item value. A
// length below the type word cannot be read and is copied unchanged.
KRVSTATUS ViewFormatRewrite::RewriteConstant(const uint8_t* constant, uint16_t* length) {
  if (*length <= 2) return m_out->AppendBytes(constant, *length);
  const uint16_t start = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendBytes(constant, 2)) return status;
  std::unique_ptr<CKRVItemValue> value;
  CreateItemValue(ReadLittleWord(constant), constant + 2, static_cast<uint16_t>(*length - 2), 0, &value);
  if (!value) return MSG_OUT_OF_MEMORY;
  SetDetail(kDetailConstant);
  void* state = nullptr;
  if (KRVSTATUS status = value->Rewrite(m_flags, m_out, m_path, m_callback, m_userData, &state)) return status;
  *length = static_cast<uint16_t>(m_out->GetUsed() - start);
  return 0;
}

// Table format 2, the column formats 2, table format 3 and the columns' format-2 data, table
// format 4 and the background image.
KRVSTATUS ViewFormatRewrite::RewriteFormats2() {
  const uint32_t table2Length = OdsLength(ODS_VIEW_TABLE_FORMAT2);
  if (!Remains()) return 0;
  if (!Fits(table2Length)) return Damaged();
  if (KRVSTATUS status = Copy(table2Length)) return status;
  for (size_t j = 0; j < m_columnNames.size() && Remains(); ++j) {
    if (!Fits(VIEW_FORMAT2_LENGTH) || ReadLittleWord(Cursor()) != VIEW_FORMAT2_SIGNATURE) return Damaged();
    Format2Copy copy;
    std::memcpy(copy.bytes.data(), Cursor(), VIEW_FORMAT2_LENGTH);
    copy.outOffset = m_out->GetUsed();
    if (KRVSTATUS status = Copy(VIEW_FORMAT2_LENGTH)) return status;
    m_formats2.push_back(copy);
  }
  const uint16_t table3Length = OwnOdsLength(VIEW_TABLE_FORMAT5_TYPE);
  if (!Remains()) return 0;
  if (!Fits(table3Length)) return Damaged();
  const bool background = ReadLittleWord(Cursor() + VIEW_TABLE5_FLAGS_OFFSET) & VIEW_TABLE5_BACKGROUND_IMAGE;
  if (KRVSTATUS status = Copy(table3Length)) return status;
  for (size_t j = 0; j < m_formats2.size() && !m_damaged; ++j) {
    ColumnEntry entry(m_path, ColumnName(j));
    if (KRVSTATUS status = RewriteFormat2Data(&m_formats2[j])) return status;
  }
  const uint16_t table4Length = OwnOdsLength(VIEW_TABLE_FORMAT6_TYPE);
  if (!Remains()) return 0;
  if (!Fits(table4Length)) return Damaged();
  if (KRVSTATUS status = Copy(table4Length)) return status;
  return background && Remains() ? RewriteBackground() : 0;
}

// One column's hide formula and twistie image; the copy of its column format 2 is written
// back with their new lengths, also when the data ran past the value.
KRVSTATUS ViewFormatRewrite::RewriteFormat2Data(Format2Copy* copy) {
  KRVSTATUS status = 0;
  uint16_t hideLength = copy->Word(VIEW_FORMAT2_HIDE_LENGTH_OFFSET);
  const uint16_t twistieLength = copy->Word(VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET);
  if (!Fits(hideLength)) {
    Damaged();
  } else {
    SetDetail(kDetailHideFormula);
    const uint8_t* hide = Cursor();
    status = RewriteTextPart(TEXT_PART_FORMULA, hide, &hideLength, m_flags, m_out, m_path, m_callback, m_userData);
    if (status == 0) {
      m_cursor += copy->Word(VIEW_FORMAT2_HIDE_LENGTH_OFFSET);
      WriteLittleWord(copy->bytes.data() + VIEW_FORMAT2_HIDE_LENGTH_OFFSET, hideLength);
    }
  }
  if (status == 0 && !m_damaged && twistieLength != 0 && twistieLength != VIEW_NO_TWISTIE) {
    const uint32_t stored =
        Fits(VIEW_IMAGE_LENGTH_OFFSET + 2) ? (ReadLittleWord(Cursor() + VIEW_IMAGE_LENGTH_OFFSET) + 1u) & ~1u : 0;
    if (stored < VIEW_IMAGE_LENGTH_OFFSET + 2 || !Fits(stored)) {
      Damaged();
    } else {
      SetDetail(kDetailTwistie);
      uint16_t written = 0;
      status = RewriteImage(Cursor(), static_cast<uint16_t>(stored), kTwistiePad, &written);
      if (status == 0) {
        m_cursor += stored;
        WriteLittleWord(copy->bytes.data() + VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET, written);
      }
    }
  }
  std::memcpy(m_out->GetData() + copy->outOffset, copy->bytes.data(), VIEW_FORMAT2_LENGTH);
  return status;
}

KRVSTATUS ViewFormatRewrite::RewriteBackground() {
  if (!Fits(VIEW_IMAGE_LENGTH_OFFSET + 2)) return Damaged();
  const uint16_t length = ReadLittleWord(Cursor() + VIEW_IMAGE_LENGTH_OFFSET);
  const uint32_t stored = (length + 1u) & ~1u;
  if (length < VIEW_IMAGE_LENGTH_OFFSET + 2 || !Fits(stored)) return Damaged();
  SetDetail(kDetailBackground);
  uint16_t written = 0;
  if (KRVSTATUS status = RewriteImage(Cursor(), length, kBackgroundPad, &written)) return status;
  m_cursor += stored;
  return 0;
}

// An image record: its links collected in the reference pass (the bytes then copied), else
// rewritten by the record; padded to even length with `pad`.
KRVSTATUS ViewFormatRewrite::RewriteImage(const uint8_t* record, uint16_t length, uint8_t pad, uint16_t* written) {
  const uint16_t start = m_out->GetUsed();
  const RecordPartWriter writer{m_flags, m_out, m_path, m_callback, m_userData};
  if (KRVSTATUS status = RewriteWrappedLink(record, length, writer)) return status;
  if ((m_out->GetUsed() - start) % 2 != 0) {
    if (KRVSTATUS padStatus = m_out->AppendBytes(&pad, 1)) return padStatus;
  }
  *written = static_cast<uint16_t>(m_out->GetUsed() - start);
  return 0;
}

// The five passes of column records announced by the column flags, each in column order.
KRVSTATUS ViewFormatRewrite::RewriteExtensions() {
  struct Pass {
    uint16_t flag;
    KRVSTATUS (ViewFormatRewrite::*rewrite)();
  };
  static constexpr Pass kPasses[] = {
      {VIEW_COLUMN_HAS_FORMAT3, nullptr}, {VIEW_COLUMN_HAS_FORMAT4, nullptr},
      {VIEW_COLUMN_HAS_FORMAT5, &ViewFormatRewrite::RewriteFormat5}, {VIEW_COLUMN_SHARED, &ViewFormatRewrite::RewriteAlias},
      {VIEW_COLUMN_HAS_FORMAT6, &ViewFormatRewrite::RewriteFormat6},
  };
  for (const Pass& pass : kPasses) {
    for (size_t j = 0; j < m_formats2.size(); ++j) {
      if (!Remains()) return 0;
      if (!(m_formats2[j].Flags() & pass.flag)) continue;
      if (pass.rewrite) {
        if (KRVSTATUS status = (this->*pass.rewrite)()) return status;
        continue;
      }
      // Column formats 3 and 4 and the bytes they count are passed through.
      const bool format3 = pass.flag == VIEW_COLUMN_HAS_FORMAT3;
      const uint16_t fixed = OwnOdsLength(format3 ? VIEW_COLUMN_FORMAT3_TYPE : VIEW_COLUMN_FORMAT4_TYPE);
      if (!Fits(fixed)) return Damaged();
      uint32_t extra = 0;
      if (format3) {
        for (uint32_t k = 0; k < VIEW_FORMAT3_COUNT; ++k) extra += Cursor()[VIEW_FORMAT3_COUNTS_OFFSET + k];
      } else {
        for (uint32_t offset : kFormat4LengthOffsets) extra += ReadLittleWord(Cursor() + offset);
        extra &= 0xFFFF;
      }
      if (!Fits(fixed + extra)) return Damaged();
      if (KRVSTATUS status = Copy(fixed + extra)) return status;
    }
  }
  return 0;
}

// A text behind a raw record whose 16-bit length is at `lengthOffset` of the record's copy:
// offered as text, the new length stored in the copy. A stored NUL pad byte behind an odd
// length is stepped over, and an odd new text gets one, so that the pad a reader expects is
// kept. Answers 0 with m_damaged set when the text runs past the value.
KRVSTATUS ViewFormatRewrite::RewriteRawText(uint8_t* record, uint32_t lengthOffset, int32_t detailKind) {
  const uint16_t stored = ReadLittleWord(record + lengthOffset);
  if (!Fits(stored)) return Damaged();
  uint16_t length = stored;
  SetDetail(detailKind);
  const uint16_t start = m_out->GetUsed();
  if (KRVSTATUS status = RewriteTextPart(TEXT_PART_TEXT, Cursor(), &length, m_flags, m_out, m_path, m_callback,
                                         m_userData))
    return status;
  if (KRVSTATUS status = m_out->PadToEven(start)) return status;
  WriteLittleWord(record + lengthOffset, length);
  m_cursor += stored;
  if (stored % 2 != 0 && Fits(1) && *Cursor() == 0) ++m_cursor;
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteFormat5() {
  const uint16_t fixed = OwnOdsLength(VIEW_COLUMN_FORMAT5_TYPE);
  if (!Fits(fixed)) return Damaged();
  std::vector<uint8_t> record(Cursor(), Cursor() + fixed);
  const uint16_t at = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(fixed)) return status;
  m_cursor += fixed;
  const KRVSTATUS status = RewriteRawText(record.data(), VIEW_FORMAT5_TEXT_LENGTH_OFFSET, kDetailOnlineName);
  std::memcpy(m_out->GetData() + at, record.data(), fixed);
  return status;
}

KRVSTATUS ViewFormatRewrite::RewriteAlias() {
  if (!Fits(2)) return Damaged();
  const uint16_t stored = ReadLittleWord(Cursor());
  if (!Fits(2u + stored)) return Damaged();
  m_cursor += 2;
  const uint16_t at = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(2)) return status;
  SetDetail(kDetailAlias);
  uint16_t length = stored;
  KRVSTATUS status = 0;
  if (ReferenceCollector* collector = CollectorOf(m_callback, m_userData)) {
    const char* alias = reinterpret_cast<const char*>(Cursor());
    const std::string name(alias, strnlen(alias, stored));
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SHARED_COLUMN, name.c_str(), m_path, &reference);
    if (reference && collector->references) status = AddDesignReference(collector->references, std::move(reference));
    if (status == 0) status = m_out->AppendBytes(Cursor(), stored);
  } else {
    status = RewriteTextPart(TEXT_PART_TEXT, Cursor(), &length, m_flags, m_out, m_path, m_callback, m_userData);
  }
  if (status) return status;
  WriteLittleWord(m_out->GetData() + at, length);
  m_cursor += stored;
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteFormat6() {
  if (!Fits(2) || ReadLittleWord(Cursor()) != VIEW_COLUMN_FORMAT6_SIGNATURE) return 0;
  const uint16_t fixed = OwnOdsLength(VIEW_COLUMN_FORMAT6_TYPE);
  if (!Fits(fixed)) return Damaged();
  std::vector<uint8_t> record(Cursor(), Cursor() + fixed);
  const uint16_t at = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(fixed)) return status;
  m_cursor += fixed;
  KRVSTATUS status = RewriteRawText(record.data(), VIEW_FORMAT6_TEXT_A_OFFSET, kDetailComposite);
  if (status == 0 && !m_damaged) status = RewriteRawText(record.data(), VIEW_FORMAT6_TEXT_B_OFFSET, kDetailAttributes);
  std::memcpy(m_out->GetData() + at, record.data(), fixed);
  return status;
}

}  // namespace

KRVSTATUS CKRVItemViewFormat::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                      TextRewriteCallback callback, void* userData, void**) {
  InitOdsLengthTable();
  ViewFormatRewrite rewrite(*this, flags, out, path, callback, userData);
  return rewrite.Run();
}

KRVSTATUS CKRVItemViewFormat::FindFormat2Parts(uint16_t column, const uint8_t** format2, const uint8_t** hideFormula,
                                               const uint8_t** twistie) const {
  *format2 = *hideFormula = *twistie = nullptr;
  const uint8_t* value = GetData();
  const uint32_t length = GetLength();
  ViewFormatLayout layout;
  if (!ReadViewFormatLayout(value, length, &layout) || column >= layout.columns.size()) return MSG_ENTRY_NOT_FOUND;
  const uint64_t table2End = uint64_t{layout.dataEnd} + OdsLength(ODS_VIEW_TABLE_FORMAT2);
  if (layout.dataEnd >= length || table2End >= length) return MSG_ENTRY_NOT_FOUND;
  uint64_t at = table2End;
  const uint64_t formats2End = at + uint64_t{layout.columns.size()} * VIEW_FORMAT2_LENGTH;
  if (formats2End > length) return MSG_ENTRY_NOT_FOUND;
  uint64_t data = formats2End + OwnOdsLength(VIEW_TABLE_FORMAT5_TYPE);
  const bool hasData = formats2End < length && data < length;
  for (uint16_t j = 0; j <= column; ++j, at += VIEW_FORMAT2_LENGTH) {
    const uint8_t* record = value + at;
    if (ReadLittleWord(record) != VIEW_FORMAT2_SIGNATURE) return MSG_ENTRY_NOT_FOUND;
    *format2 = record;
    if (!hasData) continue;
    const uint16_t hideLength = ReadLittleWord(record + VIEW_FORMAT2_HIDE_LENGTH_OFFSET);
    const uint16_t twistieLength = ReadLittleWord(record + VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET);
    *hideFormula = hideLength != 0 && data + hideLength <= length ? value + data : nullptr;
    data += hideLength;
    *twistie = nullptr;
    if (twistieLength == 0 || twistieLength == VIEW_NO_TWISTIE) continue;
    if (data + VIEW_IMAGE_LENGTH_OFFSET + 2 > length) return MSG_ENTRY_NOT_FOUND;
    const uint32_t stored = (ReadLittleWord(value + data + VIEW_IMAGE_LENGTH_OFFSET) + 1u) & ~1u;
    if (data + stored > length) return MSG_ENTRY_NOT_FOUND;
    *twistie = value + data;
    data += stored;
  }
  return 0;
}
