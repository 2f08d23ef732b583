// Shared pieces of the session tests: a session over a database of the controlled-database
// fixture, run with a stand-in for the main window that records what it was handed (and
// runs the test's steps inside the window), and a window holding the element list and tree
// with the main window's three fonts.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxdriver.h"
#include "nolva/elements/CNOLVAListCtrl.h"
#include "nolva/elements/CNOLVAUITree.h"
#include "nolva/elements/ElementViewIds.h"
#include "nolva/session/SourceControlSession.h"
#include "OperationsFixture.h"

// The main window's place-holder: the list and the tree side by side, and the fonts
// (Normal black, Modified red and bold, Template Linked blue and italic).
class ElementsHost : public CWnd {
 public:
  static constexpr UINT TREE_ID = 1018;
  static constexpr COLORREF MODIFIED_COLOUR = RGB(200, 0, 0);
  static constexpr COLORREF LINKED_COLOUR = RGB(0, 0, 200);

  ElementsHost() {
    EXPECT_TRUE(CreateEx(0, u"ElementsHost", u"Elements", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                         CRect(0, 0, 900, 420), nullptr, 0));
    EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 900, 200), this,
                            IDC_NOLVA_ELEMENT_LIST));
    EXPECT_TRUE(tree.CreateTree(CRect(0, 200, 900, 420), this, TREE_ID));
    list.CreateColumns(nullptr);
    const COLORREF colours[ELEMENT_FONT_COUNT] = {RGB(0, 0, 0), MODIFIED_COLOUR, LINKED_COLOUR};
    ElementDrawFonts fonts;
    for (int k = 0; k < ELEMENT_FONT_COUNT; ++k) {
      m_records[k].LogFont = LOGFONTW{};
      m_records[k].LogFont.lfHeight = -12;
      m_records[k].LogFont.lfWeight = k == ELEMENT_FONT_MODIFIED ? FW_BOLD : FW_NORMAL;
      m_records[k].LogFont.lfItalic = k == ELEMENT_FONT_LINKED;
      m_records[k].Color = colours[k];
      m_fonts[k] = CreateFontIndirectW(&m_records[k].LogFont);
      fonts.records[k] = &m_records[k];
      fonts.fonts[k] = &m_fonts[k];
    }
    list.SetDrawFonts(fonts);
    tree.SetDrawFonts(fonts);
    list.EnableToolTips(TRUE);
  }
  ~ElementsHost() override {
    DestroyWindow();
    for (HFONT font : m_fonts) DeleteObject(font);
  }

  // History commands the tree's double clicks sent.
  int historyCommands = 0;
  CNOLVAListCtrl list;
  CNOLVAUITree tree;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != ID_NOLVA_HISTORY) return CWnd::OnCommand(wParam, lParam);
    ++historyCommands;
    return TRUE;
  }

 private:
  FontRecord m_records[ELEMENT_FONT_COUNT];
  HFONT m_fonts[ELEMENT_FONT_COUNT] = {};
};

class SessionFixture : public OperationsFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    OperationsFixture::TearDown();
  }

  // What the stand-in window was handed on one run.
  struct WindowRun {
    DBHANDLE database;
    NOTEID noteToSelect;
  };

  // A session over the database at `path`, opened for it (the session closes it).
  std::unique_ptr<SourceControlSession> Session(const char* path = "orders.nsf", NOTEID select = 0) {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
    return std::make_unique<SourceControlSession>(Engine(), db, select);
  }

  // Runs a whole session with the stand-in window, which runs `inWindow` (when given) on
  // each opening; the runs it saw.
  std::vector<WindowRun> RunSession(const char* path = "orders.nsf",
                                    const std::function<void(SourceControlSession&)>& inWindow = {},
                                    NOTEID select = 0) {
    std::vector<WindowRun> runs;
    Session(path, select)->Run([&](SourceControlSession& session) -> INT_PTR {
      runs.push_back({session.Database(), session.NoteToSelect()});
      if (inWindow) inWindow(session);
      return IDOK;
    });
    return runs;
  }

  // A session whose views are the host's, filled.
  std::unique_ptr<SourceControlSession> ShownSession(ElementsHost& host, bool hideLinked = false,
                                                     bool useName = false) {
    auto session = Session();
    session->AttachViews(&host.list, &host.tree);
    EXPECT_EQ(session->RefreshElements(hideLinked, useName), 0u);
    host.list.SortByColumn(ELEMENT_COLUMN_NAME);
    return session;
  }

  CScriptedDriver m_driver;
};
