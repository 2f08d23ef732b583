// The shared steps of the preview editors.
#include "render/editors/Editor.h"

#include <cstring>

#include "core/items/ItemInstances.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "render/routines/RenderContext.h"
#include "render/routines/RenderPalette.h"
#include "render/tree/RecordCursor.h"
#include "richtext/buffer/GrowBuffer.h"
#include "rivov/item.h"

KRVSTATUS CKRVEditor::GetSize(int* width, int* height) const {
  *width = m_document ? m_document->width : 0;
  *height = m_document ? m_document->height : 0;
  return 0;
}

KRVSTATUS CKRVEditor::Draw(CKRVRenderContext* context) {
  if (m_document) m_document->Draw(0, context);
  return 0;
}

KRVSTATUS CKRVEditor::EraseBackground(CKRVRenderContext* context) {
  HDC dc = context->GetDC();
  RECT box{};
  GetClipBox(dc, &box);
  // ExtTextOutW with ETO_OPAQUE and no text fills the box with the current background colour, so
  // no brush has to be created or freed. The device context belongs to the caller, so its earlier
  // colour is put back afterwards.
  const COLORREF previous = SetBkColor(dc, PaletteColor(m_background));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
  SetBkColor(dc, previous);
  return 0;
}

KRVSTATUS CKRVEditor::Layout(CKRVRenderContext*, int, int) { return 0; }

void CKRVEditor::GetSelection(int* x, int* y, int* width, int* height) const {
  // The object being rewritten may have no box of its own, so the search climbs to the nearest
  // ancestor that has one. Both sides must be 0 to go on: an object 0 wide and 12 high is taken as
  // it is. Running out of parents gives zeros.
  const CKRVRO* owner = m_document ? m_document->GetRewriteOwner() : nullptr;
  while (owner && owner->width == 0 && owner->height == 0) owner = owner->GetParent();
  if (x) *x = owner ? owner->x : 0;
  if (y) *y = owner ? owner->AbsoluteTop() : 0;
  if (width) *width = owner ? owner->width : 0;
  if (height) *height = owner ? owner->height : 0;
}

KRVSTATUS CKRVRTEditor::Layout(CKRVRenderContext* context, int width, int mode) {
  return m_document ? m_document->Layout(context, width, mode) : 0;
}

KRVSTATUS CKRVRTEditor::Save(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                             void* userData) {
  // A failed rewrite returns before the write-back, so a partly rewritten document is not stored.
  if (KRVSTATUS status = RewriteDocument(flags, path, callback, userData)) return status;
  return SaveItem(note, GetBodyItemName());
}

KRVSTATUS CKRVRTEditor::LoadItem(CKRVRODocCore* document, NOTEHANDLE note, const char* itemName) {
  BLOCKID item{};
  const uint16_t nameLength = ItemNameLength(itemName);
  // Reading the flags is optional: if the item is not found or cannot be queried, the document
  // keeps the flags it has. A missing item is left for ReadItemValue to report.
  if (ItemInfo(note, itemName, nameLength, &item, nullptr, nullptr, nullptr) == NOERROR) {
    uint16_t itemFlags = 0;
    if (ItemQuery(note, item, nullptr, 0, nullptr, &itemFlags, nullptr, nullptr, nullptr) == NOERROR)
      document->SetItemFlags(itemFlags);
  }
  std::unique_ptr<CKRVItemValue> value;
  if (KRVSTATUS status = ReadItemValue(note, itemName, nullptr, &value)) return status;
  auto* composite = dynamic_cast<CKRVItemComposite*>(value.get());
  if (!composite) return MSG_UNEXPECTED_DATATYPE;
  // This has to come before Build, which walks the records with the marks on them.
  composite->MarkSubformContents();  // a subform without its end only leaves more to see
  if (composite->GetRecords().empty()) return MSG_ENTRY_NOT_FOUND;
  KRVRecordCursor cursor = KRVRecordCursor::Begin(*composite);
  // The composite belongs to value and is freed when this method returns.
  if (KRVSTATUS status = document->Build(composite, &cursor)) return status;
  return document->LoadFonts(note);
}

KRVSTATUS CKRVRTEditor::LoadDocument(std::unique_ptr<CKRVRODocCore> document, uint8_t background, NOTEHANDLE note,
                                     const char* itemName) {
  // The document is stored before it is loaded, so after a failure the editor still holds it and
  // can draw the part that was built.
  m_document = std::move(document);
  m_background = background;
  m_document->SetBackgroundColor(background);
  return LoadItem(m_document.get(), note, itemName);
}

KRVSTATUS CKRVRTEditor::RewriteDocument(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                                        void* userData) {
  // SaveItem has the same rule, so Save on an editor that has loaded nothing succeeds and writes
  // nothing.
  if (!m_document) return 0;
  CKRVGrowBuffer work;
  if (KRVSTATUS status = work.InitFixed(GROW_BUFFER_FIXED_PIECE)) return status;
  return m_document->Rewrite(flags, &work, path, callback, userData);
}

KRVSTATUS CKRVRTEditor::SaveItem(NOTEHANDLE note, const char* itemName) {
  return m_document ? m_document->WriteToNote(note, itemName) : 0;
}
