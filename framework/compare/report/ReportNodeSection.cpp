// Node sections: what the report says of one pair. Heading lines with the names of the two
// sides, each followed by the merged property lines of both sides, written in the fonts of
// their kind and side; the options and the heading checks decide what is left out.
#include <cstring>
#include <string_view>

#include "compare/filters/FilterSet.h"
#include "compare/options/CompareOptions.h"
#include "compare/pairs/DIFFNode.h"
#include "compare/report/ReportStyles.h"
#include "compare/report/ReportWriter.h"
#include "core/items/IdentifierText.h"
#include "core/items/ItemText.h"
#include "core/string/LmbcsText.h"
#include "rivov/item.h"

namespace {

// Item headings never written: object code (by data type or by name) and the form's
// post-open action; record headings never written: the script object code.
constexpr uint16_t OBJECT_CODE_DATA_TYPE = 20;
// Prefix and suffix are tested together: "$Main_O" counts as object code, but "$Main" and "Main_O"
// do not.
constexpr std::string_view OBJECT_CODE_PREFIX = "$";
constexpr std::string_view OBJECT_CODE_SUFFIX = "_O";
constexpr char POST_OPEN_ACTION_ITEM[] = "$$FormPostOpenAction";
constexpr char SCRIPT_OBJECT_CODE_HEADING[] = "Script Object Code";

bool SameText(const CKRVString& a, const char* b) {
  return CompareText(a.GetText(), static_cast<uint32_t>(a.GetLength()), b, static_cast<uint32_t>(std::strlen(b)),
                     COMPARE_TEXT_EXACT) == 0;
}

bool IsNoteLike(const CDIFFNodeData& side) {
  return side.GetKind() == NODE_KIND_NOTE || side.GetKind() == NODE_KIND_PLAIN;
}

void WriteUnid(NOTEHANDLE note, const char* item, const CDIFFNodeData& side) {
  // A side without a note id gets no item at all, rather than an item with a meaningless id.
  if (side.GetNoteId() == 0) return;
  const std::array<uint8_t, 16> bytes = side.GetReserved16();
  UNID unid;
  std::memcpy(&unid, bytes.data(), sizeof unid);
  CKRVString text;
  FormatUnid(text, unid);
  WriteTextItemLines(note, item, text);
}

// The property lines of the two sides merged into the output.
void AppendPropertiesOf(CDIFFNode* pair, const CompareOptions& options, ReportLineList& output) {
  std::vector<const char*> left, right;
  pair->m_left->GetPropertyLines(left);
  pair->m_right->GetPropertyLines(right);
  // The merge reads the collected line pointers, so it has to finish before they are released
  // below.
  AppendPropertyDiff(left.data(), static_cast<int32_t>(left.size()), right.data(), static_cast<int32_t>(right.size()),
                     options.GetWhitespaceMode(), (options.m_reportOptions & REPORT_HIDE_IDENTICAL_PROPERTIES) != 0,
                     output);
  pair->m_left->ReleasePropertyLines(left);
  pair->m_right->ReleasePropertyLines(right);
}

}  // namespace

// Builds the section in memory first: the pair's state chooses one or two headings, each followed
// by the merged property lines. The result is rendered as a whole or not at all, because a reason
// to hide it may only turn up at the second heading.
void CDIFFReportWriter::AppendNodeSection(CDIFFNode* pair, int32_t level) {
  const uint32_t report = m_options->m_reportOptions;
  // A level from 0 to 8 is used as the line kind directly. Anything else, such as -1 or 9, becomes
  // a record heading, which keeps the kind a valid index for the font and style tables in
  // RenderLines.
  const int32_t kind = level >= 0 && level < REPORT_KIND_COUNT ? level : REPORT_KIND_RECORD_HEADING;
  const CKRVString& leftText = pair->m_left->GetKey();
  const CKRVString& rightText = pair->m_right->GetKey();
  const int32_t state = (m_options->m_displayFlags & DISPLAY_SMART_FILTER) ? pair->m_significant : pair->m_exact;
  // The state and the two ids are written before any hiding is decided, so the document carries
  // them even when the section's text is left out.
  ItemSetNumber(m_note, REPORT_ITEM_DIFFERENCE_TYPE, state);
  const bool passes = pair->m_left->PassesFilter() || pair->m_right->PassesFilter();
  WriteUnid(m_note, REPORT_ITEM_UNID_LEFT, *pair->m_left);
  WriteUnid(m_note, REPORT_ITEM_UNID_RIGHT, *pair->m_right);

  bool hidden = ((report & REPORT_HIDE_IDENTICAL) && state == COMPARE_STATE_SAME) ||
                ((report & REPORT_SMART_FILTER) && !passes);
  // A pair is unique when one side is missing and the other is a note or plain node. Unique pairs
  // of other kinds are still shown.
  if (report & REPORT_HIDE_UNIQUE_NOTES) {
    const bool leftOnly = pair->m_right->GetKind() == NODE_KIND_MISSING && IsNoteLike(*pair->m_left);
    const bool rightOnly = pair->m_left->GetKind() == NODE_KIND_MISSING && IsNoteLike(*pair->m_right);
    hidden = hidden || leftOnly || rightOnly;
  }
  // This drops only the property lines. The heading of an identical pair remains unless hidden is
  // set as well.
  const bool hideProperties = (report & REPORT_HIDE_PROPERTIES) ||
                              ((report & REPORT_HIDE_IDENTICAL_PROPERTIES) && state == COMPARE_STATE_SAME);

  ReportLineList headings;
  switch (state) {
    case COMPARE_STATE_ONLY_HERE:
      headings.Add(kind, REPORT_SIDE_LEFT, passes, leftText, pair);
      break;
    case COMPARE_STATE_MISSING_HERE:
      headings.Add(kind, REPORT_SIDE_RIGHT, passes, rightText, pair);
      break;
    case COMPARE_STATE_SAME:
      headings.Add(kind, REPORT_SIDE_COMMON, passes, leftText, pair);
      break;
    case COMPARE_STATE_DIFFERENT:
      // One heading serves both sides when only the contents differ. With different names, "A" and
      // "B" become a left and a right heading.
      if (SameText(leftText, rightText)) {
        headings.Add(kind, REPORT_SIDE_COMMON, passes, leftText, pair);
      } else {
        headings.Add(kind, REPORT_SIDE_LEFT, passes, leftText, pair);
        headings.Add(kind, REPORT_SIDE_RIGHT, passes, rightText, pair);
      }
      break;
    // A state outside the four has no heading to show, so nothing is rendered.
    default:
      hidden = true;
  }

  // When the names differ, the property difference follows each of the two headings.
  ReportLineList output;
  for (ReportLine& heading : headings.Lines()) {
    // The check reads the heading's text, so it has to come before the move below. Once set,
    // hidden stays set: if the left heading passes and the right one is object code, neither is
    // written.
    hidden = hidden || CheckHeadingLine(heading);
    output.Lines().push_back(std::move(heading));
    if (!hideProperties && !hidden) AppendPropertiesOf(pair, *m_options, output);
  }
  if (!hidden) RenderLines(output);
  if (m_body) m_paragraphCount = m_body->GetParagraphCount();
}

// Returns true when the heading must be left out. Only item and record headings can be; the other
// kinds pass.
bool CDIFFReportWriter::CheckHeadingLine(const ReportLine& line) const {
  const CDIFFNode* pair = line.node;
  if (line.kind == REPORT_KIND_ITEM_HEADING) {
    const std::string_view text(line.text.GetText(), line.text.GetLength());
    // Object code on either side is enough, whichever side the heading belongs to.
    return pair->m_left->m_dataType == OBJECT_CODE_DATA_TYPE || pair->m_right->m_dataType == OBJECT_CODE_DATA_TYPE ||
           (text.starts_with(OBJECT_CODE_PREFIX) && text.ends_with(OBJECT_CODE_SUFFIX)) ||
           SameText(line.text, POST_OPEN_ACTION_ITEM);
  }
  if (line.kind != REPORT_KIND_RECORD_HEADING) return false;
  bool hide = SameText(line.text, SCRIPT_OBJECT_CODE_HEADING);
  // A heading common to both sides is judged by the right side's data.
  const CDIFFNodeData& side = line.side == REPORT_SIDE_LEFT ? *pair->m_left : *pair->m_right;
  if ((m_options->m_reportOptions & REPORT_CD_RECORD_FILTER) && side.m_recordFilter && m_filterSet) {
    const CDIFFCDFilterNode* entry = FindFilterEntry(*m_filterSet, side.m_dataType, side.m_signature);
    hide = entry && entry->IsExcluded();
  }
  return hide;
}

// Lines of one kind in a row share a paragraph; a kind's style is defined by its first
// paragraph in the document and referred to afterwards.
void CDIFFReportWriter::RenderLines(const ReportLineList& lines) {
  if (!m_body) return;
  // No kind is -1, so the first line of each call opens a paragraph even if the previous section
  // ended with the same kind.
  int32_t previousKind = -1;
  for (const ReportLine& line : lines.Lines()) {
    // For lines of kinds 3, 5, 5, 7 this opens three paragraphs, and the second 5 continues the
    // one before it.
    if (line.kind == previousKind) {
      m_body->AppendEmptyText();
    } else if (m_styleWritten[line.kind]) {
      m_body->NewParagraphWithReference(ReportParagraphReference(line.kind));
    } else {
      m_body->NewParagraphWithStyle(ReportParagraphDefinition(line.kind), ReportParagraphReference(line.kind));
      // The flag outlives this call, so later sections refer to the style instead of defining it
      // again.
      m_styleWritten[line.kind] = true;
    }
    previousKind = line.kind;
    // Only item headings are cut at their first line feed: "Body\nmore" is shown as "Body". Other
    // kinds keep their line feeds and have them converted when the run is appended.
    const char* lineFeed = line.kind == REPORT_KIND_ITEM_HEADING ? std::strchr(line.text.GetText(), '\n') : nullptr;
    const CKRVString cut = lineFeed ? CKRVString(line.text.GetText(), static_cast<size_t>(lineFeed - line.text.GetText()))
                                    : CKRVString();
    m_body->AppendTextRun(lineFeed ? cut : line.text, m_fonts[line.kind][line.side], RICH_TEXT_CONVERT_LINE_ENDS);
  }
}
