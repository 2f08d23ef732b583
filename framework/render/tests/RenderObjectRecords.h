// Records of pictures and tables built by hand for the render-object tests: 8-bit bitmaps
// coded as literal runs, graphic records, table and cell records, navigator shapes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/objects/VMShapes.h"
#include "richtext/records/CDField.h"

// A fixed part of `type` in its stored form from its memory form.
template <class T>
std::string StoredForm(uint16_t type, const T& fixed) {
  std::string bytes(OdsLength(type), '\0');
  void* target = bytes.data();
  OdsWrite(&target, type, &fixed, 1);
  return bytes;
}

// A long-header record whose stored fixed part (header included) is `fixed`, with `data`.
inline std::string WithLongLength(std::string fixed, const std::string& data) {
  std::string record = fixed + data;
  WriteLittleDword(reinterpret_cast<uint8_t*>(&record[2]), static_cast<uint32_t>(record.size()));
  return record;
}
inline std::string WithByteLength(std::string record) {
  record[1] = static_cast<char>(record.size());
  return record;
}

// An 8-bit bitmap of `rows` (palette indexes) with RGB `colours`: header, colour table and
// one segment of literal runs; `bits` other than 8 keeps the header's depth only.
inline std::vector<std::string> BitmapRecords(const std::vector<std::vector<uint8_t>>& rows,
                                              const std::vector<uint8_t>& colours, uint16_t bits = 8) {
  ODS_BITMAP_HEADER_RECORD header{};
  header.Header.Signature = 149;
  header.Width = static_cast<uint16_t>(rows.empty() ? 0 : rows[0].size());
  header.Height = static_cast<uint16_t>(rows.size());
  header.BitsPerPixel = bits;
  header.SamplesPerPixel = 1;
  header.BitsPerSample = bits;
  header.SegmentCount = 1;
  header.ColorCount = static_cast<uint16_t>(colours.size() / 3);
  std::string coded;
  for (const auto& row : rows)
    for (size_t at = 0; at < row.size(); at += 63) {
      const size_t count = std::min<size_t>(63, row.size() - at);
      coded += static_cast<char>(count);
      coded.append(reinterpret_cast<const char*>(row.data() + at), count);
    }
  ODS_BITMAP_SEGMENT_RECORD segment{};
  segment.Header.Signature = 150;
  segment.ScanLines = header.Height;
  segment.DataSize = static_cast<uint16_t>(coded.size());
  ODS_BITMAP_HEADER_RECORD stored = header;
  return {WithLongLength(StoredForm(ODS_BITMAP_HEADER, stored), ""),
          WithLongLength(std::string{char(151), 0, 0, 0, 0, 0}, std::string(colours.begin(), colours.end())),
          WithLongLength(StoredForm(ODS_BITMAP_SEGMENT, segment), coded)};
}

// A graphic record: destination size in twips, the resize flag and the flag byte.
inline std::string GraphicRecord(uint16_t width = 0, uint16_t height = 0, bool resize = false, uint8_t flags = 0) {
  ODS_GRAPHIC_RECORD graphic{};
  graphic.Header.Signature = 153;
  graphic.DestWidth = width;
  graphic.DestHeight = height;
  graphic.Resize = resize ? 1 : 0;
  graphic.Version = 1;
  graphic.Flags = flags;
  return WithLongLength(StoredForm(ODS_GRAPHIC, graphic), "");
}

// A field record named `name` with its flags, data type and font (no formulas).
inline std::string FieldRecordOf(const std::string& name, uint16_t flags = 0x0080, uint16_t dataType = 0x0500,
                                 uint32_t fontId = 0x0A000001) {
  ODS_FIELD_RECORD field{};
  field.Header.Signature = 0xFF8A;
  field.Flags = flags;
  field.DataType = dataType;
  field.FontId = fontId;
  field.NameLength = static_cast<uint16_t>(name.size());
  std::string record = StoredForm(ODS_FIELD, field) + name;
  WriteLittleWord(reinterpret_cast<uint8_t*>(&record[2]), static_cast<uint16_t>(record.size()));
  return record;
}

// A hotspot begin of `type` with `data`, and the end of a hotspot run.
inline std::string HotspotRecord(uint16_t type, const std::string& data = "") {
  return WordRecord(0xFFAD, WordBytes(type) + LongBytes(0) + WordBytes(static_cast<uint16_t>(data.size())) + data);
}
inline std::string HotspotEndRecord() { return ByteRecord(0xAE, ""); }

// A button record: width in twips, caption, font and flags (edge style in the high byte).
inline std::string ButtonRecord(uint16_t width, const std::string& caption, uint32_t fontId = 0x0A000001,
                                uint16_t flags = 0) {
  return WordRecord(0xFFAB, WordBytes(flags) + WordBytes(width) + WordBytes(0) + WordBytes(0) + LongBytes(fontId) + caption);
}

// Image data of its own: an image header (pixels) and one segment with the encoded bytes.
inline std::vector<std::string> ImageRecords(const std::vector<uint8_t>& encoded, uint16_t width = 0,
                                             uint16_t height = 0) {
  const std::string header = LongRecord(0x7D, WordBytes(2) + WordBytes(width) + WordBytes(height) +
                                                  LongBytes(static_cast<uint32_t>(encoded.size())) + LongBytes(1) +
                                                  LongBytes(0) + LongBytes(0));
  const std::string data(encoded.begin(), encoded.end());
  const std::string segment = LongRecord(0x7C, WordBytes(static_cast<uint16_t>(data.size())) +
                                                   WordBytes(static_cast<uint16_t>(data.size())) + data);
  return {header, segment};
}

// A frame record: style, border widths (top, left, bottom, right), spacing and shadows
// none, and the border's colour value.
inline std::string FrameRecord(uint8_t style, uint16_t border, uint8_t red, uint8_t green, uint8_t blue) {
  std::string body = LongBytes(0) + std::string(1, static_cast<char>(style)) + std::string(1, '\0');
  for (int side = 0; side < 4; ++side) body += WordBytes(border);
  body += std::string(16, '\0');
  body += WordBytes(1) + std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), 0};
  return WordRecord(0xFFFC, body);
}

// A caption record beneath (position 0) or over (1) its picture, in `fontId`.
inline std::string CaptionRecord(const std::string& text, uint8_t position, uint32_t fontId) {
  std::string body = WordBytes(static_cast<uint16_t>(text.size() + 1)) + std::string(1, static_cast<char>(position)) +
                     LongBytes(fontId) + WordBytes(1) + std::string(4, '\0');
  body += std::string(24 - body.size(), '\0');
  return WordRecord(0xFF76, body + text + std::string(1, '\0'));
}

// A horizontal rule: flags, width and height in twips, palette index.
inline std::string RuleRecord(uint16_t flags, uint16_t width, uint16_t height, uint16_t colour = 0) {
  return WordRecord(0xFFC9, WordBytes(flags) + WordBytes(width) + WordBytes(height) + WordBytes(colour));
}

// Classic table records: the table, a cell, the end.
inline std::string TableRecord(uint16_t flags = 0, uint16_t leftMargin = 0, uint16_t verticalMargin = 0) {
  ODS_TABLE_BEGIN_RECORD table{};
  table.Header.Signature = 163;
  table.LeftMargin = leftMargin;
  table.VerticalSpace = verticalMargin;
  table.Flags = flags;
  return WithByteLength(StoredForm(ODS_TABLE_BEGIN, table));
}
struct CellSpec {
  uint8_t row = 0, column = 0;
  uint16_t left = 0, right = 1440, share = 0;
  uint8_t border = 0x55, flags = 0;
  uint16_t borderWord = 0;
  uint8_t rowSpan = 1, columnSpan = 1;
  uint16_t background = 0;
  uint8_t signature = 164;
};
inline std::string CellRecord(const CellSpec& spec) {
  ODS_TABLE_CELL_RECORD cell{};
  cell.Header.Signature = spec.signature;
  cell.Row = spec.row;
  cell.Column = spec.column;
  cell.LeftEdge = spec.left;
  cell.RightEdge = spec.right;
  cell.WidthShare = spec.share;
  cell.Border = spec.border;
  cell.Flags = spec.flags;
  cell.BorderWord = spec.borderWord;
  cell.RowSpan = spec.rowSpan;
  cell.ColumnSpan = spec.columnSpan;
  cell.BackgroundIndex = spec.background;
  return WithByteLength(StoredForm(ODS_TABLE_CELL, cell));
}

// A newer table's pre-table record: flags, rows, columns, table kind, the two scheme
// colours (RGB values as stored: red, green) and a black inner border.
inline std::string PreTableRecord(uint8_t rows, uint8_t columns, uint8_t kind = 0, uint32_t flags = 0) {
  const std::string body = LongBytes(flags) + std::string{static_cast<char>(rows), static_cast<char>(columns)} +
                           LongBytes(0) + std::string{static_cast<char>(kind), 0} + WordBytes(0) +
                           LongBytes(0x0000C0) + LongBytes(0x00C000) + WordBytes(1) + std::string(4, '\0');
  return WordRecord(0xFFFB, body);
}
inline std::string TableEndRecord(uint8_t signature = 165) { return ByteRecord(signature, LongBytes(0)); }

struct ShapeSpec {
  int16_t kind = 177;
  RECT rect{10, 10, 60, 40};
  std::string name;
  uint8_t line = 2;  // red
  uint8_t fill = 3;  // green
  uint16_t lineWidth = 1;
  uint16_t fillStyle = 1;
  uint16_t flags = 0;
  std::vector<POINT> points;
};

// A navigator shape record as stored: the byte form for kinds above 0, the word form (every field two
// bytes later) for the others.
inline std::string ShapeRecord(const ShapeSpec& spec) {
  const VMShapeKind* kind = FindVMShapeKind(spec.kind);
  const bool word = spec.kind < 0;
  const size_t shift = word ? 2 : 0;
  const uint16_t fixedLength = word ? (kind->type == 464 ? 80 : kind->type == 551 ? 82 : 76) : OdsLength(kind->type);
  std::string fixed(fixedLength, '\0');
  auto put16 = [&](size_t at, uint16_t v) { WriteLittleWord(reinterpret_cast<uint8_t*>(&fixed[at + shift]), v); };
  auto put32 = [&](size_t at, uint32_t v) { WriteLittleDword(reinterpret_cast<uint8_t*>(&fixed[at + shift]), v); };
  put32(2, static_cast<uint32_t>(spec.rect.left));
  put32(6, static_cast<uint32_t>(spec.rect.top));
  put32(10, static_cast<uint32_t>(spec.rect.right));
  put32(14, static_cast<uint32_t>(spec.rect.bottom));
  put16(18, spec.flags);
  put16(22, static_cast<uint16_t>(spec.name.size()));
  put32(24, 0x0A000001);  // Helv 10, colour 0
  const uint16_t byteType = kind->type == 464 ? ODS_VIEWMAP_RECT : kind->type == 551 ? ODS_VIEWMAP_POLYGON_BYTE
                            : kind->type == 552 ? ODS_VIEWMAP_POLYLINE_BYTE : kind->type;
  switch (byteType) {
    case ODS_VIEWMAP_RECT:
    case ODS_VIEWMAP_POLYGON_BYTE:
      put16(50, spec.line), put16(52, spec.fill), put16(58, spec.lineWidth), put16(60, spec.fillStyle);
      if (byteType == ODS_VIEWMAP_POLYGON_BYTE) put16(62, static_cast<uint16_t>(spec.points.size()));
      break;
    case ODS_VIEWMAP_REGION: put16(50, spec.line), put16(54, spec.lineWidth), put16(56, spec.fillStyle); break;
    case ODS_VIEWMAP_POLYLINE_BYTE:
      put16(50, spec.line), put16(54, spec.lineWidth), put16(56, static_cast<uint16_t>(spec.points.size()));
      break;
    default: break;
  }
  std::string body = fixed + spec.name;
  for (const POINT& point : spec.points) body += LongBytes(static_cast<uint32_t>(point.x)) + LongBytes(static_cast<uint32_t>(point.y));
  if (word) {
    WriteLittleWord(reinterpret_cast<uint8_t*>(&body[0]), static_cast<uint16_t>(spec.kind));
    WriteLittleWord(reinterpret_cast<uint8_t*>(&body[2]), static_cast<uint16_t>(body.size()));
  } else {
    body[0] = static_cast<char>(spec.kind);
    body[1] = static_cast<char>(body.size());
  }
  return body;
}
