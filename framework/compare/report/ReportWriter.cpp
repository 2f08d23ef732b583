// The report writer's documents: the header of a report document, its fonts and styles,
// its body and links writers, the modification times, and finishing it.
#include "compare/report/ReportWriter.h"

#include "compare/options/CompareOptions.h"
#include "compare/report/ReportStyles.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "rivov/db.h"
#include "rivov/note.h"
#include "rivov/time.h"

namespace {

// The font table's writer starts this large; it holds one table of three faces.
constexpr uint16_t FONT_TABLE_BUFFER_SIZE = 60000;

// The platform's text of a time; empty when it cannot be given.
CKRVString TimeText(const TIMEDATE& time) {
  CKRVString text;
  // Whatever a failed call left in the text is dropped, so callers can write the result without
  // checking a status.
  if (FormatTimeDateText(time, text) != 0) text.SetCString("");
  return text;
}

}  // namespace

// The options pointer starts at the process options because FinishDocument reads it even if
// PrepareStyles was never called. The filter set is kept as a bare pointer and must outlive the
// writer.
CDIFFReportWriter::CDIFFReportWriter(DBHANDLE database, const CKRVString& leftTitle, const CKRVString& rightTitle,
                                     const FilterSet* filterSet, const CKRVString& subtitle)
    : CDIFFReportDocument(database),
      m_leftTitle(leftTitle),
      m_rightTitle(rightTitle),
      m_subtitle(subtitle),
      m_filterSet(filterSet),
      m_options(&GetCompareOptions()) {}

KRVSTATUS CDIFFReportWriter::WriteHeaderDocument(const CKRVString& text, CompareOptions& options) {
  if (KRVSTATUS status = CreateCategoryDocument(text, REPORT_NO_DIFFERENCE_TYPE)) return status;
  // The count starts again with each report document, as the walk holds it against
  // REPORT_MAX_PARAGRAPHS. The title paragraphs made in CreateBodyFields do not add to it.
  m_paragraphCount = 0;
  WriteTextItemLines(m_note, REPORT_ITEM_ELEMENT_TYPE, CKRVString(REPORT_TYPE_REPORT));
  WriteTextItemLines(m_note, REPORT_ITEM_FORM, CKRVString(REPORT_FORM_REPORT));
  // The styles come before the body because CreateBodyFields takes the title fonts from m_fonts,
  // and after the document is created because user fonts put a font table into m_note.
  PrepareStyles(options);
  if (KRVSTATUS status = CreateBodyFields(REPORT_ITEM_BODY, REPORT_ITEM_LINKS)) return status;
  CKRVString optionsText;
  FormatCompareReportOptions(options, optionsText);
  WriteTextItemLines(m_note, REPORT_ITEM_OPTIONS, optionsText);
  TIMEDATE now;
  TimeNow(&now);
  WriteTextItemLines(m_note, REPORT_ITEM_CREATED, TimeText(now));
  return 0;
}

void CDIFFReportWriter::PrepareStyles(CompareOptions& options) {
  // Only the address is kept, so the options must live until FinishDocument has read them.
  m_options = &options;
  if (options.m_reportOptions & REPORT_USER_FONTS) SetUserFonts(options);
  else SetDefaultFonts();
  SetParagraphStyles();
}

void CDIFFReportWriter::SetDefaultFonts() {
  for (int32_t kind = 0; kind < REPORT_KIND_COUNT; ++kind)
    for (int32_t side = 0; side < REPORT_SIDE_COUNT; ++side) m_fonts[kind][side] = DefaultReportFont(kind, side);
}

// The options keep the face numbers given here: the font dialogs show them.
void CDIFFReportWriter::SetUserFonts(CompareOptions& options) {
  // The faces must be numbered before AppendFontTable runs, as it copies these entries into the
  // document. Sides 0, 1 and 2 get faces 5, 6 and 7, the same numbers UserReportFont puts into the
  // font ids.
  for (int32_t side = 0; side < REPORT_SIDE_COUNT; ++side)
    options.m_fontFaces[side].Face = static_cast<uint8_t>(REPORT_FACE_USER_FIRST + side);
  AppendFontTable(options);
  for (int32_t side = 0; side < REPORT_SIDE_COUNT; ++side) {
    const RivovFontId& font = options.m_fontStyles[side];
    // The face given here does not last: UserReportFont replaces it with the side's number in the
    // font table.
    const uint32_t userFont = MakeFontId(font.face, font.attributes, font.color, font.points);
    for (int32_t kind = 0; kind < REPORT_KIND_COUNT; ++kind) m_fonts[kind][side] = UserReportFont(userFont, kind, side);
  }
}

// One "$Fonts" item: the font table record and the three faces of the options.
KRVSTATUS CDIFFReportWriter::AppendFontTable(const CompareOptions& options) {
  std::unique_ptr<CKRVRichTextField> table;
  if (KRVSTATUS status = CKRVRichTextField::Create(FONT_TABLE_BUFFER_SIZE, m_note, REPORT_ITEM_FONTS, &table))
    return status;
  // The length in the header covers the table record and the face entries that follow it, so the
  // number of faces appended below must match REPORT_FONT_COUNT.
  ODS_FONT_TABLE_RECORD header{
      {RECSIG_FONT_TABLE,
       static_cast<uint16_t>(OdsLength(ODS_FONT_TABLE) + REPORT_FONT_COUNT * OdsLength(ODS_FONT_FACE))},
      REPORT_FONT_COUNT};
  KRVSTATUS status = table->AppendRecord(ODS_FONT_TABLE, &header, RICH_TEXT_KEEP_TOGETHER);
  // The first failed append ends the loop, and the table then does not reach the note: a partial
  // table would not match the length in its header.
  for (int32_t side = 0; side < REPORT_FONT_COUNT && status == 0; ++side) {
    ODS_FONT_FACE_ENTRY face = options.m_fontFaces[side];
    status = table->AppendRecord(ODS_FONT_FACE, &face, RICH_TEXT_KEEP_TOGETHER);
  }
  return status ? status : table->AppendToNote(0);
}

// No definition is written here. Clearing the flags marks each style as not yet defined in the
// document about to be written.
void CDIFFReportWriter::SetParagraphStyles() { m_styleWritten.fill(false); }

// The title paragraphs refer to the top heading's style; its definition enters the body
// with the first top heading of a node section.
KRVSTATUS CDIFFReportWriter::CreateBodyFields(const char* bodyName, const char* linksName) {
  // With a null or empty name no links writer is made, and FinishDocument then leaves out the
  // links item.
  if (linksName && *linksName) {
    if (KRVSTATUS status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, m_note, linksName, &m_links))
      return status;
  }
  if (KRVSTATUS status = CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, m_note, bodyName, &m_body)) return status;
  // The entries refer to the writer's own strings without copying them. The side picks the colour
  // when default fonts are in use: the left and right titles get their side's, the subtitle the
  // common one.
  const struct {
    const CKRVString& text;
    int32_t side;
  } titles[] = {{m_leftTitle, REPORT_SIDE_LEFT}, {m_rightTitle, REPORT_SIDE_RIGHT}, {m_subtitle, REPORT_SIDE_COMMON}};
  for (const auto& title : titles) {
    m_body->NewParagraphWithReference(ReportParagraphReference(REPORT_KIND_TOP_HEADING));
    m_body->AppendTextRun(title.text, m_fonts[REPORT_KIND_TOP_HEADING][title.side], RICH_TEXT_CONVERT_LINE_ENDS);
  }
  return 0;
}

void CDIFFReportWriter::WriteLastModified(DBHANDLE left, DBHANDLE right) {
  const struct {
    DBHANDLE database;
    const char* item;
  } sides[] = {{left, REPORT_ITEM_LAST_MODIFIED_LEFT}, {right, REPORT_ITEM_LAST_MODIFIED_RIGHT}};
  for (const auto& side : sides) {
    // A database that is not given gets no item at all, while one whose times cannot be read gets
    // an item with empty text.
    if (!side.database) continue;
    TIMEDATE data{}, design{};
    const bool known = DbModifiedTimes(side.database, &data, &design) == NOERROR;
    WriteTextItemLines(m_note, side.item, known ? TimeText(design) : CKRVString(""));
  }
}

// Each writer is released once its text has been handed to the note, so a second call appends
// nothing again. The links go in before the body.
KRVSTATUS CDIFFReportWriter::FinishDocument() {
  KRVSTATUS status = 0;
  if (m_links) {
    m_links->AppendLinksItem();
    status = m_links->AppendToNote(0);
    m_links.reset();
  }
  if (m_body) {
    status = m_body->AppendToNote(0);
    m_body.reset();
  }
  // This does not depend on the status, so a document is saved with what it holds. A note that
  // belongs to the caller is left open and unsaved.
  if (!(m_options->m_reportOptions & REPORT_INTO_CALLER_NOTE) && m_documentOpen) SaveAndClose();
  return status;
}
