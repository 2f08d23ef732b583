// In-place editing of a list view row's label: an edit over the label, opened when the
// owner lets LVN_BEGINLABELEDIT pass. Enter, a click elsewhere (the edit losing the focus)
// or a scroll of the list end it with the new text; Escape ends it with none. The owner
// hears LVN_ENDLABELEDIT and the row takes the text only when the owner answers TRUE.
#include "listview_state.h"

namespace {

// The smallest width of the edit, so a short or empty label still has room to type.
constexpr int kMinEditWidth = 40;

std::u16string RowText(HWND list, int row) {
  std::u16string text(1024, u'\0');
  LVITEMW item{};
  item.pszText = text.data();
  item.cchTextMax = (int)text.size();
  text.resize((size_t)SendMessage(list, LVM_GETITEMTEXTW, (WPARAM)row, reinterpret_cast<LPARAM>(&item)));
  return text;
}

LPARAM RowData(HWND list, int row) {
  LVITEMW item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  SendMessage(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam;
}

LRESULT NotifyLabelEdit(HWND list, UINT code, int row, LPWSTR text) {
  NMLVDISPINFOW info{};
  info.hdr.code = code;
  info.item.mask = LVIF_TEXT | LVIF_PARAM;
  info.item.iItem = row;
  info.item.pszText = text;
  info.item.cchTextMax = text ? (int)std::char_traits<char16_t>::length(text) + 1 : 0;
  info.item.lParam = RowData(list, row);
  return SendNotify(list, &info.hdr);
}

// The list's procedure over its edit: it wants Enter and Escape for itself, and ends the
// editing on them and when it loses the focus.
LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND list = GetParent(edit);
  const WNDPROC base = ClassProcedure(edit);
  switch (message) {
    case WM_GETDLGCODE:
      return CallWindowProc(base, edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam != VK_RETURN && wParam != VK_ESCAPE) break;
      EndListLabelEdit(list, wParam == VK_ESCAPE);
      return 0;
    case WM_CHAR:
      if (wParam == u'\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS: {
      LRESULT result = CallWindowProc(base, edit, message, wParam, lParam);
      EndListLabelEdit(list, false);
      return result;
    }
    default:
      break;
  }
  return CallWindowProc(base, edit, message, wParam, lParam);
}

}  // namespace

HWND BeginListLabelEdit(HWND list, int row) {
  EndListLabelEdit(list, false);
  ListViewState* state = ListViewStateOf(list);
  if (!state || row < 0 || row >= (int)state->rows.size()) return nullptr;
  std::u16string text = RowText(list, row);
  if (NotifyLabelEdit(list, LVN_BEGINLABELEDITW, row, text.data())) return nullptr;  // the owner refused
  if (!(state = ListViewStateOf(list)) || row >= (int)state->rows.size()) return nullptr;
  SendMessage(list, LVM_ENSUREVISIBLE, (WPARAM)row, FALSE);
  RECT label{LVIR_LABEL, 0, 0, 0};
  SendMessage(list, LVM_GETITEMRECT, (WPARAM)row, reinterpret_cast<LPARAM>(&label));
  const int width = std::max<int>(kMinEditWidth, label.right - label.left);
  HWND edit = CreateWindowExW(0, u"EDIT", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label.left, label.top, width,
                              label.bottom - label.top, list, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  SendMessage(edit, WM_SETFONT, (WPARAM)SendMessage(list, WM_GETFONT, 0, 0), FALSE);
  SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc));
  if (!(state = ListViewStateOf(list))) return nullptr;
  state->labelEdit = edit;
  state->editedRow = row;
  ShowWindow(edit, SW_SHOW);
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, -1);
  return edit;
}

void EndListLabelEdit(HWND list, bool cancel) {
  ListViewState* state = ListViewStateOf(list);
  if (!state || !state->labelEdit || state->endingEdit) return;
  state->endingEdit = true;
  const HWND edit = state->labelEdit;
  const int row = state->editedRow;
  std::u16string text(GetWindowTextLengthW(edit) + 1, u'\0');
  text.resize((size_t)GetWindowTextW(edit, text.data(), (int)text.size()));
  const LRESULT accepted = NotifyLabelEdit(list, LVN_ENDLABELEDITW, row, cancel ? nullptr : text.data());
  if (accepted && !cancel) {
    LVITEMW item{};
    item.pszText = text.data();
    SendMessage(list, LVM_SETITEMTEXTW, (WPARAM)row, reinterpret_cast<LPARAM>(&item));
  }
  if ((state = ListViewStateOf(list))) {
    state->labelEdit = nullptr;
    state->editedRow = -1;
    state->endingEdit = false;
  }
  // The list keeps the focus the edit had.
  if (GetFocus() == edit && IsWindow(list)) SetFocus(list);
  if (IsWindow(edit)) DestroyWindow(edit);
}
