// A database of design notes loaded into a note set, and the design page shown for it in a
// modeless host window, for the tests of the design-note tree and its page.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/string/WideText.h"
#include "data_dir.h"
#include "design/dialogs/CDesignTreeDlgEx.h"
#include "design/dialogs/CTabbedMainEx.h"
#include "design/notesets/NoteSet.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

class DesignTreeFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { m_db = rivov::testkit::CreateDatabase("tree.nsf", "Tree"); }
  void TearDown() override {
    m_page.reset();
    if (m_host.GetSafeHwnd()) m_host.DestroyWindow();
    m_set.reset();
    DbClose(m_db);
  }

  NOTEID Add(uint16_t noteClass, const char* title, const char* flags = "") {
    return rivov::testkit::AddDesignNote(m_db, noteClass, title, flags);
  }
  // Three forms and two views.
  void AddFiveNotes() {
    Add(NOTE_CLASS_FORM, "Orders");
    Add(NOTE_CLASS_FORM, "Alpha");
    Add(NOTE_CLASS_FORM, "Zeta");
    Add(NOTE_CLASS_VIEW, "By Date");
    Add(NOTE_CLASS_VIEW, "All");
  }
  // Loads the set and shows `selection` in a design page; every label change is counted.
  void ShowPage(DesignTypeSelection* selection) {
    ASSERT_EQ(CKRVNoteSet::Create(m_db, NOTESET_BY_SEARCH, &m_set), 0u);
    ASSERT_TRUE(m_host.Create(IDD_TABBED_MAIN, nullptr));
    m_page = std::make_unique<CDesignTreeDlgEx>(m_set.get(), selection, &m_host, "pendax/design");
    ASSERT_TRUE(m_page->GetSafeHwnd());
    m_host.ShowWindow(SW_SHOW);
    m_page->ShowWindow(SW_SHOW);
    s_labelChanges = 0;
    m_page->m_labelChanged = [](CKRVDialogEx*) { ++s_labelChanges; };
  }

  // The tree the helpers below read: the page's, or one a test names.
  ADatabaseCtrl& Tree() { return m_tree ? *m_tree : m_page->Tree(); }
  std::string Label() const { return m_page->m_tabLabel.GetText(); }
  std::string Text(HTREEITEM item) {
    const CString text = Tree().GetItemText(item);
    return FromWideString(std::u16string(reinterpret_cast<const char16_t*>(text.GetString()))).GetText();
  }
  // The child of `parent` with this text, or null.
  HTREEITEM Child(HTREEITEM parent, const std::string& text) {
    for (HTREEITEM item = Tree().GetChildItem(parent); item; item = Tree().GetNextSiblingItem(item)) {
      if (Text(item) == text) return item;
    }
    return nullptr;
  }
  std::string Children(HTREEITEM parent) {
    std::string texts;
    for (HTREEITEM item = Tree().GetChildItem(parent); item; item = Tree().GetNextSiblingItem(item))
      texts += (texts.empty() ? "" : ",") + Text(item);
    return texts;
  }

  static inline int s_labelChanges = 0;
  DBHANDLE m_db = NULLHANDLE;
  std::unique_ptr<CKRVNoteSet> m_set;
  CDialog m_host;
  std::unique_ptr<CDesignTreeDlgEx> m_page;
  ADatabaseCtrl* m_tree = nullptr;
};
