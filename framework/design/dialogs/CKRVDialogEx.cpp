// The page base.
#include "design/dialogs/CKRVDialogEx.h"

// Only the base needs arguments; the page settings keep their in-class defaults.
CKRVDialogEx::CKRVDialogEx(UINT templateId, CWnd* parent, const char* helpKey)
    : CKRVHelpDialog(templateId, parent, helpKey) {}
