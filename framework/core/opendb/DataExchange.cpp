// LMBCS values crossed to and from the UTF-16 texts of controls.
#include "core/opendb/DataExchange.h"

#include <cstring>

#include "core/string/WideText.h"

namespace {

void StoreIfChanged(const CString& text, CKRVString* value) {
  CKRVString converted = FromWideString(text.str());
  // Compared after conversion, byte for byte in LMBCS: an equal text leaves the caller's string
  // untouched.
  if (strcmp(converted, *value) != 0) *value = std::move(converted);
}

}  // namespace

void DDXTextString(CDataExchange* dx, int id, CKRVString* value) {
  HWND control = dx->PrepareEditCtrl(id);
  CWnd* window = CWnd::FromHandle(control);
  if (dx->m_bSaveAndValidate) {
    CString text;
    window->GetWindowText(text);
    StoreIfChanged(text, value);
  } else {
    window->SetWindowText(ToWideString(*value).c_str());
  }
}

void DDXComboString(CDataExchange* dx, int id, CKRVString* value) {
  // The text goes both ways: when loading it carries the value to the combo box, when saving
  // DDX_CBString overwrites it, and just then is it stored.
  CString text(ToWideString(*value));
  DDX_CBString(dx, id, text);
  if (dx->m_bSaveAndValidate) StoreIfChanged(text, value);
}
