// CRecentFileList: the most recently used files of an application, newest first, kept in
// a section of the application's profile (CWinApp::m_pszProfileName) and shown as numbered
// items of a menu.
#pragma once
#include <vector>

#include "afxwin.h"

// Characters a path is shortened to for the menu unless the list says otherwise.
#define AFX_ABBREV_FILENAME_LEN 30

class CRecentFileList {
 public:
  // The menu items get the ids start, start + 1, ...; entries are read and written as
  // `entryFormat` (one "%d", counted from 1) in `section`; `size` entries at most.
  CRecentFileList(UINT start, LPCWSTR section, LPCWSTR entryFormat, int size,
                  int maxDisplayLength = AFX_ABBREV_FILENAME_LEN);
  virtual ~CRecentFileList() = default;
  CRecentFileList(const CRecentFileList&) = delete;
  CRecentFileList& operator=(const CRecentFileList&) = delete;

  // The entries: as many as the list holds, empty ones after the used ones.
  int GetSize() const { return static_cast<int>(m_arrNames.size()); }
  CString& operator[](int index) { return m_arrNames.at(static_cast<size_t>(index)); }

  // Puts the path first; an equal path (case and separators aside) moves up, and the
  // oldest entry drops off a full list. Remove takes one entry out, the later ones moving up.
  virtual void Add(LPCWSTR pathName);
  virtual void Remove(int index);

  // The entry as the menu shows it: without `currentDirectory` in front (when given) and
  // shortened to the display length, keeping the file name whole (or dropping it, unless
  // `atLeastName`). FALSE for an empty entry.
  virtual BOOL GetDisplayName(CString& name, int index, LPCWSTR currentDirectory, int currentDirectoryLength,
                              BOOL atLeastName = TRUE) const;
  // Replaces the list's items in the update's menu with "&1 name", "&2 name", ... from the
  // update's position; an empty list leaves one disabled item with the menu's own text.
  virtual void UpdateMenu(CCmdUI* update);

  // The application's profile: ReadList reads the entries, WriteList replaces the section
  // with the non-empty ones. Without an application nothing is read or written.
  virtual void ReadList();
  virtual void WriteList();

 protected:
  CString EntryName(int index) const;

  std::vector<CString> m_arrNames;
  CString m_strSectionName;
  CString m_strEntryFormat;
  UINT m_nStart;
  int m_nMaxDisplayLength;
  CString m_strOriginal;  // the menu item's text before the list first replaced it
};
