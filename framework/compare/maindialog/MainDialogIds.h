// Resource ids of the main compare dialog, the preview dialog and the help viewer:
// templates, controls and menu commands as the comparison's resource script defines them.
// The numbers are the engine's own; no stored file holds them.
#pragma once
#include "compare/dialogs/CompareDialogIds.h"

// Templates and the main dialog's menu.
enum : UINT {
  IDD_DIFF_MAIN = 1303,
  IDD_DIFF_PREVIEW = 1304,
  IDM_DIFF_MAIN = 1328,
};

// The main dialog's controls and its "Preferences" commands.
enum : UINT {
  IDC_DIFF_REPORT = 5013,
  IDC_DIFF_SHOW_HIDE_IDENTICAL = 5026,
  IDC_DIFF_SHOW_HIDE_UNIQUE = 5027,
  IDC_DIFF_SHOW_SMART_FILTER = 5033,
  ID_DIFF_SMART_FILTER_OPTIONS = 1325,
  ID_DIFF_ENABLE_TOOLTIPS = 1326,
};

// The preview dialog's and the help viewer's controls: the check box and the scroll views.
enum : UINT {
  IDC_DIFF_EXPAND_TABBED = 5050,
  IDC_DIFF_LEFT_PREVIEW = 100,
  IDC_DIFF_RIGHT_PREVIEW = 101,
};

// The main dialog's help topic.
constexpr char HELP_TOPIC_USING[] = "varix/using";
