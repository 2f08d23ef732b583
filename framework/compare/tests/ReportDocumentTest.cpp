// Report documents and styles: the items of category and report documents, response links,
// the options in words, default and user fonts, and finishing a caller's own note.
#include <gtest/gtest.h>

#include "ReportTestSupport.h"
#include "compare/report/ReportStyles.h"

namespace {

class ReportDocuments : public ReportTest {
 protected:
  // The three strings become the first lines of the body in this order. The filter set is passed
  // by address, so the fixture has to outlive the writer.
  CDIFFReportWriter Writer() {
    return CDIFFReportWriter(m_db, CKRVString("Left"), CKRVString("Right"), &m_filters, CKRVString("Sub"));
  }
};

TEST(ReportOptionsText, NamesTheSetOptionsInOrder) {
  // The order of the words is fixed by the formatter and not by the order of the flags here: the
  // record filter is named first in the second case but comes last in its text. Writing into the
  // caller's note is not named, so alone it reads as no selection.
  const struct {
    uint32_t options;
    const char* text;
  } cases[] = {
      {REPORT_SMART_FILTER | REPORT_HIDE_IDENTICAL | REPORT_HIDE_IDENTICAL_PROPERTIES,
       "Smart Filter + Hide identical objects + Hide Identical Properties"},
      {REPORT_CD_RECORD_FILTER | REPORT_ONE_DOCUMENT_PER_ELEMENT | REPORT_HIDE_UNIQUE_NOTES | REPORT_USER_FONTS,
       "One Document Per Design Element + User Defined Fonts & Colors + Hide unique notes. + CD Record Filter"},
      {REPORT_HIDE_PROPERTIES, "Hide Properties"},
      {REPORT_INTO_CALLER_NOTE, "None Selected"},
      {0, "None Selected"},
  };
  for (const auto& c : cases) {
    CompareOptions options;
    options.m_reportOptions = c.options;
    CKRVString text;
    FormatCompareReportOptions(options, text);
    EXPECT_STREQ(text.GetText(), c.text) << std::hex << c.options;
  }
}

TEST_F(ReportDocuments, CategoryDocumentTakesTheFirstLineAndOneParent) {
  CDIFFReportDocument parent(m_db), other(m_db), category(m_db);
  ASSERT_EQ(parent.CreateCategoryDocument(CKRVString("Parent"), REPORT_NO_DIFFERENCE_TYPE), 0u);
  ASSERT_EQ(other.CreateCategoryDocument(CKRVString("Other"), 4), 0u);
  // The description ends at the line feed, so the saved item holds "Forms" only.
  ASSERT_EQ(category.CreateCategoryDocument(CKRVString("Forms\nsecond line"), 3), 0u);
  // A new link replaces the one before: after three calls there is one parent item, and it names
  // the last parent given. The links use document ids, which are known before any of the documents
  // is saved.
  category.LinkToParent(other.m_documentId);
  category.LinkToParent(other.m_documentId);
  category.LinkToParent(parent.m_documentId);

  EXPECT_EQ(Text(category.m_note, REPORT_ITEM_DESCRIPTION), "Forms");
  EXPECT_EQ(Text(category.m_note, REPORT_ITEM_ELEMENT_TYPE), "Category");
  EXPECT_EQ(Text(category.m_note, REPORT_ITEM_FORM), "Varix Category Heading");
  EXPECT_EQ(Number(category.m_note, REPORT_ITEM_DIFFERENCE_TYPE), 3);
  // The value for no difference type writes no item at all, where 3 is stored as a number.
  EXPECT_EQ(ItemCount(parent.m_note, REPORT_ITEM_DIFFERENCE_TYPE), 0u);
  ASSERT_EQ(ItemCount(category.m_note, REPORT_ITEM_PARENT), 1u);
  // All three must be saved before the link is checked, because the platform can turn it into a
  // note id only when the parent exists in the database.
  for (CDIFFReportDocument* document : {&parent, &other, &category}) document->SaveAndClose();

  // The platform reads the link back as the parent's note id.
  NOTEID parentId = 0, categoryParent = 0;
  NOTEHANDLE note = OpenDocument(parent.m_documentId);
  ASSERT_NE(note, NULLHANDLE);
  NoteHeaderGet(note, NOTE_FIELD_ID, &parentId);
  NoteClose(note);
  note = OpenDocument(category.m_documentId);
  ASSERT_NE(note, NULLHANDLE);
  NoteHeaderGet(note, NOTE_FIELD_PARENT_NOTEID, &categoryParent);
  NoteClose(note);
  EXPECT_EQ(categoryParent, parentId);
}

TEST_F(ReportDocuments, ADocumentThatCannotBeCreatedIsReported) {
  // Without a database nothing can be created. The call has to return a status with bit 0x8000 set
  // and leave the document marked as not open, so that no later step tries to finish it.
  CDIFFReportDocument document(NULLHANDLE);
  const KRVSTATUS status = document.CreateCategoryDocument(CKRVString("Lost"), REPORT_NO_DIFFERENCE_TYPE);
  EXPECT_NE(status, 0u);
  EXPECT_TRUE(status & 0x8000);
  EXPECT_FALSE(document.m_documentOpen);
}

TEST_F(ReportDocuments, HeaderDocumentHoldsTitlesOptionsAndEmptyLinks) {
  CDIFFReportWriter writer = Writer();
  m_options.m_reportOptions = REPORT_SMART_FILTER;
  ASSERT_EQ(writer.WriteHeaderDocument(CKRVString("Design of A"), m_options), 0u);
  // Finishing saves and closes the note, so the checks reopen it through the document id instead
  // of using the writer's handle.
  ASSERT_EQ(writer.FinishDocument(), 0u);
  EXPECT_FALSE(writer.m_documentOpen);

  const NOTEHANDLE saved = OpenDocument(writer.m_documentId);
  ASSERT_NE(saved, NULLHANDLE);
  EXPECT_EQ(Text(saved, REPORT_ITEM_ELEMENT_TYPE), "Report");
  EXPECT_EQ(Text(saved, REPORT_ITEM_FORM), "Varix Report");
  EXPECT_EQ(Text(saved, REPORT_ITEM_DESCRIPTION), "Design of A");
  EXPECT_EQ(Text(saved, REPORT_ITEM_OPTIONS), "Smart Filter");
  EXPECT_NE(Text(saved, REPORT_ITEM_CREATED), "<none>");
  EXPECT_EQ(ItemCount(saved, REPORT_ITEM_LINKS), 1u);
  // The links are stored under the report's own item name; an item called "$Links" must not appear
  // beside it.
  EXPECT_EQ(ItemCount(saved, "$Links"), 0u);
  EXPECT_EQ(ItemCount(saved, REPORT_ITEM_FONTS), 0u);
  const auto body = Body(saved);
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(Texts(body), (std::vector<std::string>{"Left", "Right", "Sub"}));
  // The left title has colour 9, the right 4 and the subtitle 0; face, attributes and size 16 are
  // shared by all three.
  const uint32_t colours[] = {9, 4, 0};
  for (size_t line = 0; line < 3; ++line) {
    EXPECT_EQ(body[line].style, 2) << line;
    EXPECT_FALSE(body[line].defined) << line;
    EXPECT_EQ(body[line].runs[0].font, MakeFontId(1, 1, static_cast<uint8_t>(colours[line]), 16)) << line;
  }
  NoteClose(saved);
}

TEST(ReportFonts, DefaultsByKindAndSide) {
  // From the high byte down a font holds size, colour, attributes and face: 0x0C090501 is size 12,
  // colour 9, attributes 5, face 1. The side sets the colour alone: 0, 9 for the left or 4 for the
  // right.
  const struct {
    int32_t kind;
    int32_t side;
    uint32_t font;
  } cases[] = {
      {0, 0, 0x10000101}, {1, 1, 0x0C090501}, {2, 2, 0x0C040101}, {3, 0, 0x0A000101},
      {4, 1, 0x0A090301}, {5, 2, 0x09040004}, {7, 0, 0x09000004}, {8, 1, 0x09090404},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultReportFont(c.kind, c.side), c.font) << c.kind << "/" << c.side;
}

TEST(ReportStyles, ParagraphDefinitionsByKind) {
  // The style id is the kind plus 2, so kind 8 has style 10. The left margin grows in steps of
  // 360, from 1440 over 1800 to 2160.
  const struct {
    int32_t kind;
    uint16_t styleId, before, after, margin;
  } cases[] = {{0, 2, 0, 0, 1440}, {1, 3, 2, 1, 1440}, {3, 5, 1, 0, 1440}, {4, 6, 1, 0, 1800}, {8, 10, 0, 0, 2160}};
  for (const auto& c : cases) {
    const ODS_PARAGRAPH_DEFINITION_RECORD definition = ReportParagraphDefinition(c.kind);
    EXPECT_EQ(definition.StyleId, c.styleId);
    EXPECT_EQ(definition.SpaceBefore, c.before);
    EXPECT_EQ(definition.SpaceAfter, c.after);
    EXPECT_EQ(definition.LeftMargin, c.margin);
    EXPECT_EQ(definition.FirstLineMargin, c.margin);
    EXPECT_EQ(definition.RightMargin, 10800);
    EXPECT_EQ(definition.Tabs[0], 5760);
    EXPECT_EQ(definition.Tabs[1], 0);
    // A reference finds its definition by this id, so both functions must derive it from the kind
    // in the same way.
    EXPECT_EQ(ReportParagraphReference(c.kind).StyleId, c.styleId);
  }
}

TEST_F(ReportDocuments, UserFontsBecomeTheDocumentsOwnFaces) {
  m_options.m_reportOptions = REPORT_USER_FONTS;
  const char* names[] = {"Common Face", "Left Face", "Right Face"};
  for (int side = 0; side < REPORT_FONT_COUNT; ++side) {
    std::strcpy(m_options.m_fontFaces[side].Name, names[side]);
    // The face number starts at 0 and is assigned by the writer, while attributes, colour and size
    // come from here: size 12 for the common font and 9 for both sides.
    m_options.m_fontStyles[side] = {0, static_cast<uint8_t>(side == 0 ? 0x02 : 0x01), static_cast<uint8_t>(side + 1),
                                    static_cast<uint8_t>(side == 0 ? 12 : 9)};
  }
  CDIFFReportWriter writer = Writer();
  ASSERT_EQ(writer.WriteHeaderDocument(CKRVString("Fonts"), m_options), 0u);
  // The size is the user's size plus an amount set by the kind: 12 becomes 19 for kind 0 and stays
  // 12 for kind 5, while 9 becomes 12 for kind 2 and 10 for kind 3.
  EXPECT_EQ(writer.FontOf(0, 0), MakeFontId(5, 0x02, 1, 19));
  EXPECT_EQ(writer.FontOf(5, 0), MakeFontId(5, 0x02, 1, 12));
  EXPECT_EQ(writer.FontOf(2, 1), MakeFontId(6, 0x01, 2, 12));
  EXPECT_EQ(writer.FontOf(3, 2), MakeFontId(7, 0x01, 3, 10));
  // The assigned face numbers are written back into the caller's options, so these change during
  // the call.
  EXPECT_EQ(m_options.m_fontFaces[2].Face, 7);

  // The font table: its record, then faces 5 to 7 with the options' names.
  const auto values = rivov::testkit::DumpItems(writer.m_note);
  std::string table;
  for (const auto& item : values)
    if (item.name == REPORT_ITEM_FONTS) table.assign(item.value.begin() + 2, item.value.end());
  // A 6-byte head is followed by three entries of 34 bytes, 108 in all. The faces stand at offsets
  // 6, 40 and 74, and each name begins 2 bytes after its face.
  ASSERT_EQ(table.size(), 6u + 3 * 34u);
  // The cast is needed because char may be signed, and 0x8B would then compare as a negative
  // number.
  EXPECT_EQ(static_cast<uint8_t>(table[0]), 0x8B);
  EXPECT_EQ(table[4], 3);
  for (int side = 0; side < 3; ++side) {
    EXPECT_EQ(table[6 + 34 * side], 5 + side);
    EXPECT_STREQ(table.c_str() + 6 + 34 * side + 2, names[side]);
  }
  writer.FinishDocument();
}

TEST_F(ReportDocuments, CallersNoteIsFilledButNeitherSavedNorClosed) {
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(m_db, &note), NOERROR);
  m_options.m_reportOptions = REPORT_INTO_CALLER_NOTE;
  CDIFFReportWriter writer(NULLHANDLE, CKRVString("Before"), CKRVString("After"), &m_filters, CKRVString(""));
  writer.m_note = note;
  // The caller's note is put in place by hand, with no database, so no document is created. The
  // styles then have to be prepared before the body fields are written with them.
  writer.m_documentOpen = true;
  writer.PrepareStyles(m_options);
  ASSERT_EQ(writer.CreateBodyFields("frptNOLVADifference", nullptr), 0u);
  ASSERT_EQ(writer.FinishDocument(), 0u);
  EXPECT_TRUE(writer.m_documentOpen);
  // Starts at 1 so that the 0 checked below must have been read from the note; it shows that the
  // note was not saved.
  NOTEID id = 1;
  ASSERT_EQ(NoteHeaderGet(note, NOTE_FIELD_ID, &id), NOERROR);
  EXPECT_EQ(id, 0u);
  EXPECT_EQ(Texts(Body(note, "frptNOLVADifference")), (std::vector<std::string>{"Before", "After", ""}));
  EXPECT_EQ(ItemCount(note, REPORT_ITEM_LINKS), 0u);
  // The writer leaves the note open, so closing it remains the caller's task.
  NoteClose(note);
}

TEST_F(ReportDocuments, LastModifiedTimesOfTheGivenDatabases) {
  CDIFFReportWriter writer = Writer();
  ASSERT_EQ(writer.WriteHeaderDocument(CKRVString("Times"), m_options), 0u);
  // A null handle for one side leaves that side's item out, and the other side is still written.
  writer.WriteLastModified(m_db, NULLHANDLE);
  EXPECT_NE(Text(writer.m_note, REPORT_ITEM_LAST_MODIFIED_LEFT), "<none>");
  EXPECT_EQ(Text(writer.m_note, REPORT_ITEM_LAST_MODIFIED_RIGHT), "<none>");
  writer.FinishDocument();
}

}  // namespace
