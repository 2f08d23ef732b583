// Report documents written from results: the header items, option words, text items,
// the link details by kind, status texts, source links and the agent-data summary.
#include <cstring>

#include "LinkReportFixture.h"
#include "records/LinkCheckKinds.h"
#include "report/LinkReportWriter.h"

namespace {

// Every result handled here is written as a document into linkreport.nsf, read back as text and
// compared item by item. The two notes must be in the checked database before the design is
// loaded, and the writer needs its report handle before Prepare is called. Write opens a context
// on the chosen note, hands the result to the writer, closes the note and returns the newest
// report document. Documents pile up during a test, so a second Write looks at its own document
// and not at the first one.
class LinkReportWriterTest : public LinkReportFixture {
 protected:
  void SetUp() override {
    // The base setup runs first because AddNote and LoadDesign both work on the checked_ handle it
    // creates.
    LinkReportFixture::SetUp();
    // The form's $TITLE comes back as frptLinkNoteTitle in the report, so tests that expect "Memo"
    // there depend on this value.
    form_ = AddNote(NOTE_CLASS_FORM, {{"$TITLE", "Memo"}});
    document_ = AddNote(NOTE_CLASS_DOCUMENT, {{"Subject", "Alpha"}, {"Form", "Memo"}});
    // The design is gathered after the form is saved; loaded earlier, the note set would be built
    // from a database without it.
    LoadDesign();
    report_ = rivov::testkit::CreateDatabase("linkreport.nsf", "Links");
    // The writer is handed the same handle as report_, and TearDown closes it once, through
    // report_.
    writer_.reportDb = report_;
    writer_.Prepare(checked_);
  }
  void TearDown() override {
    // The report handle belongs to this class, so it is closed here, before the base releases the
    // design and the checked database.
    DbClose(report_);
    LinkReportFixture::TearDown();
  }

  // The context gets the raw pointer of design_, so it must not be used after the base TearDown
  // resets that pointer. No link tables are filled in, which the indexed link case below relies
  // on.
  NoteCheckContext Context(NOTEID noteId, uint32_t options = 0) const {
    NoteCheckContext context;
    context.database = checked_;
    context.designRivov = design_.get();
    context.noteId = noteId;
    context.options = options;
    return context;
  }
  // The one document a result makes, about the form unless `noteId` says otherwise.
  ReportDocument Write(const LinkCheckResult& result, NOTEID noteId = 0, uint32_t options = 0) {
    // Zero stands for "no note given" and selects the form, so a plain Write(result) reports on a
    // design note and Write(result, document_) on a document.
    NoteCheckContext context = Context(noteId ? noteId : form_, options);
    EXPECT_EQ(context.OpenNote(), 0u);
    EXPECT_EQ(writer_.WriteResult(75346, result, context), 0u);
    context.CloseNote();
    // ReadReport opens linkreport.nsf by path under a handle of its own, while report_ stays open
    // for the next write.
    auto report = ReadReport();
    // With nothing in the report an empty map is returned, so a later at() throws and fails the
    // test instead of back() being called on an empty vector.
    return report.empty() ? ReportDocument{} : report.back();
  }

  NOTEID form_ = 0, document_ = 0;
  DBHANDLE report_ = 0;
  LinkReportWriter writer_;
};

// The word "Default" belongs to the value 0 alone: 0x4 has a bit set but no word for it, so its
// list is empty. 0x1FB is binary 1 1111 1011, which is the bits 0, 1 and 3 to 8, hence eight words
// with bit 2 skipped. CHECK_NO_KEYWORD_FIELDS covers two bits and so gives two words.
TEST(ReportOptionWords, WordPerSetBitLowestFirst) {
  const struct {
    uint32_t options;
    std::vector<std::string> words;
  } cases[] = {
      {0, {"Default"}},
      {CHECK_NO_KEYWORD_FIELDS, {"NoWarning", "NoConflicts"}},
      {0x1FB, {"LocalReps", "NoExtern", "NoURLs", "ReportAll", "NoWarning", "NoFields", "NoEmptyFields", "NoConflicts"}},
      {0x4, {}},  // a bit without a word
  };
  for (const auto& c : cases) {
    std::vector<std::string> words;
    for (const CKRVString& word : ListOptionWords(c.options)) words.emplace_back(word.GetText());
    // The option value is printed on failure, since the rows have no names of their own.
    EXPECT_EQ(words, c.words) << c.options;
  }
}

// A note link: replica id, view id and note id, each part filled with its byte or zero.
void FillNoteLink(uint8_t* link, uint8_t replica, uint8_t view, uint8_t note) {
  // The three parts lie one after another, the view id starting right where the replica id ends. A
  // part filled with zero counts as missing: the view link row passes 0 for the note and expects
  // no frptLinkNoteID.
  std::memset(link, replica, NOTE_LINK_REPLICA_SIZE);
  std::memset(link + NOTE_LINK_REPLICA_SIZE, view, 16);
  std::memset(link + NOTE_LINK_NOTE_AT, note, 16);
}

TEST_F(LinkReportWriterTest, LinkDetailsByKind) {
  // The link type number follows from the parts present. A doclink whose note part is zero gives
  // 2, one with anchor text gives 4, and a named element gives 5 with its text stored under
  // frptLinkElementName. The indexed row asks for entry 3 of a table that is empty, so its
  // database id is written as zeros and the view and note ids are left out, even though noteLink
  // itself is filled.
  const struct {
    const char* name;
    int32_t kind;
    uint8_t view, note;
    const char* anchor;
    std::map<std::string, std::string> expected;
    std::vector<std::string> absent;
  } cases[] = {
      {"index without entry", LINK_KIND_INDEXED, 1, 1, "",
       {{"frptLinkDBID", "0000000000000000"}, {"frptLinkNoteLinkType", "1"}, {"frptLinkID", "3"},
        {"frptLinkType", "NoteLink stored in $Links"}},
       {"frptLinkViewID", "frptLinkNoteID"}},
      {"view link", LINK_KIND_DOCLINK, 1, 0, "",
       {{"frptLinkDBID", "0202020202020202"}, {"frptLinkNoteLinkType", "2"}},
       {"frptLinkNoteID", "frptLinkAnchorText"}},
      {"anchor link", LINK_KIND_DOCLINK, 1, 1, "top",
       {{"frptLinkNoteLinkType", "4"}, {"frptLinkAnchorText", "top"}},
       {}},
      {"named element", LINK_KIND_NAMED_ELEMENT, 1, 1, "Main",
       {{"frptLinkNoteLinkType", "5"}, {"frptLinkElementName", "Main"}, {"frptLinkType", "Named Element"}},
       {"frptLinkViewID"}},
  };
  for (const auto& c : cases) {
    LinkRecord link;
    link.kind = c.kind;
    link.linksIndex = 3;
    // The replica part is filled with 2 in every row, so eight bytes of 02 come out as the sixteen
    // digits 0202020202020202 wherever the link itself is used.
    FillNoteLink(link.noteLink, 2, c.view, c.note);
    link.anchorText = CKRVString(c.anchor);
    const ReportDocument document = Write(LinkCheckResult(link));
    // A missing item compares as "-", so the failure names the case and the item, where at() would
    // throw and end the test at the first gap.
    for (const auto& [item, value] : c.expected) EXPECT_EQ(document.count(item) ? document.at(item) : "-", value) << c.name << " " << item;
    for (const std::string& item : c.absent) EXPECT_EQ(document.count(item), 0u) << c.name << " " << item;
    EXPECT_EQ(document.at("frptDetailType"), "LINK") << c.name;
    EXPECT_EQ(document.at("frptLinkFormat"), "Standard") << c.name;
    // The view id is checked just where it was written, since the indexed and named element rows
    // must not have one. Its sixteen bytes of 01 make 32 digits.
    if (document.count("frptLinkViewID")) EXPECT_EQ(document.at("frptLinkViewID"), "01010101010101010101010101010101");
  }
}

// Two fields of the target are filled and the other seven stay empty. Their items must still exist
// in the document, so the loop tests for presence and not for a value.
TEST_F(LinkReportWriterTest, RivovUrlPartsAreWrittenEvenWhenEmpty) {
  LinkRecord link;
  link.kind = LINK_KIND_RIVOV_URL;
  link.urlTargets.emplace_back();
  link.urlTargets.back().url = CKRVString("rivov://server/db.nsf");
  link.urlTargets.back().server = CKRVString("server");
  const ReportDocument document = Write(LinkCheckResult(link));
  EXPECT_EQ(document.at("frptLinkURL"), "rivov://server/db.nsf");
  EXPECT_EQ(document.at("frptLinkURL_Server"), "server");
  for (const char* item : {"frptLinkURL_Database", "frptLinkURL_View", "frptLinkURL_Element", "frptLinkURL_Attachment",
                           "frptLinkURL_Command", "frptLinkURL_Args", "frptLinkURL_Anchor"})
    EXPECT_EQ(document.count(item), 1u) << item;
}

TEST_F(LinkReportWriterTest, StatusTexts) {
  // The status kind decides where the error text comes from. A system error is looked up from its
  // number, a text status uses the result's own words and ignores the number 5, and a message
  // status is looked up by message number. In all three rows the number itself is still written to
  // frptLinkErrorNum in decimal.
  const struct {
    int32_t statusKind, status;
    const char* text;
    std::string error;
  } cases[] = {
      {STATUS_KIND_SYSTEM_ERROR, 2, "", "The system cannot find the file specified."},
      {STATUS_KIND_TEXT, 5, "own words", "own words"},
      {STATUS_KIND_MESSAGE, 75358, "", "A conflict document has been found."},
  };
  for (const auto& c : cases) {
    LinkCheckResult result(0, LINK_RESULT_URL_INVALID, c.statusKind, c.status);
    // The text is empty for the two kinds that look their words up, which shows that those words
    // do not come from here.
    result.statusText = CKRVString(c.text);
    const ReportDocument document = Write(result);
    EXPECT_EQ(document.at("frptLinkError"), c.error) << c.status;
    EXPECT_EQ(document.at("frptErrType"), "Link");
    EXPECT_EQ(document.at("frptLinkResult"), "URL is invalid");
    EXPECT_EQ(document.at("frptLinkErrorNum"), std::to_string(c.status));
  }
}

// The same result is written for a form and for a document. The form is titled by its $TITLE and
// gets no source link, while the document gets the link and a title that starts with "Document: ".
TEST_F(LinkReportWriterTest, SourceLinkOnlyOnDocuments) {
  LinkCheckResult result(0, LINK_RESULT_OTHER, STATUS_KIND_TEXT, 0);
  ReportDocument design = Write(result);
  EXPECT_EQ(design.count("frptLinkSourceLink"), 0u);
  EXPECT_EQ(design.at("frptLinkNoteTitle"), "Memo");
  EXPECT_EQ(design.at("frptDetailType"), "OTHER");
  ReportDocument document = Write(result, document_);
  EXPECT_EQ(document.count("frptLinkSourceLink"), 1u);
  // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
  // rest of the title is left open.
  EXPECT_EQ(document.at("frptLinkNoteTitle").rfind("Document: ", 0), 0u);
  // The source id is lower-case hex padded to at least four digits, so an id of 0x8FE would be
  // written as 0x08fe. The longest form, "0x" with eight digits and the terminator, takes 11 of
  // the 16 bytes.
  EXPECT_EQ(document.at("frptLinkNoteSourceID"), [&] {
    char text[16];
    std::snprintf(text, sizeof text, "0x%.4x", document_);
    return std::string(text);
  }());
}

// The main document of a conflict is given as a link when the checked note is a document, and as
// its id in text when it is a design note. The two items exclude each other, so each half of the
// test checks that the other item is absent.
TEST_F(LinkReportWriterTest, ConflictLinkOnDocumentsIdOnDesignNotes) {
  LinkCheckResult result(0, LINK_RESULT_CONFLICT, STATUS_KIND_MESSAGE, 75358);
  // The detail kind is set by hand here, because this constructor receives just the result and
  // status values and the conflict fields are filled in afterwards.
  result.detailKind = DETAIL_KIND_CONFLICT;
  // Sixteen bytes of AB are expected back as 32 upper-case digits. The two note ids below are
  // written in decimal, unlike the hex source id.
  std::memset(result.conflict.mainUnid, 0xAB, sizeof result.conflict.mainUnid);
  result.conflict.mainNoteId = 9;
  result.conflict.conflictNoteId = 11;
  const ReportDocument design = Write(result);
  EXPECT_EQ(design.at("frptSCUNID"), "ABABABABABABABABABABABABABABABAB");
  EXPECT_EQ(design.count("frptSCLink"), 0u);
  EXPECT_EQ(design.at("frptOriginalID"), "9");
  EXPECT_EQ(design.at("frptConflictID"), "11");
  const ReportDocument document = Write(result, document_);
  EXPECT_EQ(document.count("frptSCLink"), 1u);
  EXPECT_EQ(document.count("frptSCUNID"), 0u);
  EXPECT_EQ(document.at("frptErrType"), "Conflict");
}

TEST_F(LinkReportWriterTest, TextItemsKeepLinesAndAreCutToOneItem) {
  LoadFailureDetail load{CKRVString("Field"), CKRVString("@Now"), CKRVString("first\nsecond"), CKRVString("DefaultValue")};
  const ReportDocument lines = Write(LinkCheckResult(1, load));
  EXPECT_EQ(lines.at("frptDetailType"), "LOAD");
  EXPECT_EQ(lines.count("frptLinkFLFormula"), 1u);

  // The line and length rules are checked on a bare note in the report database, by calling
  // WriteReportText directly. The note is closed without being saved, so it adds no document to
  // the report.
  NOTEHANDLE note = 0;
  ASSERT_EQ(NoteCreate(report_, &note), 0u);
  WriteReportText(note, "Lines", CKRVString("first\nsecond"));
  char raw[32] = {};
  // The returned length is needed to build the string, because the stored text has a NUL in it and
  // would otherwise end after "first".
  const uint16_t rawLength = ItemGetText(note, "Lines", raw, sizeof raw);
  EXPECT_EQ(std::string(raw, rawLength), std::string("first\0second", 12));  // one item, NUL between the lines
  // The text is three bytes over the limit: TEXT_ITEM_MAX_BYTES - 1 letters followed by two
  // characters of two bytes each. The limit falls in the middle of the first of these, so a cut
  // made by byte count alone would split it.
  const std::string longText = std::string(TEXT_ITEM_MAX_BYTES - 1, 'a') + "\xC3\xA9\xC3\xA9";
  WriteReportText(note, "Long", CKRVString(longText.c_str()));
  CKRVString back;
  ASSERT_EQ(ReadTextItem(note, "Long", back), 0u);
  // The length read back may lie up to three bytes below the limit, which leaves room for dropping
  // a character that does not fit whole.
  EXPECT_LE(back.GetLength(), TEXT_ITEM_MAX_BYTES);
  EXPECT_GE(back.GetLength(), TEXT_ITEM_MAX_BYTES - 3u);
  NoteClose(note);
}

TEST_F(LinkReportWriterTest, AgentDataSummary) {
  // The sizes are added up (100 + 200 + 300 = 600), the entries are counted, and the ids are kept
  // in the order given, as one list item that reads back joined by line feeds.
  ASSERT_EQ(writer_.WriteAgentData(0, {{CKRVString("0x0010"), 100}, {CKRVString("0x0014"), 200},
                                       {CKRVString("0x0018"), 300}}),
            0u);
  // The assertion above stops the test when the write fails, so back() is reached after a document
  // was reported as written.
  const ReportDocument document = ReadReport().back();
  EXPECT_EQ(document.at("frptAgentdataByteSize"), "600");
  EXPECT_EQ(document.at("frptAgentdataNumber"), "3");
  EXPECT_EQ(document.at("frptAgentdataList"), "0x0010\n0x0014\n0x0018");
  EXPECT_EQ(document.at("frptLinkError"), "3 orphaned agent data notes found");
  EXPECT_EQ(document.at("frptLinkErrorNum"), "14");
  EXPECT_EQ(document.at("frptDetailType"), "AGENTDATA");
}

}  // namespace
