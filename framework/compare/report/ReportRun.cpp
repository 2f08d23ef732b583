// The report walks' shared steps: progress, break, tree stepping and the document line.
#include "compare/report/ReportRun.h"

#include <algorithm>

#include "afxcmn.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFParentTree.h"
#include "core/hostui/Reporting.h"
#include "core/messages/MessageText.h"
#include "rivov/status.h"

// The request and options are kept by reference, so both have to outlive the run.
ReportRun::ReportRun(ReportRequest& request, CompareOptions& options, bool quiet)
    : m_request(request), m_options(options), m_quiet(quiet) {}

ReportRun::~ReportRun() {
  if (m_request.progressWindow) SendHostUI(HUI_PROGRESS_CLOSE, m_request.progressWindow, 0);
  // The request outlives the run, so the closed window's handle is cleared to keep it from being
  // used again.
  m_request.progressWindow = 0;
}

void ReportRun::OpenProgress(KRVSTATUS titleId) {
  CKRVString title;
  if (titleId) LoadMessageString(titleId, &title);
  m_request.progressWindow = SendHostUI(HUI_PROGRESS_OPEN, 1, reinterpret_cast<HUIVALUE>(title.GetText()));
}

void ReportRun::SetProgressRange(uint32_t range) {
  if (!m_quiet) SendHostUI(HUI_PROGRESS_RANGE, m_request.progressWindow, static_cast<HUIVALUE>(range));
}

void ReportRun::SetFirstLine(KRVSTATUS textId) {
  if (m_quiet) return;
  CKRVString text;
  LoadMessageString(textId, &text);
  SendHostUI(HUI_PROGRESS_TEXT1, m_request.progressWindow, reinterpret_cast<HUIVALUE>(text.GetText()));
}

void ReportRun::SetSecondLine(const CKRVString& text) {
  if (!m_quiet) SendHostUI(HUI_PROGRESS_TEXT2, m_request.progressWindow, reinterpret_cast<HUIVALUE>(text.GetText()));
}

void ReportRun::Step() {
  if (!m_quiet) SendHostUI(HUI_PROGRESS_STEP, m_request.progressWindow, 0);
}

void ReportRun::WatchForBreak() {
  if (!m_request.breakRoutine)
    m_request.breakRoutine = reinterpret_cast<BreakRoutine>(ServiceRoutineGet(SERVICE_ROUTINE_BREAK));
}

// The platform's routine answers 1, the host's the stop status itself: any answer stops.
bool ReportRun::Interrupted() {
  // A quiet run does not call the break routine, so it cannot be stopped here.
  if (m_quiet || !m_request.breakRoutine || m_request.breakRoutine() == 0) return false;
  ReportStatus(HUI_LEVEL_ERROR, STATUS_STOPPED);
  return true;
}

int32_t ReportRun::DepthOf(const CDIFFNode* pair) { return pair->m_treeNode->level; }

// A pair at depth 1 with an offset of 2 is at level 3.
int32_t ReportRun::LevelOf(const CDIFFNode* pair) const { return DepthOf(pair) + m_options.m_reportLevelOffset; }

int32_t ReportRun::StateOf(const CDIFFNode* pair) const {
  return (m_options.m_displayFlags & DISPLAY_SMART_FILTER) ? pair->m_significant : pair->m_exact;
}

CDIFFNode* ReportRun::FirstPair() const { return PairOfNode(m_request.session->Root()->firstChild); }

// Goes to the first child, else to the next sibling of the pair or of its nearest ancestor that
// has one. With A holding A1 and A2 and followed by B, the order is A, A1, A2, B, null. Children
// count only once they are built, so a pair has to be expanded before this call for the walk to
// enter it.
CDIFFNode* ReportRun::NextPair(const CDIFFNode* pair) {
  const ATreeNode* node = pair->m_treeNode;
  if (node->firstChild) return PairOfNode(node->firstChild);
  for (; node && node->level >= 0; node = node->parent)
    if (node->next) return PairOfNode(node->next);
  return nullptr;
}

void ReportRun::Expand(CDIFFNode* pair) { m_request.session->SetNodeState(pair->m_treeNode, TVE_EXPAND); }

void ReportRun::CollapseLeft(CDIFFNode* previous, int32_t level, int32_t floor) {
  const int32_t offset = m_options.m_reportLevelOffset;
  ATreeNode* current = previous->m_treeNode;
  // With offset 0 and floor 0, going from a pair at level 3 to one at level 1 collapses the
  // ancestors at levels 2 and 1. Nothing happens when the walk stays level or descends. As the
  // subtree holding the previous pair is freed, the next pair has to be fetched beforehand.
  while (current->parent && current->parent->level >= 0 && current->level + offset > floor &&
         current->level + offset > level) {
    // Moving up before collapsing keeps the loop on a node that survives the collapse.
    current = current->parent;
    m_request.session->SetNodeState(current, TVE_COLLAPSE | TVE_COLLAPSERESET);
  }
}

KRVSTATUS ReportRun::StartResponseDocument(const CKRVString& text, int32_t level) {
  m_writer->FinishDocument();
  if (KRVSTATUS status = m_writer->WriteHeaderDocument(text, m_options)) return status;
  // Linking has to come before recording. At level 0 the parent and the document share entry 0, so
  // the reverse order would make the document a response to itself.
  m_writer->LinkToParent(ParentOf(level));
  RecordDocument(level, m_writer->m_documentId);
  return 0;
}

KRVSTATUS ReportRun::WriteCategory(const CKRVString& text, int32_t differenceType, int32_t level) {
  // On failure the recorded ids stay unchanged, so this level keeps its earlier entry.
  if (KRVSTATUS status = m_category->CreateCategoryDocument(text, differenceType)) return status;
  m_category->LinkToParent(ParentOf(level));
  m_category->SaveAndClose();
  RecordDocument(level, m_category->m_documentId);
  return 0;
}

size_t ReportRun::EntryOf(int32_t level) {
  // Levels outside the table use its nearest end: -1 maps to entry 0, and REPORT_PARENT_LEVELS to
  // the last entry.
  return static_cast<size_t>(std::clamp(level, 0, REPORT_PARENT_LEVELS - 1));
}

void ReportRun::RecordDocument(int32_t level, const UNID& id) { m_parents[EntryOf(level)] = id; }

const UNID& ReportRun::ParentOf(int32_t level) const { return m_parents[EntryOf(level - 1)]; }
