// Resource ids of the compare application's dialogs (resources/VarixDialogs.wrc).
#pragma once
#include "afxwin.h"

// The start dialog and its controls.
enum : UINT {
  IDD_VARIX_START = 132,
  IDC_VARIX_FIRST_FILE = 1006,
  IDC_VARIX_FIRST_SERVER = 1007,
  IDC_VARIX_SECOND_FILE = 1008,
  IDC_VARIX_SECOND_SERVER = 1009,
  IDC_VARIX_SELECT_FIRST = 1012,
  IDC_VARIX_SELECT_SECOND = 1013,
  IDC_VARIX_COMPARE_DATA = 1021,
  IDC_VARIX_COMPARE_DESIGN = 1022,
  IDC_VARIX_SELECT_VIEW = 1023,
  IDC_VARIX_VIEW_NAME = 1024,
  IDC_VARIX_REPORT = 1028,
  IDC_VARIX_VIEW_LABEL = 1032,
  IDC_VARIX_HELP = 4,
  IDC_VARIX_ABOUT = 3,
};

// The view picker.
enum : UINT { IDD_VARIX_PICK_VIEW = 134, IDC_VARIX_VIEW_LIST = 1025 };

// The windows' icon (from the comparison engine's resources).
enum : UINT { IDI_VARIX = 643 };
