// CHOLBNRecentFileList: a pane's recent databases as the library manager's menus show
// them. A network path shows its server's common name and the path from "!!" on; one too
// long for the menu keeps the server and only the file's name.
#pragma once
#include "afxadv.h"

class CHOLBNRecentFileList : public CRecentFileList {
 public:
  using CRecentFileList::CRecentFileList;

  BOOL GetDisplayName(CString& name, int index, LPCWSTR currentDirectory, int currentDirectoryLength,
                      BOOL atLeastName = TRUE) const override;
};
