// CKRVROPar: one paragraph of a rich-text document. Its builder decides which render
// object each record becomes; its line layout places the objects in lines by the
// paragraph's style (margins, tabs, justification, spacing) and around floats.
#pragma once
#include <cstdint>
#include <memory>

#include "render/tree/RenderObject.h"

struct KRVParagraphDefinition;

class CKRVROPar : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_PARAGRAPH; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  void DrawFrame(CKRVRenderContext* context) override;

  // The paragraph builder: the object the cursor's record becomes (not yet built).
  std::unique_ptr<CKRVRO> CreateParagraphChild(const CKRVCDRecord& record);
  // The style that applies: the paragraph's own, else the last one used.
  const KRVParagraphDefinition* FindDefinition();

  uint16_t GetStyleId() const { return m_styleId; }
  void SetStyleId(uint16_t styleId) { m_styleId = styleId; }
  int GetSectionBalance() const { return m_sectionBalance; }
  // A section built inside the paragraph passes on the balance it did not close.
  void AddSectionBalance(int change) { m_sectionBalance += change; }

 private:
  uint16_t m_styleId = 1;
  int m_laidOutWidth = -1;
  int m_sectionBalance = 0;
};
