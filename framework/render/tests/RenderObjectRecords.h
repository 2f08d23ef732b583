// Records of pictures and tables built by hand for the render-object tests: 8-bit bitmaps
// coded as literal runs, graphic records, table and cell records.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/objects/RenderRecordLayouts.h"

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
