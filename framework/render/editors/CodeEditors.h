// The previews of code elements: the code is written as coloured rich text into the $Body
// of an in-memory copy of the note, which is then shown like a form and closed unsaved.
#pragma once
#include "render/editors/FormEditor.h"

class CKRVCodeEditor : public CKRVFormEditor {
 public:
  // The copy is shown even when writing its code failed (it then shows what it has); the
  // status of the code is returned only when nothing else failed.
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;

 protected:
  // Writes the element's code into the copy's $Body.
  virtual KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE copy) = 0;
};

// A V3 macro: $Formula, then $Formula2 appended, each as a formula.
class CKRVV3MacroEditor : public CKRVCodeEditor {
 protected:
  KRVSTATUS WriteCode(NOTEHANDLE note, NOTEHANDLE copy) override;
};
