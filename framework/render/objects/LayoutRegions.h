// The layout region: a box of absolutely placed objects (fields labelled by their control
// kind, buttons, static text, pictures), one layout paragraph per group of objects placed by
// the group's layout-object record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/document/Paragraph.h"
#include "render/document/TextRun.h"
#include "render/objects/InlineObjects.h"

// Record kinds of layout regions.
enum : int16_t { RO_RECORD_LAYOUT = 183, RO_RECORD_LAYOUT_END = 185 };

class CKRVROLayoutRegion : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_LAYOUT_REGION; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
};

class CKRVROLayoutPar : public CKRVROPar {
 public:
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  // The object a record of the region becomes (not yet built).
  static std::unique_ptr<CKRVRO> CreateLayoutChild(const CKRVCDRecord& record);
};

class CKRVROLayoutField : public CKRVROField {
 public:
  void ReadFieldRecord() override;
  void Draw(int offset, CKRVRenderContext* context) override;
  bool IsEditControl() const { return (m_flags & kEditControl) != 0; }

 private:
  static constexpr uint16_t kEditControl = 0x0002;
};

class CKRVROLayoutButton : public CKRVROButton {
 public:
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
};

class CKRVROLayoutText : public CKRVROTextRun {
 public:
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  KRVSTATUS SplitText() override;
  const std::u16string& GetText() const { return m_text; }

 private:
  std::u16string m_text;
  uint32_t m_fontId = 0;
};

// The alignment and background of static text in a region, from the layout-object flags:
// the DrawTextW format, and whether the background is filled.
uint32_t LayoutTextFormat(uint32_t objectFlags);
