// The notebook's pages: creating them in tab order, and switching to the page a line or a
// preview goes to.
#include "holb/AInfoView.h"

BOOL AInfoView::CreateInfoView(CWnd* parent, const RECT& rect, UINT id) {
  if (!CreateNotebook(parent, rect, id) || !m_log.CreateLog(this, HOLB_LOG_ID) ||
      !m_databasePreview.CreateIn(this, HOLB_DATABASE_PREVIEW_ID) ||
      !m_libraryPreview.CreateIn(this, HOLB_LIBRARY_PREVIEW_ID))
    return FALSE;
  struct Page {
    CWnd* window;
    LPCWSTR text;
  } pages[] = {{&m_log, u"Log"}, {&m_libraryPreview, u"Library"}, {&m_databasePreview, u"Database"}};
  for (const Page& page : pages) {
    page.window->ModifyStyle(WS_BORDER, 0);
    page.window->ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_STATICEDGE);
    AddPage(page.window, page.text);
  }
  return TRUE;
}

void AInfoView::ShowLogLine(const char* text) {
  if (GetCurrentTab() != HOLB_PAGE_LOG) SelectTab(HOLB_PAGE_LOG);
  m_log.AppendLine(text);
}

void AInfoView::ShowPreview(int page, AUINode* node) {
  GetPreview(page).ShowNode(node, nullptr);
  SelectTab(page);
}
