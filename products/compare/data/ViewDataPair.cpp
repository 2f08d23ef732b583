// Building the root pair of a data comparison.
#include "data/ViewDataPair.h"

#include <algorithm>

#include "compare/pairs/DIFFParentTree.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "data/DIFFDatNodes.h"
#include "rivov/db.h"

namespace {

// Steps of the set-up: the start and each view counted.
constexpr HUIVALUE SETUP_STEPS = 3;
// Upper bound of the progress range: views of 40000 and 50000 entries add up to 90000, and the
// range is then set to 65535.
constexpr uint32_t PROGRESS_RANGE_MAX = 0xFFFF;

void SetSecondLine(HUIVALUE progress, KRVSTATUS textId) {
  // The host gets a pointer into this local string, which is gone when the function returns, so
  // the text has to be taken during the call.
  CKRVString text;
  LoadMessageString(textId, &text);
  SendHostUI(HUI_PROGRESS_TEXT2, progress, reinterpret_cast<HUIVALUE>(text.GetText()));
}

void Step(HUIVALUE progress) {
  if (progress) SendHostUI(HUI_PROGRESS_STEP, progress, 0);
}

// "title ( view )" of a database.
CKRVString Caption(DBHANDLE db, const char* viewName) {
  // Both buffers start zeroed, so when the information cannot be read the title stays empty and
  // the caption is just " ( view )". A title "Sales" and a view "All" give "Sales ( All )".
  char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
  if (DbInfoGet(db, info, sizeof info) == NOERROR) DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
  return CKRVString((std::string(title) + " ( " + viewName + " )").c_str());
}

}  // namespace

KRVSTATUS InitViewDataPair(CDIFFParentTree& session, DBHANDLE left, DBHANDLE right, const char* viewName,
                           uint32_t flags) {
  session.m_leftDb = left;
  session.m_rightDb = right;
  session.m_sessionFlags = flags;
  session.m_viewName.SetCString(viewName);
  session.m_dataDocumentCompare = 1;
  // Both view nodes get this shared cell rather than the handle itself, so the single write at the
  // end reaches them both. It stays 0 when the caller asked for no progress, and the steps below
  // are then skipped.
  auto window = std::make_shared<HUIVALUE>(0);
  if (!(flags & VIEW_DATA_NO_PROGRESS)) {
    CKRVString title;
    LoadMessageString(MSG_DATA_PROGRESS_TITLE, &title);
    *window = SendHostUI(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>(title.GetText()));
  }
  const HUIVALUE progress = *window;
  if (progress) {
    SetSecondLine(progress, MSG_COUNTING_NOTES);
    SendHostUI(HUI_PROGRESS_RANGE, progress, SETUP_STEPS);
    Step(progress);
  }
  // The node's constructor opens the collection, which is what makes the entry counts available
  // for the second range below.
  auto leftView = std::make_unique<CDIFFDatViewNode>(left, session.m_viewName, window);
  Step(progress);
  auto rightView = std::make_unique<CDIFFDatViewNode>(right, session.m_viewName, window);
  Step(progress);
  if (progress) {
    SetSecondLine(progress, MSG_COMPARING_NOTES);
    const uint32_t range = std::min<uint32_t>(leftView->GetEntryCount() + rightView->GetEntryCount(), PROGRESS_RANGE_MAX);
    SendHostUI(HUI_PROGRESS_RANGE, progress, range);
    Step(progress);
  }
  auto* pair = new CDIFFNode(std::move(leftView), std::move(rightView));
  pair->InsertTreeItem(&session, nullptr);
  session.m_leftCaption = Caption(left, viewName);
  session.m_rightCaption = Caption(right, viewName);
  // The local copy still holds the handle after the nodes' shared cell is cleared. Clearing
  // matters because the nodes outlive this function and would otherwise keep drawing into a closed
  // window.
  if (progress) SendHostUI(HUI_PROGRESS_CLOSE, progress, 0);
  *window = 0;
  return 0;
}
