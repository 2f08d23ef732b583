// The rich-text item writer on real notes: bodies split into items of one name, paragraphs
// cut at their record limit, text records, anchors and sections, and refused pieces.
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "render/writer/RichTextRecords.h"

namespace {

// A text record opens with a four-byte header and a four-byte font id, so its text starts at byte
// 8 and the tests read the font at byte 4.
constexpr size_t TEXT_FIXED = 8;

using RichTextField = RichTextTest;

// The 2000 lines hold at least 42 characters each, over 84,000 bytes of text, which one item
// cannot take. Full pieces therefore go to the note during the appends, and the final AppendToNote
// writes only what is left. Joining the text records of the pieces in order must give back the
// text unchanged.
TEST_F(RichTextField, ALongBodyBecomesItemsOfOneNameWithParagraphsOfAtMost69Records) {
  ASSERT_EQ(writer_->NewParagraph(false), 0u);
  std::string written;
  for (int line = 0; line < 2000; ++line) {
    const std::string text = "Line " + std::to_string(line) + " of a report body, padded to length.";
    written += text;
    ASSERT_EQ(writer_->AppendTextRun(CKRVString(text.c_str()), 0x0A000001, 0), 0u) << line;
  }
  ASSERT_EQ(writer_->AppendToNote(ITEM_SUMMARY), 0u);

  const std::vector<WrittenPiece> pieces = Pieces("Body");
  ASSERT_GE(pieces.size(), 2u);
  std::string read;
  size_t fullest = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const WrittenPiece& piece = pieces[i];
    EXPECT_EQ(piece.type, TYPE_COMPOSITE);
    // The flags passed to AppendToNote reach only the last piece; the pieces written out earlier
    // carry 0.
    EXPECT_EQ(piece.flags, i + 1 < pieces.size() ? 0 : ITEM_SUMMARY) << i;
    EXPECT_LE(piece.length, RICH_TEXT_ITEM_LIMIT) << i;
    EXPECT_EQ(piece.walk, NOERROR) << i;
    size_t inParagraph = 0;
    for (const WrittenRecord& record : piece.records) {
      // The count restarts here and at the start of each piece, and it includes the paragraph
      // record itself.
      if (record.signature == RECSIG_PARAGRAPH) inParagraph = 0;
      fullest = std::max(fullest, ++inParagraph);
      if (record.signature == RECSIG_TEXT) read += record.Payload(TEXT_FIXED);
    }
  }
  // Equality is stricter than an upper bound: some paragraph must be filled right up to the limit,
  // and none may pass it.
  EXPECT_EQ(fullest, RICH_TEXT_PARAGRAPH_RECORDS);
  EXPECT_EQ(read, written);
  // Writing to the note does not make the writer count as empty again; Reset does that.
  EXPECT_FALSE(writer_->IsEmpty());
}

TEST_F(RichTextField, TextRecords) {
  // With this flag each CR LF becomes a single NUL, so the ten bytes passed in are stored as
  // eight.
  ASSERT_EQ(writer_->AppendTextRun(CKRVString("one\r\ntwo\r\n"), 0x0A000001, RICH_TEXT_CONVERT_LINE_ENDS), 0u);
  // The default-font flag overrides the font id passed beside it, and the line ends stay because
  // the conversion flag is not set.
  ASSERT_EQ(writer_->AppendTextRun(CKRVString("kept\r\n"), 0x0A000001, RICH_TEXT_DEFAULT_FONT), 0u);
  ASSERT_EQ(writer_->AppendEmptyText(), 0u);
  ASSERT_EQ(writer_->AppendZeroLengthText(), 0u);
  // The length starts at 0 because AppendText fills it in, in the caller's own header: 8 fixed
  // bytes and 13 of text make 21.
  ODS_TEXT_RECORD header{{RECSIG_TEXT, 0}, 0x0A000004};
  ASSERT_EQ(writer_->AppendText(&header, "up to the NUL", RICH_TEXT_UP_TO_NUL, false, 0), 0u);
  EXPECT_EQ(header.Header.Length, TEXT_FIXED + 13);

  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(records.size(), 5u);
  // The explicit length is needed because a string built from the bare literal would end at the
  // first NUL.
  EXPECT_EQ(records[0].Payload(TEXT_FIXED), std::string("one\0two\0", 8));
  EXPECT_EQ(Long(records[0].bytes, 4), 0x0A000001u);
  EXPECT_EQ(records[1].Payload(TEXT_FIXED), "kept\r\n");
  EXPECT_EQ(Long(records[1].bytes, 4), FONT_ID_PLAIN_8);
  // Empty text still stores one NUL, 9 bytes in total, whereas zero-length text is the bare 8-byte
  // fixed part.
  EXPECT_EQ(records[2].bytes.size(), TEXT_FIXED + 1);
  EXPECT_EQ(records[2].Payload(TEXT_FIXED), std::string(1, '\0'));
  EXPECT_EQ(records[3].bytes.size(), TEXT_FIXED);
  EXPECT_EQ(records[4].Payload(TEXT_FIXED), "up to the NUL");
}

TEST_F(RichTextField, NumberedRunsStartWithAnchorsCountingFromZero) {
  ASSERT_EQ(writer_->AppendTextRun(CKRVString("first"), 0x0A000001, RICH_TEXT_ADD_NUMBER), 0u);
  ASSERT_EQ(writer_->AppendTextRun(CKRVString("second"), 0x0A000001, RICH_TEXT_ADD_NUMBER), 0u);
  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(Signatures(records), (std::vector<uint16_t>{RECSIG_ANCHOR, RECSIG_TEXT, RECSIG_ANCHOR, RECSIG_TEXT}));
  // The word at byte 4 is the length of the anchor's text, which starts at byte 10.
  EXPECT_EQ(Word(records[0].bytes, 4), 1u);
  EXPECT_EQ(records[0].Payload(10), "0");
  EXPECT_EQ(records[2].Payload(10), "1");
  EXPECT_EQ(writer_->GetAnchorCount(), 2u);
}

TEST_F(RichTextField, ASectionIsAHotspotWithItsTitleBarAndAnIndentedBody) {
  ASSERT_EQ(writer_->BeginSection(CKRVString("Design notes"), true), 0u);
  ASSERT_EQ(writer_->AppendTextRun(CKRVString("body"), 0x0A000001, 0), 0u);
  ASSERT_EQ(writer_->EndSection(), 0u);

  const std::vector<WrittenRecord> records = Records();
  // A style is defined once, before its first reference. The paragraph after the hotspot's end
  // therefore has a reference but no third definition.
  const std::vector<uint16_t> expected{
      RECSIG_PARAGRAPH, RECSIG_PARAGRAPH_DEFINITION, RECSIG_PARAGRAPH_REFERENCE, RECSIG_TEXT,
      RECSIG_HOTSPOT_BEGIN, RECSIG_SECTION_BAR, RECSIG_COLOR, RECSIG_TEXT,
      RECSIG_PARAGRAPH, RECSIG_PARAGRAPH_DEFINITION, RECSIG_PARAGRAPH_REFERENCE, RECSIG_TEXT,
      RECSIG_HOTSPOT_END, RECSIG_PARAGRAPH, RECSIG_PARAGRAPH_REFERENCE};
  ASSERT_EQ(Signatures(records), expected);
  EXPECT_EQ(Word(records[1].bytes, 4), 1u);   // the default style
  EXPECT_EQ(Word(records[1].bytes, 14), 1440u);
  EXPECT_EQ(Word(records[4].bytes, 4), HOTSPOT_SECTION);
  EXPECT_EQ(Long(records[4].bytes, 6), HOTSPOT_FLAGS_SECTION);
  EXPECT_EQ(Long(records[5].bytes, 4), SECTION_BAR_FLAGS);
  EXPECT_EQ(Long(records[5].bytes, 8), FONT_ID_SECTION_TITLE);
  EXPECT_EQ(records[5].Payload(12), std::string("  Design notes\0", 15));
  EXPECT_EQ(records[6].bytes, std::string("\xD2\x08\x01\x00\x00\x80\x80\x00", 8));
  EXPECT_EQ(Word(records[9].bytes, 4), 2u);   // the section's style
  // The section's body sits 360 units further in than the default style's 1440.
  EXPECT_EQ(Word(records[9].bytes, 14), 1800u);
  EXPECT_EQ(Word(records[9].bytes, 22), 3240u);
  // The reference record has a two-byte header, so its style id is at byte 2, not at byte 4 as in
  // the definition.
  EXPECT_EQ(Word(records[14].bytes, 2), 2u);  // the body's style goes on
}

TEST_F(RichTextField, CleanedDefinitionsKeepOnlyTheirKnownFlags) {
  ODS_PARAGRAPH_DEFINITION_RECORD definition = ParagraphDefinition(SECTION_STYLE);
  // Setting all sixteen bits makes the surviving value equal to the mask itself. The zero length
  // shows that the writer supplies the size, and both changes are made in the caller's structure
  // as well as in the record.
  definition.Flags = 0xFFFF;
  definition.Header.Length = 0;
  ASSERT_EQ(writer_->AppendRecord(ODS_PARAGRAPH_DEFINITION, &definition, RICH_TEXT_CLEAN_DEFINITION), 0u);
  EXPECT_EQ(definition.Flags, 0x158F);
  EXPECT_EQ(definition.Header.Length, 70u);
  const std::vector<WrittenRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Word(records[0].bytes, 62), 0x158Fu);
}

TEST_F(RichTextField, ResetStartsTheNextItemOfAnotherName) {
  ASSERT_EQ(writer_->AppendEmptyText(), 0u);
  ASSERT_EQ(writer_->AppendToNote(0), 0u);
  writer_->Reset("Second");
  EXPECT_TRUE(writer_->IsEmpty());
  ASSERT_EQ(writer_->AppendZeroLengthText(), 0u);
  ASSERT_EQ(writer_->AppendToNote(0), 0u);
  // The stored length 9 leaves out the pad byte that brings the item to an even 10 bytes; the
  // 8-byte record of the second item needs none.
  EXPECT_EQ(Values("Body"), (std::vector<std::string>{std::string("\x85\xFF\x09\x00\x01\x00\x00\x08\x00\x00", 10)}));
  EXPECT_EQ(Values("Second"), (std::vector<std::string>{std::string("\x85\xFF\x08\x00\x01\x00\x00\x08", 8)}));
}

// A piece the note refuses is reported by the append that caused it and stays pending.
TEST_F(RichTextField, ARefusedPieceIsReportedAndKept) {
  // Creating a writer without a note succeeds. The missing note only matters once a full piece has
  // to be written.
  std::unique_ptr<CKRVRichTextField> orphan;
  ASSERT_EQ(CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, NULLHANDLE, "Body", &orphan), 0u);
  // A run takes 990 + 8 = 998 bytes. Sixty make 59,880, just under the item limit, and the 61st
  // would pass it, so that append triggers the write. Sixty records also stay below the paragraph
  // limit of 69.
  const CKRVString text(std::string(990, 'x').c_str());
  KRVSTATUS status = 0;
  int appended = 0;
  while (status == 0 && appended < 100) {
    status = orphan->AppendTextRun(text, FONT_ID_PLAIN_8, 0);
    ++appended;
  }
  EXPECT_EQ(appended, 61);  // 60 records of 998 bytes fill the first piece
  EXPECT_NE(status, 0u);
  EXPECT_NE(orphan->AppendTextRun(text, FONT_ID_PLAIN_8, 0), 0u);
}

// The pop-up fails halfway: 60,016 + 3,972 = 63,988 bytes still fit, but the anchor's text record
// needs 8 + 6 more, which makes at least 64,002. The hotspot already added must then be taken
// back, or the item would hold a hotspot without its end.
TEST_F(RichTextField, AMultiRecordOperationThatFailsLeavesNoneOfItsRecords) {
  const CKRVString big(std::string(30000, 'y').c_str());
  ASSERT_EQ(writer_->AppendTextRun(big, FONT_ID_PLAIN_8, RICH_TEXT_KEEP_TOGETHER), 0u);
  ASSERT_EQ(writer_->AppendTextRun(big, FONT_ID_PLAIN_8, RICH_TEXT_KEEP_TOGETHER), 0u);
  // Beside 60016 bytes the pop-up's hotspot (3972 bytes) fits a buffer of at most 64000, its
  // anchor text no longer does.
  EXPECT_EQ(writer_->AppendPopup(CKRVString("anchor"), CKRVString(std::string(3960, 'p').c_str())), MSG_OUT_OF_MEMORY);
  EXPECT_EQ(Signatures(Records()), (std::vector<uint16_t>{RECSIG_TEXT, RECSIG_TEXT}));
}

}  // namespace
