// Records of pictures and tables built by hand for the render-object tests: 8-bit bitmaps
// coded as literal runs, graphic records, table and cell records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/objects/RenderRecordLayouts.h"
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

// A button record: width in twips and caption.
inline std::string ButtonRecord(uint16_t width, const std::string& caption, uint32_t fontId = 0x0A000001) {
  return WordRecord(0xFFAB, WordBytes(0) + WordBytes(width) + WordBytes(0) + WordBytes(0) + LongBytes(fontId) + caption);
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
inline std::string TableEndRecord(uint8_t signature = 165) { return ByteRecord(signature, LongBytes(0)); }
