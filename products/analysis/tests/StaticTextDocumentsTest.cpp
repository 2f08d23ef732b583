// Static-text documents: a run's "CSTT00" with its type, hide formula and layout alignment,
// and the body's "CSTT01" collection with its runs' paragraphs, empty runs and the writer's
// capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PartDocumentFixture.h"
#include "render/writer/RichTextField.h"

namespace qord_test {
namespace {

// Builds text runs and layout-text records byte by byte, has static-text nodes write them to
// notes, and reads the items back by note id. One path gives a single node a rich-text writer that
// already holds text, plus a StaticTextParts whose fields decide the type; the other hands a
// collection a list of run records. Both helpers check the write status themselves, so a test body
// only looks at the items stored.
std::string TextRun(const std::string& text) { return WordRecord(0xFF85, LongBytes(0x0A000000) + text); }
// A layout-text record (byte header): position words, then its flags at 22.
std::string LayoutText(uint32_t flags) {
  // ByteRecord puts a two-byte header in front, so the flags at body offset 20 land at 22 in the
  // record. The 1440 in the first word is one inch in twips, which the alignment test reads back
  // as flopLeft 1.
  std::string body(24, '\0');
  PutWord(body, 0, 1440);
  body.replace(20, 4, LongBytes(flags));
  return ByteRecord(0xC5, body);
}

class StaticTextDocuments : public PartDocuments {
 protected:
  // A run's document written through a writer holding `text`.
  NOTEID WriteRun(const StaticTextParts& parts, const std::string& text = "Hello") {
    auto* node = NewPart<CQORDStaticText>(nullptr);
    // The writer has to be created on an open note, hence this one; the id returned at the end is
    // asked of the node instead.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(analysisDb_, &note), NOERROR);
    std::unique_ptr<CKRVRichTextField> writer;
    EXPECT_EQ(CKRVRichTextField::Create(RICH_TEXT_REPORT_SIZE, note, "fsttContent", &writer), 0u);
    writer->AppendTextRun(CKRVString(text.c_str()), 0x0A000000, 0);
    EXPECT_EQ(node->WriteDocument(writer.get(), parts), 0u);
    NoteClose(note);
    return node->GetNoteId();
  }
  NOTEID WriteCollection(const std::vector<std::string>& runs) {
    auto* collection = NewPart<CQORDStaticTextCollection>(nullptr);
    EXPECT_EQ(collection->CreateDocument(), 0u);
    // WriteContent takes bare pointers, so this vector owns the records until the call is over.
    // Growing it moves the unique_ptrs but not the records, which keeps the pointers already in
    // the list valid.
    std::vector<std::unique_ptr<CKRVCDRecord>> records;
    std::vector<const CKRVCDRecord*> list;
    for (const std::string& run : runs) {
      records.push_back(Record(run));
      list.push_back(records.back().get());
    }
    EXPECT_EQ(collection->WriteContent(list), 0u);
    EXPECT_EQ(std::string(collection->GetKey().GetText()), "Text");
    return collection->GetNoteId();
  }
};

TEST_F(StaticTextDocuments, RunItems) {
  StaticTextParts parts;
  parts.displayName = CKRVString("2. Static Text");
  parts.sequence = 1;
  const NOTEID id = WriteRun(parts);
  EXPECT_EQ(Text(id, "Form"), "CSTT00");
  EXPECT_EQ(Number(id, "$QORDType"), 35);
  EXPECT_EQ(Number(id, "fspvIcon_WB"), 20);
  EXPECT_EQ(Text(id, "fspvName_WB"), "2. Static Text");
  EXPECT_EQ(Text(id, "$QORDKey"), "2. Static Text");
  EXPECT_EQ(Text(id, "fsttType"), "Text");
  EXPECT_EQ(Code(id, "fsttContent"), "Hello");
  EXPECT_FALSE(Has(id, "fsttHideFormula"));
  EXPECT_EQ(RefTarget(id), UnidText(element_->GetNoteId()));

  // Only this field changes between the two writes, so the switch from Text to HTML comes from it
  // alone.
  parts.passThruHtml = true;
  EXPECT_EQ(Text(WriteRun(parts), "fsttType"), "HTML");
}

TEST_F(StaticTextDocuments, LayoutTextAlignment) {
  struct Case {
    uint32_t flags;
    std::vector<std::string> align;
  };
  // CENTER shares the bit 0x40000000 with RIGHT, so the pair of bits has to be recognised as a
  // whole before RIGHT is chosen. The top bit adds VCENTER as a second value and leaves the
  // horizontal LEFT in place.
  const Case cases[] = {
      {0, {"LEFT"}},
      {0x20000000 | 0x40000000, {"CENTER"}},
      {0x40000000, {"RIGHT"}},
      {0x80000000, {"LEFT", "VCENTER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The span in the parts only views these bytes, so the string must stay alive until WriteRun
    // returns.
    const std::string layout = LayoutText(c.flags);
    StaticTextParts parts;
    parts.layoutText = std::span(reinterpret_cast<const uint8_t*>(layout.data()), layout.size());
    const NOTEID id = WriteRun(parts);
    EXPECT_EQ(Text(id, "fsttType"), "Layout");
    EXPECT_EQ(Text(id, "flopType"), "TEXT");
    EXPECT_EQ(List(id, "fsttLayoutTextAlign"), c.align);
    EXPECT_EQ(Number(id, "flopLeft"), 1);
  }
}

TEST_F(StaticTextDocuments, CollectionParagraphs) {
  // The empty run in the middle must not end the collection: "Two" comes after it and still has to
  // be found.
  const NOTEID id = WriteCollection({TextRun("One"), TextRun(""), TextRun("Two")});
  EXPECT_EQ(Text(id, "Form"), "CSTT01");
  EXPECT_EQ(Number(id, "$QORDType"), 58);
  EXPECT_EQ(Text(id, "fspvName_WB"), "Text");
  EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order");
  const std::string content = Code(id, "fsttContent");
  EXPECT_NE(content.find("One"), std::string::npos);
  EXPECT_NE(content.find("Two"), std::string::npos);

  // With nothing but empty runs the item is still written.
  const NOTEID empty = WriteCollection({TextRun(""), TextRun("")});
  const auto items = Items(empty);
  const auto* content2 = Item(items, "fsttContent");
  ASSERT_NE(content2, nullptr);
  EXPECT_EQ(content2->value.size(), 2u);  // the type word, no record
}

// Whole runs that fit the writer's 64000 bytes are kept, nothing of the next.
TEST_F(StaticTextDocuments, CollectionCapacity) {
  // Two big runs give 62000 bytes of text. The 2000 of the third would reach 64000 exactly, but
  // the record headers push it over, so it is left out whole. The last run's single byte would
  // still fit, yet it must be missing too: writing ends at the first run that does not fit.
  const std::string big(31000, 'a');
  const NOTEID id = WriteCollection({TextRun(big), TextRun(big), TextRun(std::string(2000, 'z')), TextRun("b")});
  const std::string content = Code(id, "fsttContent");
  EXPECT_EQ(std::count(content.begin(), content.end(), 'a'), 62000);
  EXPECT_EQ(content.find_first_of("zb"), std::string::npos);
}

}  // namespace
}  // namespace qord_test
