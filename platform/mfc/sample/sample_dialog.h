// A sample dialog with one control of each basic kind (edit, combo box, check box, radio
// buttons, an owner-drawn sorted list box): driven by the tests and shown by mfc_sample.
#pragma once
#include <vector>

#include "afxwin.h"

// Template and control ids of the sample dialog.
enum : UINT {
  IDD_SAMPLE = 100,
  IDC_NAME = 1001,
  IDC_COLOUR = 1002,
  IDC_LOUD = 1003,
  IDC_SMALL = 1004,
  IDC_LARGE = 1005,
  IDC_FRUITS = 1006,
  IDC_CHOSEN = 1007,
};

// Row height the dialog gives its owner-drawn list when asked to measure it.
constexpr UINT kFruitRowHeight = 18;

struct Fruit {
  const char16_t* name;
};

// The owner-drawn list: items are Fruit pointers, sorted by name.
class CFruitList : public CListBox {
 public:
  struct Drawn {
    UINT itemID;
    UINT itemState;
  };
  std::vector<Drawn> drawn;  // what the list asked to have drawn, in order
  int compares = 0;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  int CompareItem(LPCOMPAREITEMSTRUCT compareItem) override;
};

class CSampleDialog : public CDialog {
 public:
  explicit CSampleDialog(CWnd* parent = nullptr);

  // Exchanged values.
  CString m_name;
  CString m_colour = u"Green";
  int m_loud = 0;
  int m_size = 0;
  CString m_fruit;  // set on OK from the list's selection

  CFruitList m_fruits;
  int m_nameChanges = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnNameChanged();
  afx_msg void OnFruitChanged();
  afx_msg void OnMeasureItem(int idCtl, LPMEASUREITEMSTRUCT measureItem);

  DECLARE_MESSAGE_MAP()
};

// Registers the sample's template (done by the dialog's constructor).
void RegisterSampleTemplates();
