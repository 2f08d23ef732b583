// The render objects of pictures and rules: the graphic (the records around one picture),
// its picture child (a bitmap of the platform's own records, or image data decoded from
// its bytes or from a shared image resource), the frame border drawn around images and
// newer tables, and the horizontal rule.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/routines/ColorValue.h"
#include "render/tree/RenderObject.h"
#include "windef.h"

namespace Gdiplus {
struct GpImage;
}

// Record kinds of pictures (signed 16-bit signatures).
enum : int16_t {
  RO_RECORD_BITMAP_HEADER = 149,
  RO_RECORD_BITMAP_SEGMENT = 150,
  RO_RECORD_COLOR_TABLE = 151,
  RO_RECORD_PATTERN_TABLE = 152,
  RO_RECORD_GRAPHIC = 153,
  RO_RECORD_TRANSPARENCY = 197,
  RO_RECORD_CAPTION = -138,
  RO_RECORD_ALT_TEXT = -54,
  RO_RECORD_ID_NAME = -134,
  RO_RECORD_RULE = -55,
};

class CKRVROGraphic : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_GRAPHIC; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

class CKRVROBitmap : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_BITMAP; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;

 private:
  // Expands the segments and paints the rows of [first, last) in bands.
  void PaintRows(int left, int top, int first, int last, CKRVRenderContext* context) const;
};

class CKRVROImage : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_IMAGE; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;

 private:
  int m_imageWidth = 0, m_imageHeight = 0;  // before the frame is added
  int m_across = 1, m_down = 1;
  bool m_fromResource = false;
  bool m_hasImage = true;
  std::vector<uint8_t> m_resourceData;

  void TakeResource(const CKRVCDRecord& record);
  // The image's data: the resource's first segment, or the own segments concatenated.
  void CollectImageData(std::vector<uint8_t>* data) const;
  // The decoded image from the document's cache, decoded and kept there on first use.
  Gdiplus::GpImage* FindOrDecode(const std::vector<uint8_t>& data);
};

// One rectangle of an image drawn at a point in pixels.
void DrawImageCell(Gdiplus::GpImage* image, HDC dc, int x, int y, const RECT& source);

// The border a frame record (kind -4) of `object` asks for around the rectangle of
// `width` x `height` at (left, top); ridge lines in the document's background colour.
void DrawFrameBorder(const CKRVRO& object, int left, int top, int width, int height, CKRVRenderContext* context);
// What a frame record adds around its content: its left and top parts (border, spacing,
// shadow) and all four; false without a frame record.
struct FrameExtent {
  int left = 0, top = 0, right = 0, bottom = 0;
};
bool ReadFrameExtent(const CKRVRO& object, FrameExtent* extent);

class CKRVROHRule : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_RULE; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  virtual void ReadRuleColour();

 private:
  KRVColorValue m_first{1, 0xFF, 0xFF, 0xFF, 0};
  KRVColorValue m_second{1, 0xFF, 0xFF, 0xFF, 0};
};
