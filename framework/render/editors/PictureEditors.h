// The previews of pictures: an image resource from its $ImageData and the database icon
// from its icon bitmap. Both keep their own size and are never written back.
#pragma once
#include <cstdint>

#include "render/editors/Editor.h"

class CKRVItemComposite;
class CKRVItemIcon;

// Icon background choices: bits 0x0C of the load flags, and the palette indexes they give
// (255 shows the mask itself).
enum : uint32_t { ICON_BACKGROUND_MASK = 0x0C };
enum : uint8_t { ICON_BACKGROUND_BLACK = 0, ICON_BACKGROUND_SILVER = 15, ICON_BACKGROUND_MASK_VIEW = 255 };

class CKRVPictureEditor : public CKRVRTEditor {
 public:
  KRVSTATUS GetDefaultWidth(int* width) const override;
  KRVSTATUS Save(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                 void* userData) override;

 protected:
  // A new rich-text document built from the composite's records; MSG_ENTRY_NOT_FOUND
  // without records.
  KRVSTATUS BuildDocument(CKRVNoteSet* noteSet, CKRVItemComposite* composite);
};

class CKRVImageEditor : public CKRVPictureEditor {
 public:
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;
};

class CKRVIconEditor : public CKRVPictureEditor {
 public:
  KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) override;
};

// The records that show an image: a paragraph and its style reference put in front.
KRVSTATUS BuildImageComposite(CKRVItemComposite* composite);
// The records that show a 32 by 32 icon as a bitmap of 16 colours on `background`;
// MSG_UNEXPECTED_DATATYPE when the icon value is too short.
KRVSTATUS BuildIconComposite(const CKRVItemIcon& icon, std::unique_ptr<CKRVItemComposite>* composite,
                             uint8_t background);
