// The compare session: its hidden list box and help database, the root pair of the two
// notes, and the captions of the two sides.
#include <cstring>

#include "compare/nodes/DIFFNoteNodeData.h"
#include "compare/nodes/DIFFSideNodeData.h"
#include "compare/session/CompareEntryPoints.h"
#include "core/settings/SuiteSettings.h"
#include "compare/options/CompareOptions.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/status.h"

bool ExactTextLess::operator()(const CKRVString& a, const CKRVString& b) const {
  return std::strcmp(a.GetText(), b.GetText()) < 0;
}

namespace {

// The thread's main window, else the platform's own window; null when there is neither.
CWnd* SessionParentWindow() {
  if (CWnd* main = AfxGetMainWnd()) return main;
  const HWND platform = FindWindowW(SESSION_PARENT_CLASS, nullptr);
  return platform ? CWnd::FromHandle(platform) : nullptr;
}

std::unique_ptr<CDIFFNodeData> SidePayload(NOTEHANDLE note, DBHANDLE* db) {
  if (!note) return std::make_unique<CDIFFNullNodeData>(nullptr);
  NoteHeaderGet(note, NOTE_FIELD_DB, db);
  return CDIFFNoteNodeData::ForOpenNote(*db, note);
}

}  // namespace

KRVSTATUS CDIFFParentTree::Initialize(bool withHelp) {
  // The list box only holds the pair tree; without a window to parent it, it works windowless.
  if (CWnd* parent = SessionParentWindow())
    Create(WS_CHILD | SESSION_LIST_BOX_STYLES, RECT{}, parent, SESSION_LIST_BOX_ID);
  else
    SetModelStyle(SESSION_LIST_BOX_STYLES);
  m_leftDb = m_rightDb = NULLHANDLE;
  m_leftNote = m_rightNote = NULLHANDLE;
  m_dataDocumentCompare = 0;
  m_sessionFlags = 0;
  m_merged = 0;
  m_helpOpenHandle = NULLHANDLE;
  if (!withHelp) return 0;
  CKRVString path;
  if (!ReadIniString(COMPARE_SETTINGS_SECTION, HELP_DATABASE_KEY, &path)) path.SetCString(HELP_DATABASE_DEFAULT);
  // A help database that cannot be opened leaves the session without help; nobody is told.
  m_helpOpenStatus = DbOpenByPath(path.GetText(), &m_helpOpenHandle);
  if (m_helpOpenStatus == 0) {
    m_helpDb.handle = m_helpOpenHandle;
    m_helpDb.owns = true;
  }
  return 0;
}

KRVSTATUS CDIFFParentTree::BuildRootPair(NOTEHANDLE leftNote, NOTEHANDLE rightNote, uint32_t flags,
                                         const char* leftCaption, const char* rightCaption) {
  if (!leftNote && !rightNote) return STATUS_ARGUMENT_INVALID;
  std::unique_ptr<CDIFFNodeData> left = SidePayload(leftNote, &m_leftDb);
  std::unique_ptr<CDIFFNodeData> right = SidePayload(rightNote, &m_rightDb);
  // The pair is owned by its tree node; comparisons made while it is inserted see flags 0.
  auto* root = new CDIFFNode(std::move(left), std::move(right));
  root->InsertTreeItem(this, nullptr);
  SetCaptions(leftCaption, rightCaption, root);
  m_leftNote = leftNote;
  m_rightNote = rightNote;
  m_sessionFlags = flags;
  return 0;
}

void CDIFFParentTree::SetCaptions(const char* leftCaption, const char* rightCaption, CDIFFNode* rootPair) {
  if (leftCaption)
    m_leftCaption.SetCString(leftCaption);
  else
    m_leftCaption.Copy(rootPair->m_left->GetKey());
  if (rightCaption)
    m_rightCaption.SetCString(rightCaption);
  else
    m_rightCaption.Copy(rootPair->m_right->GetKey());
}
