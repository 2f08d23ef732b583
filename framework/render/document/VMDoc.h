// CKRVROVMDoc: the render document of a navigator's $ViewMapLayout: shapes placed where
// their records say, the shapes that ask for it drawn before the others.
#pragma once
#include "render/document/DocCore.h"

class CKRVROVMDoc : public CKRVRODocCore {
 public:
  explicit CKRVROVMDoc(CKRVNoteSet* noteSet) : CKRVRODocCore(noteSet) {}
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS LayoutDocument(CKRVRenderContext* context) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  uint16_t GetItemType() const override { return TYPE_VIEWMAP_LAYOUT; }
};
