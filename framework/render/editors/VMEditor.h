// CKRVVMEditor: the preview of a navigator from its $ViewMapLayout, on the background of
// its $ViewMapDataset; a save writes the layout back.
#pragma once
#include "render/editors/Editor.h"

class CKRVVMEditor : public CKRVRTEditor {
 public:
  KRVSTATUS GetDefaultWidth(int* width) const override;
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;

 protected:
  const char* GetBodyItemName() const override { return "$ViewMapLayout"; }
};
