// The check of a text the user must give: while saving, an empty text marks its control
// and keeps the dialog open.
#pragma once
#include "afxdd.h"
#include "core/string/KRVString.h"

void RequireText(CDataExchange* dx, int id, const CKRVString& text);
