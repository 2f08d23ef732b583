// The comparison report walk: every pair of the session in pre-order, one node section
// each, into one report document or, with "One Document Per Design Element", into a
// document per design element under category headings.
#include "compare/report/ReportWalk.h"

#include <cstring>

#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "compare/report/ReportRun.h"
#include "core/messages/FrameworkMessageIds.h"
#include "design/walks/DesignWalk.h"

namespace {

// Pairs below this level keep their built children until the walk ends.
constexpr int32_t REPORT_COLLAPSE_FLOOR = 2;
// The levels of design elements: their category (level 1) and the element (level 2).
constexpr int32_t REPORT_CATEGORY_LEVEL = 1;
constexpr int32_t REPORT_ELEMENT_LEVEL = 2;

// The design notes of a database added to a 16-bit count.
KRVSTATUS CountDesignNote(DBHANDLE, uint32_t, const void*, void* count) {
  ++*static_cast<uint16_t*>(count);
  return 0;
}

CKRVString NameOf(const CDIFFNode* pair) {
  const CKRVString& left = pair->m_left->GetKey();
  return left.IsEmpty() ? pair->m_right->GetKey() : left;
}

CKRVString UpToLineFeed(const CKRVString& text) {
  const char* end = std::strchr(text.GetText(), '\n');
  return end ? CKRVString(text.GetText(), static_cast<size_t>(end - text.GetText())) : text;
}

bool IsNoteLike(const CDIFFNodeData& side) {
  return side.GetKind() == NODE_KIND_NOTE || side.GetKind() == NODE_KIND_PLAIN;
}

// A pair of one note and a missing one.
bool IsOneSidedNote(const CDIFFNode* pair, int32_t state) {
  return (state == COMPARE_STATE_ONLY_HERE && IsNoteLike(*pair->m_left)) ||
         (state == COMPARE_STATE_MISSING_HERE && IsNoteLike(*pair->m_right));
}

// Whether a design category's pair holds nothing to list under a heading of its own.
bool HasNoElements(const CDIFFNode* pair) {
  const CDIFFNodeData& left = *pair->m_left;
  if (left.GetKind() == NODE_KIND_MISSING) return true;
  return left.ExpandsOnInsert() ? pair->m_treeNode->firstChild == nullptr : !left.HasChildren();
}

// Whether every side that is there builds its children at once (a note, not a part of one).
bool PresentSidesExpand(const CDIFFNode* pair) {
  const bool leftMissing = pair->m_left->GetKind() == NODE_KIND_MISSING;
  const bool rightMissing = pair->m_right->GetKind() == NODE_KIND_MISSING;
  return (leftMissing || pair->m_left->ExpandsOnInsert()) && (rightMissing || pair->m_right->ExpandsOnInsert());
}

// The design notes of both databases, for the progress range; 1 more for the start.
KRVSTATUS CountDesignNotes(const ReportRequest& request, uint16_t* count) {
  *count = 1;
  if (!request.leftDatabase || !request.rightDatabase) return 0;
  for (DBHANDLE database : {request.leftDatabase, request.rightDatabase})
    if (KRVSTATUS status = SearchDesignRivov(database, CountDesignNote, count, 0)) return status;
  return 0;
}

class CompareReportWalk {
 public:
  CompareReportWalk(ReportRun& run) : m_run(run), m_options(run.m_options) {}

  // One pair after the first; a status ends the walk.
  KRVSTATUS WritePair(CDIFFNode* pair) {
    const int32_t level = m_run.LevelOf(pair);
    const int32_t state = m_run.StateOf(pair);
    const CKRVString name = NameOf(pair);
    if (level == REPORT_CATEGORY_LEVEL) m_categoryName = name;
    if (level == REPORT_ELEMENT_LEVEL) m_elementName = name;
    const uint32_t report = m_options.m_reportOptions;
    const bool perElement = (report & REPORT_ONE_DOCUMENT_PER_ELEMENT) != 0;
    if (level == 0) return 0;
    if (((report & REPORT_HIDE_IDENTICAL) && state == COMPARE_STATE_SAME) ||
        ((report & REPORT_HIDE_UNIQUE_NOTES) && IsOneSidedNote(pair, state))) {
      if (level == REPORT_ELEMENT_LEVEL) m_run.Step();
      return 0;
    }
    if (perElement && level == REPORT_CATEGORY_LEVEL) {
      if (!HasNoElements(pair)) return m_run.WriteCategory(name, state, level);
      return WriteInOwnDocument(pair, name, level);
    }
    if (perElement && level == REPORT_ELEMENT_LEVEL) return WriteInOwnDocument(pair, name, level);
    if (!pair->IsShown(m_options)) return 0;
    CKRVString where = m_categoryName;
    where.Append(CKRVString("\\"));
    where.Append(m_elementName);
    where.Append(CKRVString("\\"));
    where.Append(UpToLineFeed(name));
    m_run.SetSecondLine(where);
    if (!perElement) {
      m_run.m_writer->AppendNodeSection(pair, level);
      return 0;
    }
    if (PresentSidesExpand(pair)) return m_run.WriteCategory(name, state, level);
    return WriteInOwnDocument(pair, name, level);
  }

 private:
  KRVSTATUS WriteInOwnDocument(CDIFFNode* pair, const CKRVString& name, int32_t level) {
    if (KRVSTATUS status = m_run.StartResponseDocument(name, level)) return status;
    m_run.m_writer->AppendNodeSection(pair, level);
    return 0;
  }

  ReportRun& m_run;
  CompareOptions& m_options;
  CKRVString m_categoryName;
  CKRVString m_elementName;
};

}  // namespace

KRVSTATUS WriteCompareReport(ReportRequest& request, CompareOptions& options, uint32_t flags,
                             std::unique_ptr<CDIFFReportWriter> prepared) {
  ReportRun run(request, options, (flags & REPORT_WALK_QUIET) != 0);
  if (!run.m_quiet) {
    run.OpenProgress(MSG_COMPARE_REPORTS);
    run.SetFirstLine(MSG_COUNTING_DOCUMENTS);
    uint16_t count = 0;
    if (KRVSTATUS status = CountDesignNotes(request, &count)) return status;
    run.SetProgressRange(count);
    run.SetFirstLine(MSG_GENERATING_REPORT);
    run.WatchForBreak();
  }
  CDIFFNode* first = run.FirstPair();
  if (!first) {
    if (prepared) prepared->FinishDocument();
    return 0;
  }
  run.Expand(first);
  if (prepared) {
    run.m_writer = std::move(prepared);
  } else {
    run.m_writer = std::make_unique<CDIFFReportWriter>(request.reportDatabase, first->m_left->GetKey(),
                                                       first->m_right->GetKey(), request.filterSet, CKRVString(""));
    if (KRVSTATUS status = run.m_writer->WriteHeaderDocument(request.title, options)) return status;
  }
  run.m_category = std::make_unique<CDIFFReportDocument>(request.reportDatabase);
  run.SetSecondLine(request.title);
  run.m_writer->WriteLastModified(request.leftDatabase, request.rightDatabase);
  run.m_writer->AppendNodeSection(first, ReportRun::DepthOf(first));
  run.RecordDocument(run.LevelOf(first), run.m_writer->m_documentId);
  run.Step();

  CompareReportWalk walk(run);
  KRVSTATUS result = 0;
  CDIFFNode* previous = first;
  for (CDIFFNode* pair = ReportRun::NextPair(first); pair; pair = ReportRun::NextPair(pair)) {
    if (run.Interrupted()) break;
    run.Expand(pair);
    if ((result = walk.WritePair(pair)) != 0) break;
    const int32_t level = run.LevelOf(pair);
    if (run.m_writer->GetParagraphCount() > REPORT_MAX_PARAGRAPHS) {
      result = MSG_REPORT_ITEM_TOO_LARGE;
      break;
    }
    if (level < run.LevelOf(previous)) run.CollapseLeft(previous, level, REPORT_COLLAPSE_FLOOR);
    previous = pair;
    if (level == REPORT_ELEMENT_LEVEL) run.Step();
  }
  run.m_writer->FinishDocument();
  run.SetFirstLine(MSG_REPORT_FINISHED);
  return result;
}
