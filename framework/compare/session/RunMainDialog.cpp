// Running the session: the options are loaded for it, the pairs shown in the main compare
// dialog, and the filters the user changed saved afterwards.
#include "compare/filters/FilterSet.h"
#include "compare/maindialog/DIFFNMainDialog.h"
#include "compare/options/CompareOptions.h"
#include "compare/session/CompareEntryPoints.h"

namespace {
// The report levels a session's reports start at.
constexpr int32_t SESSION_REPORT_LEVEL_OFFSET = 2;
}  // namespace

KRVSTATUS CDIFFParentTree::RunMainDialog() {
  CompareOptions& options = GetCompareOptions();
  options.Load();
  options.m_reportLevelOffset = SESSION_REPORT_LEVEL_OFFSET;
  {
    CDIFFNMainDialog dialog(this);
    dialog.DoModal();
  }
  SaveFilterSet(GetFilterSet());
  return 0;
}
