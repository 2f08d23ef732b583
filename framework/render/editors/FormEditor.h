// CKRVFormEditor: the preview of a rich-text design element (form, subform, page, shared
// field, help documents) from its $Body, on the background its $Info chooses. The code
// editors show their elements through it after writing them as rich text.
#pragma once
#include "render/editors/Editor.h"

class CKRVFormEditor : public CKRVRTEditor {
 public:
  KRVSTATUS GetDefaultWidth(int* width) const override;
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;
};

// The background palette index a form's $Info item asks for; white without a document
// record.
uint8_t FormBackgroundIndex(NOTEHANDLE note);
