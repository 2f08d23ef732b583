// Resource ids of the search-and-replace library's dialogs as its resource script defines
// them; the numbers are the library's own.
#pragma once
#include "winuser.h"

// The report-title dialog and its title edit.
enum : UINT { IDD_DAXR_NEW_DATABASE = 133 };
enum : int { IDC_DAXR_DATABASE_TITLE = 1000 };
