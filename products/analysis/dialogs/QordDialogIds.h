// Templates, controls and the icon of the analysis's start window and the dialogs around
// it; the resource script gives each its place and text.
#pragma once
#include "afxwin.h"

// Templates and the start window's icon.
enum : UINT {
  IDD_QORD_NEW_FILE = 130,
  IDD_QORD_MAIN_PAGE = 131,
  IDD_QORD_RULES_PAGE = 132,
  IDD_QORD_SELECT_RULES = 134,
  IDD_QORD_NEW_AUDIT_DB = 299,
  IDD_QORD_TABBED = 655,
  IDI_QORD = 642,
};

// The main page.
enum : int {
  IDC_QORD_SOURCE = 1004,
  IDC_QORD_ANALYSIS_SERVER = 1006,
  IDC_QORD_ANALYSIS_PATH = 1007,
  IDC_QORD_INCREMENTAL = 1013,
  IDC_QORD_SELECT_ANALYSIS = 4000,
};

// The audit page: the switch, the rules group, the class list and the output group.
enum : int {
  IDC_QORD_AUDIT = 1009,
  IDC_QORD_RULES_GROUP = 1024,
  IDC_QORD_RULES_TEXT = 1026,
  IDC_QORD_CHOOSE_RULES = 1029,
  IDC_QORD_CLASS_LABEL = 1028,
  IDC_QORD_CLASS_LIST = 1027,
  IDC_QORD_OUTPUT_GROUP = 1014,
  IDC_QORD_OUTPUT_SERVER_LABEL = 1018,
  IDC_QORD_OUTPUT_SERVER = 1016,
  IDC_QORD_OUTPUT_PATH_LABEL = 1019,
  IDC_QORD_OUTPUT_PATH = 1017,
  IDC_QORD_SELECT_OUTPUT = 1015,
};

// The rules chooser, the two title dialogs and the tabbed window's buttons.
enum : int {
  IDC_QORD_RULES_SERVER = 1001,
  IDC_QORD_RULES_PATH = 1002,
  IDC_QORD_SELECT_RULES_FILE = 1023,
  IDC_QORD_TITLE = 1000,
  IDC_QORD_TEMPLATE_TEXT = 1003,
  IDC_QORD_SELECT_TEMPLATE = 4000,
  IDC_QORD_TABBED_HELP = 2038,
  IDC_QORD_TABBED_ABOUT = 2055,
};
