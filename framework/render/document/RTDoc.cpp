// The rich-text document: built paragraph after paragraph, laid out one and a half inches
// wider than asked, the paragraphs stacked.
#include "render/document/RTDoc.h"

#include <algorithm>

#include "render/document/Paragraph.h"

namespace {

// Layout mode that always lays out again.
constexpr int kLayoutModeForce = 4;

std::unique_ptr<KRVParagraphDefinition> DefaultDefinition() {
  auto definition = std::make_unique<KRVParagraphDefinition>();
  definition->format.LeftMargin = PARAGRAPH_DEFAULT_MARGIN;
  definition->format.FirstLineMargin = PARAGRAPH_DEFAULT_MARGIN;
  return definition;
}

}  // namespace

CKRVRORTDoc::CKRVRORTDoc(CKRVNoteSet* noteSet) : CKRVRODocCore(noteSet) {
  for (uint16_t id = 0; id < PARAGRAPH_DEFAULT_STYLE_COUNT; ++id) m_definitions.push_back(DefaultDefinition());
}

KRVSTATUS CKRVRORTDoc::Build(CKRVItemComposite* item, KRVRecordCursor* cursor) {
  KRVSTATUS status = 0;
  while (status == 0 && !cursor->AtEnd()) {
    auto paragraph = std::make_unique<CKRVROPar>();
    CKRVROPar* built = paragraph.get();
    AddChild(std::move(paragraph));
    const auto before = cursor->at;
    status = built->Build(item, cursor);
    // A record that ends paragraphs met here belongs to no table: it becomes a paragraph of
    // its own, so that the build always moves on.
    if (status == 0 && cursor->at == before && !cursor->AtEnd()) status = built->CreateCDRecordChild(item, cursor);
  }
  return IsEndOfRecords(status) ? 0 : status;
}

KRVSTATUS CKRVRORTDoc::Layout(CKRVRenderContext* context, int width, int mode) {
  m_requestedWidth = width;
  m_mode = mode;
  return LayoutDocument(context);
}

KRVSTATUS CKRVRORTDoc::LayoutDocument(CKRVRenderContext* context) {
  TakeResolution(context);
  if (m_requestedWidth != m_laidOutWidth || m_mode == kLayoutModeForce) SetLaidOut(false);
  if (IsLaidOut()) return 0;
  const KRVSTATUS status = CKRVRO::Layout(context, GetDpiX() * 6 / 4 + m_requestedWidth, m_mode);
  m_laidOutWidth = status == 0 ? m_requestedWidth : -1;
  return status;
}

KRVSTATUS CKRVRORTDoc::ApplyStyle(int availableWidth, int) {
  width = availableWidth;
  height = 0;
  for (auto& child : GetChildren()) {
    child->y = height;
    height += child->height;
    width = std::max(width, child->width);
  }
  return 0;
}

void CKRVRORTDoc::Draw(int offset, CKRVRenderContext* context) {
  if (!IsLaidOut()) {
    LayoutDocument(context);
    SelectClipRgn(context->GetDC(), nullptr);
  }
  CKRVRO::Draw(offset, context);
  DrawOwnerFrame(context);
}

void CKRVRORTDoc::StoreDefinition(const KRVParagraphDefinition& definition) {
  const uint16_t id = definition.format.StyleId;
  if (id >= m_definitions.size()) m_definitions.resize(static_cast<size_t>(id) + 1);
  m_definitions[id] = std::make_unique<KRVParagraphDefinition>(definition);
}

KRVParagraphDefinition* CKRVRORTDoc::GetDefinition(uint16_t styleId) {
  return styleId < m_definitions.size() ? m_definitions[styleId].get() : nullptr;
}
