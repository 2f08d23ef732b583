// Resource ids of the profile viewer's windows: dialogs, controls, the menu bar and its
// commands, as the resource script numbers them.
#pragma once

// Dialogs and the menu bar.
enum : unsigned {
  IDD_SAMREL_START = 7000,
  IDD_SAMREL_RESULTS = 7002,
  IDD_SAMREL_SOURCE = 7004,
  IDD_SAMREL_CALL_TREE = 7006,
  IDD_SAMREL_CHILD_CALLS = 7007,
  IDD_SAMREL_ERRORS = 7014,
  IDR_SAMREL_START_MENU = 7009,
  IDR_SAMREL_RESULTS_MENU = 7012,
  IDI_SAMREL = 3,
};

// Controls of the results window and its panes.
enum : unsigned {
  IDC_SAMREL_FUNCTIONS = 7003,
  IDC_SAMREL_TOTAL_TIME = 7011,
  IDC_SAMREL_TABS = 7015,
  IDC_SAMREL_UNITS = 7024,
  IDC_SAMREL_HELP = 7026,
  IDC_SAMREL_SOURCE_LIST = 7019,
  IDC_SAMREL_ERROR_TEXT = 7031,
};

// Controls of the child-calls pane and the call-tree window.
enum : unsigned {
  IDC_SAMREL_CHILD_LIST = 7005,
  IDC_SAMREL_BACK = 7008,
  IDC_SAMREL_FORWARD = 7010,
  IDC_SAMREL_FUNCTION_TIME = 7013,
  IDC_SAMREL_CHILD_UNITS = 7025,
  IDC_SAMREL_TREE = 7020,
  IDC_SAMREL_COMBINE = 7022,
  IDC_SAMREL_SHOW_FUNCTION = 7032,
};

// Controls of the start dialog, and its result when a snapshot was chosen to be shown.
enum : unsigned {
  IDC_SAMREL_DATABASE = 7027,
  IDC_SAMREL_FUNCTION_PROFILING = 7028,
  IDC_SAMREL_LINE_PROFILING = 7029,
  IDC_SAMREL_ENTRY_POINTS = 7030,
  IDR_SAMREL_SNAPSHOT_CHOSEN = 102,
};

// Commands of the menu bar.
enum : unsigned {
  ID_SAMREL_OPEN = 57601,
  ID_SAMREL_SAVE_AS = 57603,
  ID_SAMREL_CALL_TREE = 32771,
  ID_SAMREL_SECONDS = 32772,
  ID_SAMREL_MILLISECONDS = 32773,
  ID_SAMREL_ABOUT = 32774,
  ID_SAMREL_HELP_TOPICS = 32775,
  ID_SAMREL_ERRORS = 32776,
};
