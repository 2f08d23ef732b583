// Data exchange of LMBCS strings with dialog controls: the suite's dialogs show a
// CKRVString in an edit or a combo box and read it back in UTF-16.
#pragma once
#include "afxdd.h"
#include "core/string/KRVString.h"

// The combo box the suite's dialogs exchange their server or database name with.
enum : int { IDC_KRV_COMBO_STRING = 4009 };

// A control's window text: saving replaces the value only when the text differs.
void DDXTextString(CDataExchange* dx, int id, CKRVString* value);
// A combo box through the framework's combo string exchange (loading selects the first
// entry that begins with the text, else sets the edit text).
void DDXComboString(CDataExchange* dx, int id, CKRVString* value);
inline void DDXComboString(CDataExchange* dx, CKRVString* value) { DDXComboString(dx, IDC_KRV_COMBO_STRING, value); }
