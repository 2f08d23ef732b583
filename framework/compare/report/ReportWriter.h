// CDIFFReportWriter: writes a comparison as report documents. It holds what one report run
// needs: the report database, the document being written with its rich-text body and
// links writers, the fonts and paragraph styles of the body, the three title lines and the
// filter set the node sections consult. The report walks drive it; a caller with a note of
// its own can hand it that note instead (the writer then neither saves nor closes it).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "compare/report/ReportDocument.h"
#include "compare/report/ReportLines.h"
#include "render/writer/RichTextField.h"

class CDIFFNode;
class CompareOptions;
class FilterSet;

// The body a node section stops at: the report walk ends when a document passes it.
constexpr uint32_t REPORT_MAX_PARAGRAPHS = 20000;

class CDIFFReportWriter : public CDIFFReportDocument {
 public:
  CDIFFReportWriter(DBHANDLE database, const CKRVString& leftTitle, const CKRVString& rightTitle,
                    const FilterSet* filterSet, const CKRVString& subtitle);

  // ---- One report document: header, body, finish ----
  // A new report document described by `text`, its styles prepared from the options, its
  // body begun with the title lines, its options and creation time written. The status of
  // creating the document or its body writers (nothing else is done after a failure).
  KRVSTATUS WriteHeaderDocument(const CKRVString& text, CompareOptions& options);
  // The fonts (the user's report fonts or the defaults) and the nine paragraph styles.
  // The options stay the writer's for the node sections and the finish.
  void PrepareStyles(CompareOptions& options);
  void SetDefaultFonts();
  void SetUserFonts(CompareOptions& options);
  void SetParagraphStyles();
  // The body writer (and the links writer when a name is given) and the three title lines.
  KRVSTATUS CreateBodyFields(const char* bodyName, const char* linksName);
  // The design modification times of the two source databases (those that are given).
  void WriteLastModified(DBHANDLE left, DBHANDLE right);
  // Appends the rich text; saves and closes the document unless the caller owns it. The
  // status of appending the rich text.
  KRVSTATUS FinishDocument();

  // ---- Node sections ----
  // What the report says of one pair at the level given.
  void AppendNodeSection(CDIFFNode* pair, int32_t level);
  // Whether a heading line hides its section (object code, the form's post-open action,
  // records the writer's record filter leaves out).
  bool CheckHeadingLine(const ReportLine& line) const;

  uint32_t GetParagraphCount() const { return m_paragraphCount; }
  const CompareOptions& Options() const { return *m_options; }
  uint32_t FontOf(int32_t kind, int32_t side) const { return m_fonts[kind][side]; }

  CKRVString m_leftTitle;
  CKRVString m_rightTitle;
  CKRVString m_subtitle;

 private:
  void RenderLines(const ReportLineList& lines);
  KRVSTATUS AppendFontTable(const CompareOptions& options);

  std::unique_ptr<CKRVRichTextField> m_body;
  std::unique_ptr<CKRVRichTextField> m_links;
  std::array<std::array<uint32_t, REPORT_SIDE_COUNT>, REPORT_KIND_COUNT> m_fonts{};
  std::array<bool, REPORT_KIND_COUNT> m_styleWritten{};
  const FilterSet* m_filterSet;  // not owned
  CompareOptions* m_options;     // the process options until PrepareStyles
  uint32_t m_paragraphCount = 0;
};
