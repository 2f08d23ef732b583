// Shared pieces of the render tests: a white image with a device context on it (fonts are
// measured at 96 dpi), and rich-text bodies built record by record.
#pragma once
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "core/messages/FrameworkMessages.h"
#include "design/itemvalues/ItemComposite.h"
#include "gdisurface.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/ods.h"
#include "rivov/types.h"

class RenderCanvas {
 public:
  RenderCanvas(int width, int height) : m_image(width, height, QImage::Format_RGB32) {
    GdiEnsureApplication();
    m_image.fill(0xFFFFFFFF);
    m_dc = GdiCreateImageDC(&m_image);
  }
  ~RenderCanvas() { DeleteDC(m_dc); }
  RenderCanvas(const RenderCanvas&) = delete;
  RenderCanvas& operator=(const RenderCanvas&) = delete;

  HDC dc() const { return m_dc; }
  const QImage& image() const { return m_image; }
  COLORREF At(int x, int y) const { return GetPixel(m_dc, x, y) & 0xFFFFFF; }
  int CountNot(const RECT& area, COLORREF background) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += At(x, y) != background;
    return count;
  }

 private:
  QImage m_image;
  HDC m_dc;
};

// Records the tests use (built with the framework's test kit).
inline std::string ParagraphRecord() { return ByteRecord(0x81, ""); }
inline std::string StyleReference(uint16_t styleId) { return ByteRecord(0x83, WordBytes(styleId)); }
inline std::string TextRecord(uint32_t fontId, const std::string& text) {
  return WordRecord(RECSIG_TEXT, LongBytes(fontId) + text);
}

// A paragraph style in its stored form.
struct StyleSpec {
  uint16_t styleId = 1;
  uint16_t left = 1440;
  uint16_t firstLine = 1440;
  uint16_t right = 0;
  uint16_t justify = 0;
  uint16_t lineSpacing = 0;
  uint16_t before = 0;
  uint16_t after = 0;
  std::vector<int16_t> tabs;
};
inline std::string StyleDefinition(const StyleSpec& spec) {
  ODS_PARAGRAPH_DEFINITION_RECORD format{};
  format.Header.Signature = RECSIG_PARAGRAPH_DEFINITION;
  format.Header.Length = OdsLength(ODS_PARAGRAPH_DEFINITION);
  format.StyleId = spec.styleId;
  format.LeftMargin = spec.left;
  format.FirstLineMargin = spec.firstLine;
  format.RightMargin = spec.right;
  format.JustifyMode = spec.justify;
  format.LineSpacing = spec.lineSpacing;
  format.SpaceBefore = spec.before;
  format.SpaceAfter = spec.after;
  format.TabCount = static_cast<uint16_t>(spec.tabs.size());
  for (size_t i = 0; i < spec.tabs.size(); ++i) format.Tabs[i] = spec.tabs[i];
  std::string bytes(format.Header.Length, '\0');
  void* target = bytes.data();
  OdsWrite(&target, ODS_PARAGRAPH_DEFINITION, &format, 1);
  return bytes;
}

// An item value of rich text: the type word, then the records, each padded to even length.
inline std::string RichTextValue(const std::vector<std::string>& records, uint16_t type = TYPE_COMPOSITE) {
  std::string value = WordBytes(type);
  for (const std::string& record : records) {
    value += record;
    if (record.size() & 1) value += '\0';
  }
  return value;
}
inline std::unique_ptr<CKRVItemComposite> Composite(const std::string& value) {
  KRVSTATUS status = 0;
  auto composite = std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  EXPECT_EQ(status, 0u);
  return composite;
}

// An image of one colour as PNG bytes, and the image records that carry image data.
inline std::string PngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(0xFF336699);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

inline std::string ImageHeader(uint16_t width, uint16_t height) {
  return LongRecord(0x7D, WordBytes(1) + WordBytes(width) + WordBytes(height) + LongBytes(0) + LongBytes(1) +
                              LongBytes(0) + LongBytes(0));
}
inline std::string ImageSegment(const std::string& data) {
  return LongRecord(0x7C, WordBytes(static_cast<uint16_t>(data.size())) +
                              WordBytes(static_cast<uint16_t>(data.size() + (data.size() & 1))) + data);
}
