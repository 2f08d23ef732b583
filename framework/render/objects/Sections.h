// The collapsible section: a title bar with its twistie and border, the section's
// paragraphs stacked beneath, and an end bar.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/tree/RenderObject.h"

// Shows a section as a render object whose title, font and border come from one record and whose
// paragraphs are its children. Build takes in the records and calls ReadTitle; Layout then
// measures the title bar and ApplyStyle stacks the paragraphs below it. Draw relies on the sizes
// those two leave behind, and Rewrite reads the title again.
enum : int16_t { RO_RECORD_SECTION = -84 };

class CKRVROSection : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_SECTION; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;

  void ReadTitle();
  const std::u16string& GetTitle() const { return m_title; }
  int GetTitleHeight() const { return m_titleHeight; }
  // The shift binds before the mask: flags of 0x30000000 give style 3.
  int GetBorderStyle() const { return static_cast<int>(m_flags >> 28 & 7); }

 private:
  uint32_t m_fontId = 0;
  uint32_t m_flags = 0;
  uint8_t m_borderColour = 0;
  std::u16string m_title;
  // Stays 0 until the first Layout, so positions taken from it earlier are meaningless.
  int m_titleHeight = 0;

  void DrawTitleBar(int offset, CKRVRenderContext* context);
  void DrawEndBar(int offset, CKRVRenderContext* context);
  void DrawLine(CKRVRenderContext* context, int lineY, int penWidth);
};
