// CKRVRORTDoc: the render document of a rich-text item (a form's $Body and other rich
// text): paragraphs stacked top to bottom, with the table of paragraph styles their
// definitions build.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "render/document/DocCore.h"
#include "rivov/ods.h"

// A paragraph style: the stored definition and the width its margins were last shifted
// for.
struct KRVParagraphDefinition {
  ODS_PARAGRAPH_DEFINITION_RECORD format{};
  int32_t shiftedWidth = 0;
};

// The default style's margins (twips): one inch on the left and for the first line.
enum : uint16_t { PARAGRAPH_DEFAULT_MARGIN = 1440 };
// The style ids every document defines, and where paragraphs start.
enum : uint16_t { PARAGRAPH_DEFAULT_STYLE = 1, PARAGRAPH_DEFAULT_STYLE_COUNT = 2 };

class CKRVRORTDoc : public CKRVRODocCore {
 public:
  explicit CKRVRORTDoc(CKRVNoteSet* noteSet);
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS LayoutDocument(CKRVRenderContext* context) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  uint16_t GetItemType() const override { return TYPE_COMPOSITE; }

  // Styles: a definition stored at its style id (the table grows as needed), the entry of
  // an id (null when outside the table or empty), and the last style used.
  void StoreDefinition(const KRVParagraphDefinition& definition);
  KRVParagraphDefinition* GetDefinition(uint16_t styleId);
  uint16_t GetCurrentStyle() const { return m_currentStyle; }
  void SetCurrentStyle(uint16_t styleId) { m_currentStyle = styleId; }

 private:
  uint16_t m_currentStyle = PARAGRAPH_DEFAULT_STYLE;
  std::vector<std::unique_ptr<KRVParagraphDefinition>> m_definitions;
  int m_laidOutWidth = -1;
  int m_requestedWidth = 0;
  int m_mode = 0;
};
