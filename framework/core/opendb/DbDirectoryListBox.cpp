// Drawing, ordering, freeing and type-ahead of the open dialog's database entries.
#include "core/opendb/DbDirectoryListBox.h"

#include "core/string/LmbcsText.h"
#include "core/string/WideText.h"

namespace {

int CompareNoCase(const CKRVString& a, const CKRVString& b) {
  return CompareText(a, static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(b.GetLength()),
                     COMPARE_TEXT_NOCASE);
}

// Databases, templates, directories, "..": then by title, then by name.
int CompareEntries(const DbDirectoryEntry& a, const DbDirectoryEntry& b) {
  // A differing kind decides alone, by its number; titles are compared just within one kind, and
  // the name settles equal titles.
  if (a.Kind != b.Kind) return a.Kind < b.Kind ? -1 : 1;
  if (int order = CompareNoCase(a.Title, b.Title)) return order;
  return CompareNoCase(a.Name, b.Name);
}

char16_t Upper(char16_t c) {
  CString text(c);
  return text.MakeUpper()[0];
}

}  // namespace

void CDbDirectoryListBox::SetLook(CImageList* images, int height) {
  m_images = images;
  // In a list box of fixed item height, index 0 sets the height of all items. A height of 0, as
  // from a failed font measurement, keeps the present one.
  if (height > 0) SetItemHeight(0, static_cast<UINT>(height));
}

int CDbDirectoryListBox::AddEntry(std::unique_ptr<DbDirectoryEntry> entry) {
  // The pointer itself becomes the item's data, which Entry, DrawItem, CompareItem and DeleteItem
  // cast back.
  const int index = AddString(reinterpret_cast<LPCWSTR>(entry.get()));
  // Ownership passes to the list only once the item is in it; on a negative result the unique_ptr
  // still frees the entry.
  if (index >= 0) entry.release();
  return index;
}

const DbDirectoryEntry* CDbDirectoryListBox::Entry(int index) const {
  return index >= 0 && index < GetCount() ? reinterpret_cast<const DbDirectoryEntry*>(GetItemData(index)) : nullptr;
}

void CDbDirectoryListBox::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  const RECT& rect = drawItem->rcItem;
  // An empty list that has the focus is drawn with item -1, which has no entry: just the
  // background and the focus frame appear.
  const auto* entry = static_cast<int>(drawItem->itemID) >= 0 ? reinterpret_cast<const DbDirectoryEntry*>(drawItem->itemData) : nullptr;
  const bool selected = entry && (drawItem->itemState & ODS_SELECTED);
  if (selected) dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
  // An empty text with ETO_OPAQUE fills the whole rectangle in the background colour, so it must
  // precede the image and the title.
  dc->ExtTextOut(0, 0, ETO_OPAQUE, &rect, u"", 0, nullptr);
  if (entry) {
    if (m_images) m_images->Draw(dc, entry->Kind, POINT{rect.left + DB_LIST_IMAGE_X, rect.top + DB_LIST_IMAGE_Y}, ILD_NORMAL);
    if (entry->Kind != DB_ENTRY_PARENT) {
      RECT textRect{rect.left + DB_LIST_TEXT_X, rect.top, rect.right, rect.bottom};
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      dc->DrawText(ToWideString(entry->Title).c_str(), -1, &textRect, DT_VCENTER | DT_NOPREFIX);
    }
  }
  if (drawItem->itemState & ODS_FOCUS) dc->DrawFocusRect(&rect);
}

int CDbDirectoryListBox::CompareItem(LPCOMPAREITEMSTRUCT compareItem) {
  return CompareEntries(*reinterpret_cast<const DbDirectoryEntry*>(compareItem->itemData1),
                        *reinterpret_cast<const DbDirectoryEntry*>(compareItem->itemData2));
}

void CDbDirectoryListBox::DeleteItem(LPDELETEITEMSTRUCT deleteItem) {
  // Counterpart of the release in AddEntry: the list box sends this for an item it removes, also
  // when it is emptied.
  FreeDbDirectoryEntry(reinterpret_cast<DbDirectoryEntry*>(deleteItem->itemData));
}

int CDbDirectoryListBox::CharToItem(UINT key, UINT index) {
  const int count = GetCount();
  if (count == 0) return -1;
  const int current = static_cast<int>(index) < count ? static_cast<int>(index) : 0;
  const char16_t wanted = Upper(static_cast<char16_t>(key));
  // The search starts after the current entry and leaves it out: with 4 entries and current 2 it
  // tries 3, 0, 1. Without a match the current index is returned, so the selection stays.
  for (int step = 1; step < count; ++step) {
    const int at = (current + step) % count;
    const std::u16string title = ToWideString(Entry(at)->Title);
    if (!title.empty() && Upper(title[0]) == wanted) return at;
  }
  return current;
}
