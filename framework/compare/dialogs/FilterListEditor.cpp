// Filling the filter editor's lists from a filter set and storing the selection back.
#include "compare/dialogs/FilterListEditor.h"

#include <vector>

#include "compare/dialogs/CompareDialogIds.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/WideMessage.h"
#include "core/string/WideText.h"

// Fills two list boxes from a filter set and turns the selection back into exclusion flags. Each
// type row carries its data type, which FillNames uses to pick the entries; each name row carries
// a pointer to its entry, which StoreSelection follows back to set the flag. Attach must come
// before the other calls, and Initialize then lists the types and the first type's names.
const FilterTypeEntry FILTER_EDITOR_TYPES[4] = {
    {MSG_FILTER_TYPE_CD_RECORDS, 1},
    {MSG_FILTER_TYPE_NAVIGATORS, 18},
    {MSG_FILTER_TYPE_ACTIONS, 16},
    {MSG_FILTER_TYPE_ITEMS, 0},
};

namespace {

// The entries of a set's list for a data type (0: the item filters), in the set's order.
std::vector<CDIFFFilterNode*> EntriesOfType(FilterSet& set, uint16_t dataType) {
  std::vector<CDIFFFilterNode*> entries;
  // The entries stay owned by the set; a data type for which the set has no record list gives an
  // empty result.
  if (dataType == 0) {
    for (const auto& entry : set.m_items) entries.push_back(entry.get());
  } else if (RecordFilterList* list = set.RecordListFor(dataType)) {
    for (const auto& entry : *list) entries.push_back(entry.get());
  }
  return entries;
}

}  // namespace

void CFilterListEditor::Attach(CWnd* dialog, FilterSet* set) {
  m_types.SubclassDlgItem(IDC_DIFF_FILTER_TYPES, dialog);
  m_names.SubclassDlgItem(IDC_DIFF_FILTER_NAMES, dialog);
  m_set = set;
}

bool CFilterListEditor::HandleCommand(UINT id, UINT code) {
  if (code == LBN_SELCHANGE && id == IDC_DIFF_FILTER_TYPES) FillNames();
  else if (code == LBN_SELCHANGE && id == IDC_DIFF_FILTER_NAMES) StoreSelection();
  else if (code == BN_CLICKED && id == IDC_DIFF_SHOW_ALL) SelectAll(true);
  else if (code == BN_CLICKED && id == IDC_DIFF_HIDE_ALL) SelectAll(false);
  else if (code == BN_CLICKED && id == IDC_DIFF_DEFAULT) RestoreDefaults();
  else return false;
  return true;
}

void CFilterListEditor::Initialize() {
  m_types.ResetContent();
  for (const FilterTypeEntry& type : FILTER_EDITOR_TYPES) {
    const int index = m_types.AddString(LoadMessageWide(type.label).c_str());
    // The data type goes on the index AddString returned, so label and type stay paired wherever
    // the list box puts the row.
    m_types.SetItemData(index, type.dataType);
  }
  m_types.SetCurSel(0);
  FillNames();
  StoreSelection();
}

void CFilterListEditor::FillNames() {
  m_names.ResetContent();
  const int type = m_types.GetCurSel();
  // GetCurSel answers a negative value when no type is selected; the names are already cleared by
  // then.
  if (!m_set || type < 0) return;
  int index = 0;
  for (CDIFFFilterNode* entry : EntriesOfType(*m_set, static_cast<uint16_t>(m_types.GetItemData(type)))) {
    m_names.InsertString(index, ToWideString(entry->GetName()).c_str());
    m_names.SetItemDataPtr(index, entry);
    if (!entry->IsExcluded()) m_names.SetSel(index, TRUE);
    ++index;
  }
  // Selecting a row can scroll the list to it, so the view is put back to the top.
  if (index > 0) m_names.SetTopIndex(0);
}

// GetSel is positive only for a selected row, so zero and the negative error value both exclude
// the entry.
void CFilterListEditor::StoreSelection() {
  for (int index = 0; index < m_names.GetCount(); ++index)
    static_cast<CDIFFFilterNode*>(m_names.GetItemDataPtr(index))->SetExcluded(m_names.GetSel(index) <= 0);
}

void CFilterListEditor::SelectAll(bool select) {
  for (int index = 0; index < m_names.GetCount(); ++index) m_names.SetSel(index, select);
  // A list box sends no LBN_SELCHANGE for selections made by code, so the flags must be stored
  // here.
  StoreSelection();
}

void CFilterListEditor::RestoreDefaults() {
  if (!m_set) return;
  m_set->ResetToDefaults();
  // Relisting is enough here: the rows are selected from the reset flags, and their entry pointers
  // are fetched anew.
  FillNames();
}
