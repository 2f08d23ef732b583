// CKRVROTextRun: the render object of a text record. It keeps the record (it is a record
// wrapper) and splits the text into words, blanks, tabs and line breaks, which the
// paragraph's line layout places one by one.
#pragma once
#include <cstdint>
#include <memory>

#include "render/routines/ColorValue.h"
#include "render/tree/RecordWrapper.h"

class CKRVROTextRun : public CKRVROCDRecord {
 public:
  // A run for the record the cursor stands on, highlighted when the switch is on.
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);

  int GetKind() const override { return RO_KIND_TEXT_RUN; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // The children made anew from the record's text.
  virtual KRVSTATUS SplitText();

  uint32_t GetFontId() const { return m_fontId; }
  bool IsHighlighted() const { return m_highlight; }
  // The descent of the run's font, taken when the run was laid out (pixels).
  int GetFontDescent() const { return m_fontDescent; }

 private:
  bool m_highlight = false;
  uint32_t m_fontId = 0;
  KRVColorValue m_color{1, 0x0F, 0x0F, 0x0F, 0x0F};
  int m_fontDescent = 0;
};
