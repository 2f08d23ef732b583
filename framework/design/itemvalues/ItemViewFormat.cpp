// The view format's rewrite: one pass over the stored structures in their order, the column
// section through the checked layout reader, the later parts through the part walk. A part
// whose lengths run past the value ends the walk: the rest is copied unchanged.
#include "design/itemvalues/ItemViewFormat.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/ViewFormatLayout.h"
#include "design/itemvalues/ViewFormatPartWalk.h"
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
// The detail kinds of a column format's texts in stored order; 0 is a text passed through.
constexpr int32_t kFormat5Details[] = {kDetailOnlineName, 0};
constexpr int32_t kFormat6Details[] = {kDetailComposite, kDetailAttributes};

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

  // The column section.
  KRVSTATUS RewriteColumns(const ViewFormatLayout& layout);
  KRVSTATUS RewriteColumn(uint16_t index, const ViewColumnLayout& column, uint8_t* format);
  KRVSTATUS RewriteConstant(const uint8_t* constant, uint16_t* length);
  // The parts after it, as the walk hands them out; a part the table does not name is copied.
  using LaterPartRewrite = KRVSTATUS (ViewFormatRewrite::*)(const ViewFormatPart&);
  static const LaterPartRewrite kLaterPartRewrites[VIEW_LATER_KIND_COUNT];
  KRVSTATUS RewriteLaterParts(const ViewFormatLayout& layout);
  KRVSTATUS RewriteFormat2(const ViewFormatPart& part);
  KRVSTATUS RewriteFormat2Data(const ViewFormatPart& part);
  KRVSTATUS RewriteBackground(const ViewFormatPart& part);
  KRVSTATUS RewriteFormatTexts(const ViewFormatPart& part);
  KRVSTATUS RewriteAlias(const ViewFormatPart& part);
  KRVSTATUS RewriteImage(const uint8_t* record, uint16_t length, uint8_t pad, uint16_t* written);

  // Cursor helpers.
  const uint8_t* Cursor() const { return m_bytes + m_cursor; }
  KRVSTATUS Copy(uint32_t length) {
    const KRVSTATUS status = m_out->AppendBytes(Cursor(), length);
    if (status == 0) m_cursor += length;
    return status;
  }
  KRVSTATUS CopyRest() { return m_cursor < m_length ? Copy(m_length - m_cursor) : 0; }
  void SetDetail(int32_t kind) const {
    if (m_path) m_path->SetDetailKind(kind);
  }
  const std::string& ColumnName(size_t index) const {
    static const std::string kNone;
    return index < m_columnNames.size() ? m_columnNames[index] : kNone;
  }
};

// The rewrite of each kind of later part, in the walk's order; none copies the part as stored.
const ViewFormatRewrite::LaterPartRewrite ViewFormatRewrite::kLaterPartRewrites[VIEW_LATER_KIND_COUNT] = {
    nullptr,                                  // table format 2
    &ViewFormatRewrite::RewriteFormat2,
    nullptr,                                  // the V5 table format
    &ViewFormatRewrite::RewriteFormat2Data,
    nullptr,                                  // the V6 table format
    &ViewFormatRewrite::RewriteBackground,
    nullptr,                                  // column format 3 and its texts
    nullptr,                                  // column format 4 and its texts
    &ViewFormatRewrite::RewriteFormatTexts,   // column format 5
    &ViewFormatRewrite::RewriteAlias,
    &ViewFormatRewrite::RewriteFormatTexts,   // column format 6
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
  if (KRVSTATUS status = RewriteLaterParts(layout)) return status;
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

// The parts behind the column section, one by one as the walk hands them out.
KRVSTATUS ViewFormatRewrite::RewriteLaterParts(const ViewFormatLayout& layout) {
  ViewFormatPartWalk walk(m_bytes, m_length, layout);
  ViewFormatPart part;
  while (walk.Next(&part)) {
    m_cursor = part.offset;
    const LaterPartRewrite rewrite = kLaterPartRewrites[part.kind];
    if (KRVSTATUS status = rewrite ? (this->*rewrite)(part) : Copy(part.end - part.offset)) return status;
  }
  for (const Format2Copy& copy : m_formats2)
    std::memcpy(m_out->GetData() + copy.outOffset, copy.bytes.data(), VIEW_FORMAT2_LENGTH);
  m_cursor = walk.GetPosition();
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteFormat2(const ViewFormatPart& part) {
  Format2Copy copy;
  std::memcpy(copy.bytes.data(), Cursor(), VIEW_FORMAT2_LENGTH);
  copy.outOffset = m_out->GetUsed();
  m_formats2.push_back(copy);
  return Copy(part.fixedLength);
}

// One column's hide formula and twistie image; their new lengths go into the copy of the
// column's format 2.
KRVSTATUS ViewFormatRewrite::RewriteFormat2Data(const ViewFormatPart& part) {
  ColumnEntry entry(m_path, ColumnName(part.column));
  uint8_t* format2 = m_formats2[part.column].bytes.data();
  const ViewFormatPiece& hide = part.pieces[0];
  uint16_t hideLength = hide.length;
  SetDetail(kDetailHideFormula);
  if (KRVSTATUS status = RewriteTextPart(TEXT_PART_FORMULA, m_bytes + hide.offset, &hideLength, m_flags, m_out,
                                         m_path, m_callback, m_userData))
    return status;
  WriteLittleWord(format2 + VIEW_FORMAT2_HIDE_LENGTH_OFFSET, hideLength);
  m_cursor = part.end;
  if (part.pieceCount < 2) return 0;
  const ViewFormatPiece& twistie = part.pieces[1];
  SetDetail(kDetailTwistie);
  uint16_t written = 0;
  if (KRVSTATUS status = RewriteImage(m_bytes + twistie.offset, twistie.length, kTwistiePad, &written))
    return status;
  WriteLittleWord(format2 + VIEW_FORMAT2_TWISTIE_LENGTH_OFFSET, written);
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteBackground(const ViewFormatPart& part) {
  SetDetail(kDetailBackground);
  uint16_t written = 0;
  if (KRVSTATUS status = RewriteImage(m_bytes + part.pieces[0].offset, part.pieces[0].length, kBackgroundPad,
                                      &written))
    return status;
  m_cursor = part.end;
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

// A column format 5 or 6: its texts offered under their detail kinds (a kind of 0 is copied
// as stored, its pad included), their new lengths kept in the copy of the record written
// ahead of them. A rewritten odd text gets the NUL pad a reader expects.
KRVSTATUS ViewFormatRewrite::RewriteFormatTexts(const ViewFormatPart& part) {
  const int32_t* detailKinds = part.kind == VIEW_LATER_FORMAT5 ? kFormat5Details : kFormat6Details;
  std::vector<uint8_t> record(Cursor(), Cursor() + part.fixedLength);
  const uint32_t at = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(part.fixedLength)) return status;
  for (uint32_t i = 0; i < part.pieceCount; ++i) {
    const ViewFormatPiece& piece = part.pieces[i];
    KRVSTATUS status = 0;
    if (detailKinds[i] == 0) {
      status = m_out->AppendBytes(m_bytes + piece.offset, piece.length + (piece.padded ? 1u : 0u));
    } else {
      uint16_t length = piece.length;
      const uint32_t start = m_out->GetUsed();
      SetDetail(detailKinds[i]);
      status = RewriteTextPart(TEXT_PART_TEXT, m_bytes + piece.offset, &length, m_flags, m_out, m_path, m_callback,
                               m_userData);
      if (status == 0) status = m_out->PadToEven(start);
      WriteLittleWord(record.data() + piece.lengthOffset, length);
    }
    if (status) return status;
  }
  std::memcpy(m_out->GetData() + at, record.data(), part.fixedLength);
  m_cursor = part.end;
  return 0;
}

KRVSTATUS ViewFormatRewrite::RewriteAlias(const ViewFormatPart& part) {
  const ViewFormatPiece& alias = part.pieces[0];
  const uint32_t at = m_out->GetUsed();
  if (KRVSTATUS status = m_out->AppendZeros(part.fixedLength)) return status;
  SetDetail(kDetailAlias);
  uint16_t length = alias.length;
  const uint8_t* text = m_bytes + alias.offset;
  KRVSTATUS status = 0;
  if (ReferenceCollector* collector = CollectorOf(m_callback, m_userData)) {
    const char* name = reinterpret_cast<const char*>(text);
    const std::string cut(name, strnlen(name, alias.length));
    std::unique_ptr<DesignReference> reference;
    CreateDesignReference(DESIGN_KIND_SHARED_COLUMN, cut.c_str(), m_path, &reference);
    if (reference && collector->references) status = AddDesignReference(collector->references, std::move(reference));
    if (status == 0) status = m_out->AppendBytes(text, alias.length);
  } else {
    status = RewriteTextPart(TEXT_PART_TEXT, text, &length, m_flags, m_out, m_path, m_callback, m_userData);
  }
  if (status) return status;
  WriteLittleWord(m_out->GetData() + at, length);
  m_cursor = part.end;
  return 0;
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
  ViewFormatLayout layout;
  if (!ReadViewFormatLayout(value, GetLength(), &layout) || column >= layout.columns.size()) return MSG_ENTRY_NOT_FOUND;
  ViewFormatPartWalk walk(value, GetLength(), layout);
  ViewFormatPart part;
  while (walk.Next(&part) && part.kind <= VIEW_LATER_FORMAT2_DATA) {
    if (part.column != column) continue;
    if (part.kind == VIEW_LATER_FORMAT2) *format2 = value + part.offset;
    if (part.kind != VIEW_LATER_FORMAT2_DATA) continue;
    if (part.pieces[0].length) *hideFormula = value + part.pieces[0].offset;
    if (part.pieceCount > 1) *twistie = value + part.pieces[1].offset;
    break;
  }
  return *format2 ? 0 : MSG_ENTRY_NOT_FOUND;
}
