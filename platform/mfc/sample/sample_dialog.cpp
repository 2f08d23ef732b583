// The sample dialog: its template, data exchange and handlers.
#include "sample_dialog.h"

namespace {

// The order here is the tab order, and it also sets the radio group: WS_GROUP on IDC_SMALL opens
// it and WS_GROUP on IDC_FRUITS closes it, so DDX_Radio counts Small as 0 and Large as 1. Each
// label sits just before its control so that its & key moves focus there. The list leaves out
// LBS_HASSTRINGS, so it stores the pointer it is given instead of copying text.
const DLGITEMDEF kSampleItems[] = {
    {0xFFFF, u"STATIC", u"&Name:", SS_LEFT | WS_VISIBLE, 0, 7, 9, 40, 8},
    {IDC_NAME, u"EDIT", u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 50, 7, 120, 14},
    {0xFFFF, u"STATIC", u"&Colour:", SS_LEFT | WS_VISIBLE, 0, 7, 27, 40, 8},
    {IDC_COLOUR, u"COMBOBOX", u"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0, 50, 25, 120, 60},
    {IDC_LOUD, u"BUTTON", u"&Loud", BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0, 50, 44, 60, 10},
    {0xFFFF, u"BUTTON", u"Size", BS_GROUPBOX | WS_VISIBLE, 0, 7, 58, 163, 26},
    {IDC_SMALL, u"BUTTON", u"&Small", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE, 0, 14, 69, 60, 10},
    {IDC_LARGE, u"BUTTON", u"L&arge", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 90, 69, 60, 10},
    {IDC_FRUITS, u"LISTBOX", u"", LBS_OWNERDRAWFIXED | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 0, 7, 90, 163, 50},
    {IDC_CHOSEN, u"STATIC", u"", SS_LEFT | WS_VISIBLE, 0, 7, 144, 163, 8},
    {IDOK, u"BUTTON", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 0, 66, 158, 50, 14},
    {IDCANCEL, u"BUTTON", u"Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 120, 158, 50, 14},
};

const DLGTEMPLATEDEF kSampleTemplate = {
    IDD_SAMPLE, DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 177, 179,
    u"Sample", 8, u"MS Shell Dlg", 0, kSampleItems, (int)(sizeof(kSampleItems) / sizeof(kSampleItems[0])),
};

// The list holds pointers to these elements, so they need static lifetime. They are added in this
// order, and sorting shows them as Apple, Fig, Pear, Quince.
const Fruit kFruits[] = {{u"Pear"}, {u"Apple"}, {u"Quince"}, {u"Fig"}};
const char16_t* const kColours[] = {u"Red", u"Green", u"Blue"};

}  // namespace

void RegisterSampleTemplates() { AfxRegisterDialogTemplate(&kSampleTemplate); }

void CFruitList::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  // Recorded before the device context is checked, so a request counts even if nothing can be
  // painted.
  drawn.push_back(Drawn{drawItem->itemID, drawItem->itemState});
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  CFont* previous = dc->SelectObject(GetFont());
  CRect row(drawItem->rcItem);
  bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  // An item number of -1 means an empty list that only wants its focus mark, so itemData holds no
  // Fruit to read.
  if (drawItem->itemID != (UINT)-1) {
    dc->FillSolidRect(row, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    CRect text(row);
    text.DeflateRect(4, 0);
    dc->DrawText(reinterpret_cast<const Fruit*>(drawItem->itemData)->name, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (drawItem->itemState & ODS_FOCUS) dc->DrawFocusRect(row);
  // The context belongs to the caller and must get its own font back.
  dc->SelectObject(previous);
}

int CFruitList::CompareItem(LPCOMPAREITEMSTRUCT compareItem) {
  ++compares;
  int order = CString(reinterpret_cast<const Fruit*>(compareItem->itemData1)->name)
                  .Compare(reinterpret_cast<const Fruit*>(compareItem->itemData2)->name);
  // Reduces the comparison to -1, 0 or 1; Apple against Pear gives -1, which puts Apple first.
  return (order > 0) - (order < 0);
}

BEGIN_MESSAGE_MAP(CSampleDialog, CDialog)
  ON_EN_CHANGE(IDC_NAME, &CSampleDialog::OnNameChanged)
  ON_LBN_SELCHANGE(IDC_FRUITS, &CSampleDialog::OnFruitChanged)
  ON_WM_MEASUREITEM()
END_MESSAGE_MAP()

CSampleDialog::CSampleDialog(CWnd* parent) : CDialog(IDD_SAMPLE, parent) { RegisterSampleTemplates(); }

void CSampleDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_FRUITS, m_fruits);
  DDX_Text(dx, IDC_NAME, m_name);
  DDV_MaxChars(dx, m_name, 20);
  DDX_CBString(dx, IDC_COLOUR, m_colour);
  DDX_Check(dx, IDC_LOUD, m_loud);
  DDX_Radio(dx, IDC_SMALL, m_size);
}

BOOL CSampleDialog::OnInitDialog() {
  // The colours must be in place before the base class call, whose data exchange looks up m_colour
  // among them.
  for (const char16_t* colour : kColours) SendDlgItemMessage(IDC_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
  CDialog::OnInitDialog();
  // This has to wait for the base class call, since DDX_Control attaches m_fruits to its window
  // there.
  for (const Fruit& fruit : kFruits) m_fruits.AddString(reinterpret_cast<LPCWSTR>(&fruit));
  GetDlgItem(IDOK)->EnableWindow(!m_name.IsEmpty());
  return TRUE;
}

void CSampleDialog::OnOK() {
  int selected = m_fruits.GetCurSel();
  // Read before the base class closes the dialog; with no selection m_fruit becomes empty.
  m_fruit = selected >= 0 ? reinterpret_cast<const Fruit*>(m_fruits.GetItemDataPtr(selected))->name : u"";
  CDialog::OnOK();
}

void CSampleDialog::OnNameChanged() {
  ++m_nameChanges;
  GetDlgItem(IDOK)->EnableWindow(GetDlgItem(IDC_NAME)->GetWindowTextLength() > 0);
}

void CSampleDialog::OnFruitChanged() {
  int selected = m_fruits.GetCurSel();
  if (selected < 0) return;
  SetDlgItemText(IDC_CHOSEN, CString(u"Chosen: ") + reinterpret_cast<const Fruit*>(m_fruits.GetItemDataPtr(selected))->name);
}

void CSampleDialog::OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measureItem) {
  // A fixed-height list asks for its row height while it is being created, before m_fruits is
  // attached, so the dialog has to answer instead of the list class.
  if (idCtl == IDC_FRUITS) measureItem->itemHeight = kFruitRowHeight;
}
