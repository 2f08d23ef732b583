// The database list of the open-database dialog: an owner-drawn, sorted list box whose
// entries are directory entries it owns, drawn as an image of their kind and their title.
#pragma once
#include "afxwin.h"
#include "core/databases/DbDirectory.h"

// Where an entry's image and text sit in its rectangle (pixels).
enum : int { DB_LIST_IMAGE_X = 4, DB_LIST_IMAGE_Y = 1, DB_LIST_TEXT_X = 24 };

class CDbDirectoryListBox : public CListBox {
 public:
  // The image list holds one cell per entry kind; entries are `height` pixels high.
  void SetLook(CImageList* images, int height);
  // Adds an entry the list then owns; its index.
  int AddEntry(std::unique_ptr<DbDirectoryEntry> entry);
  const DbDirectoryEntry* Entry(int index) const;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  int CompareItem(LPCOMPAREITEMSTRUCT compareItem) override;
  void DeleteItem(LPDELETEITEMSTRUCT deleteItem) override;
  // Type-ahead: the next entry whose title begins with the key, searched in a circle.
  int CharToItem(UINT key, UINT index) override;

 private:
  CImageList* m_images = nullptr;
};
