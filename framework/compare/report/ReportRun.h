// ReportRun: what the two report walks share. The progress window and the user's break,
// the writer with its category heading document, the line of document ids by level, and
// stepping through the session's pair tree in pre-order while collapsing what is done.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "compare/report/ReportWalk.h"

class CDIFFNode;
struct ATreeNode;

class ReportRun {
 public:
  ReportRun(ReportRequest& request, CompareOptions& options, bool quiet);
  ~ReportRun();  // closes the progress window
  ReportRun(const ReportRun&) = delete;
  ReportRun& operator=(const ReportRun&) = delete;

  // ---- Progress ----
  void OpenProgress(KRVSTATUS titleId);
  void SetProgressRange(uint32_t range);
  void SetFirstLine(KRVSTATUS textId);
  void SetSecondLine(const CKRVString& text);
  void Step();
  // Looks the break routine up (unless the request has one).
  void WatchForBreak();
  // True when the user asked to stop; the stop is logged.
  bool Interrupted();

  // ---- The tree ----
  // The pair's depth in the session tree, and its level (depth plus the options' offset).
  static int32_t DepthOf(const CDIFFNode* pair);
  int32_t LevelOf(const CDIFFNode* pair) const;
  // The state the options look at: significant with the smart filter, else exact.
  int32_t StateOf(const CDIFFNode* pair) const;
  // The first pair under the root, or null; the next pair in pre-order, or null.
  CDIFFNode* FirstPair() const;
  static CDIFFNode* NextPair(const CDIFFNode* pair);
  // Builds the pair's children (they are built once).
  void Expand(CDIFFNode* pair);
  // Frees the subtrees left behind when the walk rises to `level`: the ancestors of the
  // previous pair above it (and above `floor`) are collapsed.
  void CollapseLeft(CDIFFNode* previous, int32_t level, int32_t floor);

  // ---- Documents ----
  // Ends the current report document and begins one described by `text`, a response to
  // the document of level - 1, recorded at `level`.
  KRVSTATUS StartResponseDocument(const CKRVString& text, int32_t level);
  // A category heading document for level, saved at once.
  KRVSTATUS WriteCategory(const CKRVString& text, int32_t differenceType, int32_t level);
  void RecordDocument(int32_t level, const UNID& id);
  const UNID& ParentOf(int32_t level) const;

  std::unique_ptr<CDIFFReportWriter> m_writer;
  std::unique_ptr<CDIFFReportDocument> m_category;
  ReportRequest& m_request;
  CompareOptions& m_options;
  bool m_quiet;

 private:
  static size_t EntryOf(int32_t level);
  std::array<UNID, REPORT_PARENT_LEVELS> m_parents{};
};
