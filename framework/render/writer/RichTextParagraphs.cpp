// The writer's paragraphs: paragraph records with their style records, the current style,
// and collapsible sections.
#include <cstring>

#include "render/writer/RichTextField.h"
#include "render/writer/RichTextRecords.h"
#include "richtext/records/CDTextRecords.h"

namespace {

// The bits of a paragraph definition's flag word that a cleaned definition keeps.
constexpr uint16_t DEFINITION_KNOWN_FLAGS = 0x158F;

// A section's colour record: flags 1, components 0x00 0x80 0x80 0x00.
constexpr ODS_COLOR_RECORD SECTION_COLOR{{static_cast<uint8_t>(RECSIG_COLOR), 8}, 1, {0x00, 0x80, 0x80, 0x00}};

// What stands before a section's title in its bar.
constexpr char BAR_TITLE_PREFIX[] = "  ";

}  // namespace

// The first line takes the left margin, so it has no indent of its own. With 1440 to the inch,
// SECTION_STYLE gives a margin of 1800, or 1.25 inches, and a first tab of 3240, or 2.25.
ODS_PARAGRAPH_DEFINITION_RECORD ParagraphDefinition(const ParagraphStyle& style) {
  ODS_PARAGRAPH_DEFINITION_RECORD definition{};
  definition.Header = {RECSIG_PARAGRAPH_DEFINITION, OdsLength(ODS_PARAGRAPH_DEFINITION)};
  definition.StyleId = style.styleId;
  definition.LeftMargin = style.leftMargin;
  definition.FirstLineMargin = style.leftMargin;
  definition.Tabs[0] = style.firstTab;
  return definition;
}

ODS_PARAGRAPH_REFERENCE_RECORD ParagraphReference(uint16_t styleId) {
  return {{static_cast<uint8_t>(RECSIG_PARAGRAPH_REFERENCE), static_cast<uint8_t>(OdsLength(ODS_PARAGRAPH_REFERENCE))},
          styleId};
}

// Appends nothing; it only stores the definition. When cleaning is asked for, the caller's record
// is changed as well and ends up equal to the stored one.
KRVSTATUS CKRVRichTextField::SetParagraphDefinition(ODS_PARAGRAPH_DEFINITION_RECORD* definition, uint32_t flags) {
  m_definition = *definition;
  if (flags & RICH_TEXT_CLEAN_DEFINITION) {
    // Bits outside the mask are dropped: 0x0071 becomes 0x0001.
    m_definition.Flags &= DEFINITION_KNOWN_FLAGS;
    // The structure kept here has the fixed size, so the header must not go on claiming another
    // length.
    m_definition.Header.Length = OdsLength(ODS_PARAGRAPH_DEFINITION);
    *definition = m_definition;
  }
  return 0;
}

KRVSTATUS CKRVRichTextField::SetParagraphReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference, uint32_t) {
  m_reference = reference;
  return 0;
}

// With keepStyle only the stored reference is written, so the style it names has to be defined
// elsewhere; without it the default style goes out in full, definition and reference.
KRVSTATUS CKRVRichTextField::NewParagraph(bool keepStyle) {
  if (keepStyle) return NewParagraphWithReference(m_reference);
  return NewParagraphWithStyle(ParagraphDefinition(DEFAULT_STYLE), ParagraphReference(DEFAULT_STYLE.styleId));
}

KRVSTATUS CKRVRichTextField::NewParagraphWithReference(const ODS_PARAGRAPH_REFERENCE_RECORD& reference) {
  const Mark mark = MarkRecords();
  RECORD_BYTE_HEADER paragraph{static_cast<uint8_t>(RECSIG_PARAGRAPH), static_cast<uint8_t>(OdsLength(ODS_PARAGRAPH))};
  // AppendRecord works on a local copy: `reference` is const to the caller and may be m_reference
  // itself.
  ODS_PARAGRAPH_REFERENCE_RECORD copy = reference;
  KRVSTATUS status = AppendRecord(ODS_PARAGRAPH, &paragraph, 0);
  if (status == 0) status = AppendRecord(ODS_PARAGRAPH_REFERENCE, &copy, 0);
  return TakeBackOnFailure(mark, status);
}

KRVSTATUS CKRVRichTextField::NewParagraphWithStyle(const ODS_PARAGRAPH_DEFINITION_RECORD& definition,
                                                   const ODS_PARAGRAPH_REFERENCE_RECORD& reference) {
  const Mark mark = MarkRecords();
  RECORD_BYTE_HEADER paragraph{static_cast<uint8_t>(RECSIG_PARAGRAPH), static_cast<uint8_t>(OdsLength(ODS_PARAGRAPH))};
  ODS_PARAGRAPH_DEFINITION_RECORD definitionCopy = definition;
  ODS_PARAGRAPH_REFERENCE_RECORD referenceCopy = reference;
  KRVSTATUS status = AppendRecord(ODS_PARAGRAPH, &paragraph, 0);
  // The definition comes before the reference, which names it by its style id.
  if (status == 0) status = AppendRecord(ODS_PARAGRAPH_DEFINITION, &definitionCopy, 0);
  if (status == 0) status = AppendRecord(ODS_PARAGRAPH_REFERENCE, &referenceCopy, 0);
  return TakeBackOnFailure(mark, status);
}

// Leaves the hotspot open, so EndSection has to follow the body. With newParagraph the section
// gets a paragraph of its own for the bar and a second one, in SECTION_STYLE, for the body.
KRVSTATUS CKRVRichTextField::BeginSection(const CKRVString& title, bool newParagraph) {
  const Mark mark = MarkRecords();
  KRVSTATUS status = 0;
  if (newParagraph) {
    status = NewParagraph(false);
    if (status == 0) status = AppendZeroLengthText();
  }
  if (status == 0) status = BeginHotspot(HOTSPOT_SECTION, HOTSPOT_FLAGS_SECTION);
  if (status == 0) {
    const uint32_t titleLength = static_cast<uint32_t>(title.GetLength());
    // Prefix, title and closing NUL: "Notes" gives 2 + 5 + 1 = 8. The callback below must append
    // exactly this many bytes, since the record's length is fixed here.
    const uint32_t textLength = sizeof BAR_TITLE_PREFIX - 1 + titleLength + 1;
    const ODS_SECTION_BAR_RECORD bar{
        {RECSIG_SECTION_BAR, static_cast<uint16_t>(OdsLength(ODS_SECTION_BAR) + textLength)},
        SECTION_BAR_FLAGS,
        FONT_ID_SECTION_TITLE};
    status = AppendRecordWith(ODS_SECTION_BAR, &bar, textLength, 0, true, [&] {
      KRVSTATUS written = m_records->AppendBytes(BAR_TITLE_PREFIX, sizeof BAR_TITLE_PREFIX - 1);
      if (written == 0) written = m_records->AppendBytes(title.GetText(), titleLength + 1);
      return written;
    });
  }
  if (status == 0) {
    ODS_COLOR_RECORD color = SECTION_COLOR;
    status = AppendRecord(ODS_COLOR, &color, 0);
  }
  if (newParagraph) {
    if (status == 0) status = AppendZeroLengthText();
    if (status == 0)
      status = NewParagraphWithStyle(ParagraphDefinition(SECTION_STYLE), ParagraphReference(SECTION_STYLE.styleId));
  }
  return TakeBackOnFailure(mark, status);
}

KRVSTATUS CKRVRichTextField::EndSection() {
  const Mark mark = MarkRecords();
  KRVSTATUS status = EndHotspot();
  // Comes after the hotspot's end, so that the new paragraph falls outside the section; its style
  // is the stored reference.
  if (status == 0) status = NewParagraph(true);
  return TakeBackOnFailure(mark, status);
}
