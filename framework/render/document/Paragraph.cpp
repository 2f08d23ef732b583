// The paragraph's layout entry, its style lookup and its selection frame.
#include "render/document/Paragraph.h"

#include <algorithm>

#include "render/document/RTDoc.h"

namespace {

// Layout mode that always lays out again.
constexpr int kLayoutModeForce = 4;

// The style of paragraphs outside a rich-text document.
const KRVParagraphDefinition& DetachedDefinition() {
  static const KRVParagraphDefinition definition = [] {
    KRVParagraphDefinition made;
    made.format.LeftMargin = PARAGRAPH_DEFAULT_MARGIN;
    made.format.FirstLineMargin = PARAGRAPH_DEFAULT_MARGIN;
    return made;
  }();
  return definition;
}

}  // namespace

KRVSTATUS CKRVROPar::Layout(CKRVRenderContext* context, int availableWidth, int mode) {
  // A new width or the forcing mode drops the laid-out state before the base layout runs.
  if (availableWidth != m_laidOutWidth || mode == kLayoutModeForce) SetLaidOut(false);
  const KRVSTATUS status = CKRVRO::Layout(context, availableWidth, mode);
  // A failed layout stores -1, so the next call with a real width differs from it and clears the
  // laid-out state again.
  m_laidOutWidth = status == 0 ? availableWidth : -1;
  return status;
}

const KRVParagraphDefinition* CKRVROPar::FindDefinition() {
  auto* document = dynamic_cast<CKRVRORTDoc*>(FindDocument());
  if (!document) return &DetachedDefinition();
  // A style the document knows also becomes the current one, so later paragraphs whose own id has
  // no entry take it; the answer depends on the order of calls.
  if (KRVParagraphDefinition* own = document->GetDefinition(m_styleId)) {
    document->SetCurrentStyle(m_styleId);
    return own;
  }
  KRVParagraphDefinition* current = document->GetDefinition(document->GetCurrentStyle());
  // The document's constructor fills the default style and StoreDefinition only replaces or adds
  // entries, so this last lookup finds one; DrawFrame dereferences the result unchecked.
  return current ? current : document->GetDefinition(PARAGRAPH_DEFAULT_STYLE);
}

void CKRVROPar::DrawFrame(CKRVRenderContext* context) {
  const KRVParagraphDefinition* definition = FindDefinition();
  const int margin = std::min(definition->format.LeftMargin, definition->format.FirstLineMargin);
  const int top = AbsoluteTop();
  // Twips become pixels at 96 per inch: 720 gives 48. Dividing before multiplying would cut it to
  // 0.
  DrawSelectionFrame(context, margin * 96 / 1440, top, width, top + height);
}
