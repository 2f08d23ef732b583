// What the framework's open-database dialog lists, for tests that drive it: the titles of
// its entries, sorted. The dialog must run in the test's own module.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "core/opendb/DbDirectoryListBox.h"
#include "core/opendb/OpenFileDialog.h"

inline std::vector<std::string> ListedDatabaseTitles(CDialogHandle& chooser) {
  auto* list = static_cast<CDbDirectoryListBox*>(CWnd::FromHandlePermanent(chooser.Item(IDC_KRV_OPEN_DATABASES)));
  std::vector<std::string> titles;
  for (int i = 0; list && i < list->GetCount(); ++i) titles.emplace_back(list->Entry(i)->Title.GetText());
  std::sort(titles.begin(), titles.end());
  return titles;
}
