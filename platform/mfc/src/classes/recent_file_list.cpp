// The recent-file list over the application's profile and a menu.
#include "afxadv.h"

#include <algorithm>

namespace {

// Keeps recently used paths in a list of fixed length, newest first, with empty strings as the
// unused slots. ReadList and WriteList carry the slots to and from the application's profile, and
// Add and Remove reorder them in memory only, so changes last only after WriteList. UpdateMenu
// replaces the menu's block of file items, with names that GetDisplayName shortens and MenuText
// escapes.
bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// Paths compare alike with case and either separator.
bool SamePath(const CString& a, LPCWSTR b) {
  CString left(a), right(b);
  left.Replace(u'/', u'\\');
  right.Replace(u'/', u'\\');
  return left.CompareNoCase(right) == 0;
}

// The index just after the path's root ("c:\", "\\server\", "server!!"), or 0.
int RootLength(const CString& path) {
  const int bang = path.Find(u"!!");
  if (bang >= 0) return bang + 2;
  int at = 0;
  if (path.GetLength() >= 2 && path[1] == u':') at = 2;
  while (at < path.GetLength() && IsSeparator(path[at])) ++at;
  // A drive path without a separator, "c:a.txt", also stops at 2, so the first two characters are
  // tested. For "\\server\share" the server name ends at 8 and the root, with its separator, at 9.
  if (at == 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {  // "\\server\"
    while (at < path.GetLength() && !IsSeparator(path[at])) ++at;
    if (at < path.GetLength()) ++at;
  }
  return at;
}

// The path shortened to `limit` characters: the root, "...\" and as many of the last
// folders as fit before the file name.
CString Abbreviate(const CString& path, int limit, bool atLeastName) {
  if (path.GetLength() <= limit) return path;
  int nameStart = path.GetLength();
  while (nameStart > 0 && !IsSeparator(path[nameStart - 1])) --nameStart;
  const CString name = path.Mid(nameStart);
  // The name alone is too long: it is given whole, beyond the limit, or not at all.
  if (name.GetLength() > limit) return atLeastName ? name : CString();
  const CString root = path.Left(RootLength(path));
  // Drops folders from the left until the rest fits. With limit 21, "c:\one\two\three\file.txt"
  // (25) first gives 25 characters again by dropping "one", then "c:\...\three\file.txt" with
  // exactly 21.
  for (int at = root.GetLength(); at < nameStart; ++at) {
    if (!IsSeparator(path[at])) continue;
    const CString shortened = root + u"..." + path.Mid(at);
    if (shortened.GetLength() <= limit) return shortened;
  }
  // Even the root, dots and name together are too long.
  return name;
}

// A menu text shows "&" doubled.
CString MenuText(CString text) {
  text.Replace(u"&", u"&&");
  return text;
}

}  // namespace

// At least one slot is made, since Add relies on a last element.
CRecentFileList::CRecentFileList(UINT start, LPCWSTR section, LPCWSTR entryFormat, int size, int maxDisplayLength)
    : m_arrNames(static_cast<size_t>(std::max(size, 1))),
      m_strSectionName(section),
      m_strEntryFormat(entryFormat),
      m_nStart(start),
      m_nMaxDisplayLength(maxDisplayLength) {}

CString CRecentFileList::EntryName(int index) const {
  CString entry;
  // Stored names count from 1: a format "File%d" gives "File1" for index 0.
  entry.Format(m_strEntryFormat, index + 1);
  return entry;
}

void CRecentFileList::Add(LPCWSTR pathName) {
  if (!pathName || !*pathName) return;
  auto same = std::find_if(m_arrNames.begin(), m_arrNames.end(),
                           [pathName](const CString& entry) { return SamePath(entry, pathName); });
  // A new path takes over the last slot, which drops the oldest entry when the list is full.
  if (same == m_arrNames.end()) same = m_arrNames.end() - 1;
  // Moves the slot found to the front and keeps the order of the rest: for A, B, C, D with C added
  // again, C, A, B, D.
  std::rotate(m_arrNames.begin(), same, same + 1);
  // Written even for a known path, so the latest spelling is kept.
  m_arrNames.front() = pathName;
}

void CRecentFileList::Remove(int index) {
  if (index < 0 || index >= GetSize()) return;
  m_arrNames.erase(m_arrNames.begin() + index);
  // Refills the end so that the number of slots stays the same.
  m_arrNames.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCWSTR currentDirectory,
                                     int currentDirectoryLength, BOOL atLeastName) const {
  if (index < 0 || index >= GetSize() || m_arrNames[static_cast<size_t>(index)].IsEmpty()) return FALSE;
  CString path = m_arrNames[static_cast<size_t>(index)];
  const CString folder(currentDirectory ? currentDirectory : u"", currentDirectory ? currentDirectoryLength : 0);
  // The separator must follow the folder directly: "c:\docs" shortens "c:\docs\a.txt" to "a.txt"
  // but leaves "c:\docs2\a.txt" alone. The folder is therefore expected without a separator at its
  // end.
  if (!folder.IsEmpty() && path.GetLength() > folder.GetLength() && IsSeparator(path[folder.GetLength()]) &&
      SamePath(path.Left(folder.GetLength()), folder))
    path = path.Mid(folder.GetLength() + 1);
  name = Abbreviate(path, m_nMaxDisplayLength, atLeastName != FALSE);
  return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* update) {
  CMenu* menu = update->m_pMenu;
  if (!menu) return;
  // Saved before the first deletion, because the item's own text is needed again when the list is
  // empty.
  if (m_strOriginal.IsEmpty()) menu->GetMenuString(update->m_nID, m_strOriginal, MF_BYCOMMAND);
  for (int i = 0; i < GetSize(); ++i) menu->DeleteMenu(m_nStart + static_cast<UINT>(i), MF_BYCOMMAND);
  int shown = 0;
  for (int i = 0; i < GetSize(); ++i) {
    CString name;
    // Stops at the first empty slot.
    if (!GetDisplayName(name, i, nullptr, 0)) break;
    CString text;
    text.Format(u"&%d ", i + 1);
    // The position follows the items shown, while the id follows the slot, so a command id less
    // m_nStart is the index in the list.
    menu->InsertMenu(update->m_nIndex + static_cast<UINT>(shown++), MF_BYPOSITION | MF_STRING,
                     m_nStart + static_cast<UINT>(i), text + MenuText(name));
  }
  if (shown == 0) {
    // The grayed item keeps m_nStart in the menu, which leaves a place for files added later.
    menu->InsertMenu(update->m_nIndex, MF_BYPOSITION | MF_STRING | MF_GRAYED, m_nStart, m_strOriginal);
    shown = 1;
  }
  // The caller's walk over the menu goes on after the inserted items.
  update->m_nIndex += static_cast<UINT>(shown - 1);
  update->m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  update->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (int i = 0; i < GetSize(); ++i)
    m_arrNames[static_cast<size_t>(i)] = app->GetProfileString(m_strSectionName, EntryName(i), u"");
}

void CRecentFileList::WriteList() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // A null entry name deletes the whole section, so no stale entries remain. Other values kept in
  // the same section would go too.
  app->WriteProfileString(m_strSectionName, nullptr, nullptr);
  for (int i = 0; i < GetSize(); ++i) {
    const CString& path = m_arrNames[static_cast<size_t>(i)];
    if (!path.IsEmpty()) app->WriteProfileString(m_strSectionName, EntryName(i), path);
  }
}
