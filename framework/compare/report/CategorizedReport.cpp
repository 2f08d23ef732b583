// The data-document report walk: the design compare application's sessions over the data
// documents of two views. Each pair of documents is compared in a session of its own and
// written below the pair's place; category rows of the view become category headings.
#include <algorithm>
#include <climits>

#include "afxcmn.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/report/ReportRun.h"
#include "compare/report/ReportWalk.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/string/LmbcsText.h"
#include "design/walks/ViewWalk.h"
#include "rivov/collection.h"
#include "rivov/note.h"
#include "rivov/view.h"

namespace {

// Captions are the database title, " ( ", the view name and " )": what the title keeps.
constexpr uint32_t CAPTION_VIEW_PART_EXTRA_CHARS = 4;
constexpr char VIEW_ALIAS_SEPARATOR = '|';
// The progress range is 16 bits.
constexpr uint32_t PROGRESS_RANGE_MAX = 0xFFFF;
// Pairs of a compared document's own session sit this deep in the report.
constexpr int32_t DOCUMENT_SESSION_LEVELS = 2;

uint32_t CharCountOf(const CKRVString& text) {
  uint32_t chars = 0;
  CountTextChars(text.GetText(), static_cast<uint32_t>(text.GetLength()), &chars, NativeCharSetInfo());
  return chars;
}

// The database title of a caption: its first c - k - 4 characters (none when the caption
// is shorter than that form), cut at a whole character.
CKRVString CaptionTitle(const CKRVString& caption, const CKRVString& key) {
  const int64_t keep = static_cast<int64_t>(CharCountOf(caption)) - CharCountOf(key) - CAPTION_VIEW_PART_EXTRA_CHARS;
  return keep > 0 ? caption.Mid(0, static_cast<int32_t>(keep)) : CKRVString();
}

// The documents of the view's index in one database; 0 without the view.
uint32_t ViewDocumentCount(DBHANDLE database, const CKRVString& viewName) {
  if (!database) return 0;
  NOTEID view = 0;
  if (DesignNoteFind(database, viewName, NOTE_CLASS_VIEW, &view) != NOERROR &&
      DesignNoteFindExt(database, viewName, NOTE_CLASS_VIEW, &view) != NOERROR)
    return 0;
  uint32_t count = 0;
  WalkViewEntries(database, view, nullptr, NAVIGATE_NEXT, WALK_COUNT_ONLY, WALK_ALL_ENTRIES, nullptr, &count);
  return count;
}

// The notes a pair's sides stand for, open while the object lives.
struct DocumentNotes {
  NOTEHANDLE left = NULLHANDLE;
  NOTEHANDLE right = NULLHANDLE;
  CKRVString caption;
  ~DocumentNotes() {
    if (left) NoteClose(left);
    if (right) NoteClose(right);
  }
  bool AnyOpen() const { return left || right; }
};

// Opens the side's note when it stands for one; a note that cannot be opened stays closed.
void OpenSide(CDIFFNodeData& side, NOTEHANDLE* note, CKRVString& caption, ReportRun& run) {
  if (!side.OpensNoteCompare()) return;
  if (NoteOpenById(side.GetDbHandle(), side.GetNoteId(), 0, note) != NOERROR) *note = NULLHANDLE;
  side.GetCaption(caption);
  run.Step();
}

// A document pair compared in a session of its own, every pair of it written below.
KRVSTATUS WriteDocumentPair(ReportRun& run, const DocumentNotes& notes, int32_t level) {
  CDIFFParentTree session;
  session.Initialize(true);
  session.BuildRootPair(notes.left, notes.right, 0, nullptr, nullptr);
  if (run.m_options.m_reportOptions & REPORT_ONE_DOCUMENT_PER_ELEMENT) {
    if (KRVSTATUS status = run.StartResponseDocument(notes.caption, level)) return status;
  }
  for (CDIFFNode* pair = PairOfNode(session.Root()->firstChild); pair; pair = ReportRun::NextPair(pair)) {
    session.SetNodeState(pair->m_treeNode, TVE_EXPAND);
    run.m_writer->AppendNodeSection(pair, ReportRun::DepthOf(pair) + DOCUMENT_SESSION_LEVELS);
  }
  return 0;
}

KRVSTATUS WriteRow(ReportRun& run, CDIFFNode* pair, int32_t level, int32_t state) {
  run.Expand(pair);
  DocumentNotes notes;
  OpenSide(*pair->m_left, &notes.left, notes.caption, run);
  OpenSide(*pair->m_right, &notes.right, notes.caption, run);
  if (notes.AnyOpen()) return WriteDocumentPair(run, notes, level);
  const CKRVString& left = pair->m_left->GetKey();
  const CKRVString& caption = left.IsEmpty() ? pair->m_right->GetKey() : left;
  if (run.m_options.m_reportOptions & REPORT_ONE_DOCUMENT_PER_ELEMENT) return run.WriteCategory(caption, state, level);
  run.m_writer->AppendNodeSection(pair, 1);
  return 0;
}

}  // namespace

KRVSTATUS WriteCategorizedReport(ReportRequest& request, CompareOptions& options) {
  ReportRun run(request, options, false);
  run.OpenProgress(0);
  run.SetFirstLine(MSG_COUNTING_DOCUMENTS);
  const CDIFFParentTree& session = *request.session;
  const CKRVString viewName = TextBefore(session.m_viewName, VIEW_ALIAS_SEPARATOR);
  const uint64_t documents = static_cast<uint64_t>(ViewDocumentCount(request.leftDatabase, viewName)) +
                             ViewDocumentCount(request.rightDatabase, viewName);
  run.SetProgressRange(static_cast<uint32_t>(std::min<uint64_t>(documents, PROGRESS_RANGE_MAX)));
  run.SetFirstLine(MSG_GENERATING_REPORT);
  run.WatchForBreak();

  CDIFFNode* first = run.FirstPair();
  if (!first) return 0;
  run.Expand(first);
  const CKRVString& leftKey = first->m_left->GetKey();
  const CKRVString& rightKey = first->m_right->GetKey();
  run.m_writer = std::make_unique<CDIFFReportWriter>(request.reportDatabase,
                                                     CaptionTitle(session.m_leftCaption, leftKey),
                                                     CaptionTitle(session.m_rightCaption, rightKey),
                                                     request.filterSet, leftKey);
  run.m_category = std::make_unique<CDIFFReportDocument>(request.reportDatabase);
  if (KRVSTATUS status = run.m_writer->WriteHeaderDocument(request.title, options)) return status;
  run.m_writer->WriteLastModified(request.leftDatabase, request.rightDatabase);
  run.m_writer->AppendNodeSection(first, ReportRun::DepthOf(first));
  run.RecordDocument(run.LevelOf(first), run.m_writer->m_documentId);

  KRVSTATUS result = 0;
  CDIFFNode* previous = first;
  for (CDIFFNode* pair = ReportRun::NextPair(first); pair; pair = ReportRun::NextPair(pair)) {
    if (run.Interrupted()) break;
    const int32_t level = run.LevelOf(pair);
    const int32_t state = run.StateOf(pair);
    const bool skipped = state == COMPARE_STATE_SAME && (options.m_reportOptions & REPORT_HIDE_IDENTICAL);
    if (!skipped && (result = WriteRow(run, pair, level, state)) != 0) break;
    if (level < run.LevelOf(previous)) run.CollapseLeft(previous, level, INT32_MIN);
    previous = pair;
  }
  run.m_writer->FinishDocument();
  run.SetFirstLine(MSG_REPORT_FINISHED);
  return result;
}
