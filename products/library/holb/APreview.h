// APreview: a preview page of the library manager's notebook. It owns the preview editor of
// the node last shown (a design element laid out at the preview width, a group object's
// member list) and draws it; any other node leaves the page empty.
#pragma once
#include <memory>

#include "compare/maindialog/Preview.h"
#include "rivov/rivov.h"

class AUINode;
class CKRVEditor;
class CKRVNoteSet;

// The width (pixels) previews are laid out at.
constexpr int HOLB_PREVIEW_WIDTH = 640;

class APreview : public CPreview {
 public:
  APreview();
  ~APreview() override;

  // Shows the node (null clears); `size` (may be null) gets the laid-out size, 0 by 0 for
  // an empty page.
  void ShowNode(AUINode* node, CSize* size);
  // The editor of the note's design kind loaded from the note and laid out at `width`;
  // a null note clears the page.
  void SetPreview(CKRVNoteSet* collection, NOTEHANDLE note, int width, CSize* size);
  void ShowGroupObject(AUINode* node, CSize* size);

 private:
  // Takes the editor (null: none) and lays it out; the size it reports goes to the scroll bars.
  void Adopt(std::unique_ptr<CKRVEditor> editor, int width, CSize* size);
  void ShowElement(AUINode* node, CSize* size);

  std::unique_ptr<CKRVEditor> m_owned;
};
