// AInfoView: the notebook below the library manager's two panes: the log page, and the
// previews of the node last shown from the Library pane and from the Database pane.
#pragma once
#include "holb/ALog.h"
#include "holb/ANotebook.h"
#include "holb/APreview.h"

// The pages in tab order, and their windows' ids.
enum : int { HOLB_PAGE_LOG = 0, HOLB_PAGE_LIBRARY = 1, HOLB_PAGE_DATABASE = 2 };
enum : UINT { HOLB_LOG_ID = 5021, HOLB_DATABASE_PREVIEW_ID = 5022, HOLB_LIBRARY_PREVIEW_ID = 5023 };

class AInfoView : public ANotebook {
 public:
  // The notebook with its three pages, each with a static edge in place of a border.
  BOOL CreateInfoView(CWnd* parent, const RECT& rect, UINT id);

  // A log line: the log page shown first when another page is.
  void ShowLogLine(const char* text);
  // Shows a pane's node in its preview page and switches to that page.
  void ShowPreview(int page, AUINode* node);

  ALog& GetLog() { return m_log; }
  APreview& GetPreview(int page) { return page == HOLB_PAGE_LIBRARY ? m_libraryPreview : m_databasePreview; }

 private:
  ALog m_log;
  APreview m_libraryPreview;
  APreview m_databasePreview;
};
