// The record and item filter editor that the CD Filter page and the Smart Filter dialog
// share: a list of filter types and, for the selected type, the list of its entries, an
// entry selected when it is not excluded. Edits go straight into the filter set given,
// which is always a copy owned by the page's sheet or by the dialog.
#pragma once
#include <cstdint>

#include "afxwin.h"
#include "compare/filters/FilterSet.h"

// The type list's entries, in order: the label's message and the data type whose filters
// the name list shows (0 for the item filters). Query record filters are not edited here.
struct FilterTypeEntry {
  KRVSTATUS label;
  uint16_t dataType;
};
extern const FilterTypeEntry FILTER_EDITOR_TYPES[4];

class CFilterListEditor {
 public:
  // The two list boxes are the dialog's; the set may be null (nothing is listed then).
  void Attach(CWnd* dialog, FilterSet* set);
  // The lists' and the editor buttons' commands, as the dialog receives them; false for
  // any other command.
  bool HandleCommand(UINT id, UINT code);

  // The types listed, the first selected, and its names.
  void Initialize();
  // The names of the selected type in the set's order, each selected unless excluded.
  void FillNames();
  // Every listed entry becomes excluded when its line is not selected.
  void StoreSelection();
  // "&Show All" and "&Hide All".
  void SelectAll(bool select);
  // The built-in filters again, and the names listed anew.
  void RestoreDefaults();

 private:
  CListBox m_types;
  CListBox m_names;
  FilterSet* m_set = nullptr;
};
