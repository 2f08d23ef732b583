// The profile documents of a source database made through the platform: the profile's own
// document, one field document per item with its type and value text, the items left out,
// damaged and overlong values, and a second analysis replacing the field documents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "rivov/time.h"

namespace qord_test {
namespace {

using Texts = std::vector<std::string>;

// Gives the bytes as they lie in memory, because raw item values carry a number in that form after
// their type word and counts.
std::string NumberBytes(double number) {
  std::string bytes(sizeof number, '\0');
  std::memcpy(bytes.data(), &number, sizeof number);
  return bytes;
}
std::string TimeBytes(const TIMEDATE& time) { return std::string(reinterpret_cast<const char*>(&time), sizeof time); }
// The expected time texts are formatted at run time, so the tests hold no fixed date text that
// would depend on the format in use.
std::string TimeText(const TIMEDATE& time) {
  CKRVString text;
  FormatTimeDateText(time, text);
  return text.GetText();
}

// Profiles are made as real notes in sourceDb_, while the nodes under test hang below root_ and
// write their documents to the analysis database.
class ProfileDocuments : public AnalysisDatabase {
 protected:
  // A profile document of `form` and `user` with the given raw values (type word first).
  NOTEID AddProfile(const std::string& form, const std::string& user,
                    const std::vector<std::pair<std::string, std::string>>& values) {
    // Every value must hold at least its two-byte type word: the word is passed as the item's type
    // and only the bytes after it as data. A shorter value would make `size() - 2` wrap around.
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    // Room for three digits and the closing null. The form's length goes before its name, so
    // "Options" with user "CN=Jo/O=Acme" gives "$profile_007Options_CN=Jo/O=Acme", and the length
    // tells where the form ends.
    char length[4];
    std::snprintf(length, sizeof length, "%03zu", form.size());
    const std::string name = std::string("$profile_") + length + form + "_" + user;
    EXPECT_EQ(ItemSetText(note, "$Name", name.data(), static_cast<uint16_t>(name.size())), NOERROR);
    for (const auto& [item, value] : values)
      EXPECT_EQ(ItemAppend(note, 0, item.c_str(), static_cast<uint16_t>(item.size()), GetWord(value, 0),
                           value.data() + 2, static_cast<uint32_t>(value.size() - 2)),
                NOERROR)
          << item;
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    // The id is read after the save and before the close, while the handle is still valid.
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The tree takes ownership and hands back a base pointer; the cast holds because the object was
  // built as this type just here. The key is set before Analyze, which writes it to the document.
  CQORDProfileDocument* Node(const char* key) {
    auto* node = static_cast<CQORDProfileDocument*>(root_->AddChild(std::make_unique<CQORDProfileDocument>(&context_)));
    node->SetKey(key);
    return node;
  }
  // The field documents below the profile's heading, by name.
  NOTEID Field(const CQORDNode& profile, const char* name) const {
    // Looks two levels down, since fields hang below a heading and not directly below the profile.
    // The node only proves that the field exists in the tree; its document is then looked up by
    // key.
    for (const auto& group : profile.GetChildren())
      for (const auto& field : group->GetChildren())
        if (std::string(field->GetKey()) == name) {
          const std::vector<NOTEID> ids = DocumentsKeyed(name);
          // Two documents with the same key give 0, just like none, so a test asking for a nonzero
          // id also proves that the field was written once.
          return ids.size() == 1 ? ids[0] : 0;
        }
    return 0;
  }
  std::vector<NOTEID> DocumentsOfForm(const char* code) const {
    std::vector<NOTEID> found;
    for (NOTEID id = 1; id < 0x400; ++id)
      if (Exists(id) && Text(id, "Form") == code) found.push_back(id);
    return found;
  }
};

TEST_F(ProfileDocuments, TheProfileAndEachFieldWithItsValue) {
  TIMEDATE first{}, second{}, low{}, high{};
  TimeValueConvert(740000, 0, &first);
  TimeValueConvert(740001, 360000, &second);
  TimeValueConvert(740002, 0, &low);
  TimeValueConvert(740009, 0, &high);
  // After the type word come the count of single times (2) and the count of ranges (1), then the
  // single times, then each range as a low and high pair: four times in all.
  const std::string timeList = WordBytes(TYPE_TIME_RANGE) + WordBytes(2) + WordBytes(1) + TimeBytes(first) +
                               TimeBytes(second) + TimeBytes(low) + TimeBytes(high);
  // The lengths 3 and 4 stand before the texts, which follow as "redblue" with no separator.
  const std::string textList = WordBytes(TYPE_TEXT_LIST) + WordBytes(2) + WordBytes(3) + WordBytes(4) + "red" + "blue";
  // Only the first four items are fields to report. The four "$" items must be left out whatever
  // their letter case: "$name" and "$UPDATEDBY" are spelled in lower and upper case on purpose of
  // the check.
  const NOTEID source = AddProfile("Options", "CN=Jo/O=Acme",
                                   {{"Limit", WordBytes(TYPE_NUMBER) + NumberBytes(12)},
                                    {"Colours", textList},
                                    {"Holidays", timeList},
                                    {"Body", WordBytes(TYPE_COMPOSITE) + ByteRecord(0x85)},
                                    {"$name", WordBytes(TYPE_TEXT) + "x"},
                                    {"$UPDATEDBY", WordBytes(TYPE_TEXT) + "x"},
                                    {"$Revisions", WordBytes(TYPE_TEXT) + "x"},
                                    {"$nopurge", WordBytes(TYPE_TEXT) + "x"}});
  CQORDProfileDocument* node = Node("Form-Options, User-CN=Jo/O=Acme");
  ASSERT_EQ(node->Analyze("Options", "CN=Jo/O=Acme", source), 0u);
  const NOTEID id = node->GetNoteId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(Text(id, "Form"), "CPRD00");
  EXPECT_EQ(Text(id, "fprdProfileName"), "Options");
  EXPECT_EQ(Text(id, "fprdUserName"), "CN=Jo/O=Acme");
  EXPECT_EQ(Number(id, "$QORDType"), 36);
  EXPECT_EQ(Text(id, "$QORDKey"), "Form-Options, User-CN=Jo/O=Acme");
  EXPECT_EQ(Text(id, "fspvName_WB"), "Form-Options, User-CN=Jo/O=Acme");
  // The id and universal id must be those of the source note, not of the analysis document that
  // holds them.
  EXPECT_EQ(Number(id, "fobjNoteID"), source);
  EXPECT_EQ(Text(id, "fobjUNID"), UnidText(source, sourceDb_));
  EXPECT_EQ(Number(id, "fobjSequence"), Number(id, "$QORDSequence"));
  EXPECT_EQ(List(id, "fprdProfileFields"), (Texts{"Limit", "Colours", "Holidays", "Body"}));
  EXPECT_EQ(RefTarget(id), UnidText(root_->GetNoteId()));

  struct Expected {
    const char* name;
    const char* type;
    std::string value;
  };
  // A single number has no line end, while a list ends each entry with one, the last included.
  // Single times come before ranges, and a range is written as "low - high". Rich text is not
  // shown, only "Unknown".
  const Expected fields[] = {
      {"Limit", "Number", "12.000000"},
      {"Colours", "Text List", "red\nblue\n"},
      {"Holidays", "Date/Time Range",
       TimeText(first) + "\n" + TimeText(second) + "\n" + TimeText(low) + " - " + TimeText(high) + "\n"},
      {"Body", "Rich Text", "Unknown"},
  };
  for (const Expected& field : fields) {
    SCOPED_TRACE(field.name);
    const NOTEID fieldId = Field(*node, field.name);
    ASSERT_NE(fieldId, 0u);
    EXPECT_EQ(Text(fieldId, "Form"), "CPRF00");
    EXPECT_EQ(Number(fieldId, "$QORDType"), 37);
    EXPECT_EQ(Text(fieldId, "fprfName"), field.name);
    EXPECT_EQ(Text(fieldId, "fprfType"), field.type);
    EXPECT_EQ(Text(fieldId, "fprfValue"), field.value);
    // A field's document refers to the heading's document, whereas the profile's own document
    // refers to the root's.
    EXPECT_EQ(RefTarget(fieldId), UnidText(node->GetChildren().front()->GetNoteId()));
    EXPECT_EQ(Item(Items(fieldId), "fspvSort_WB"), nullptr);
  }
}

TEST_F(ProfileDocuments, NoUserAndOnlyPlatformItems) {
  const NOTEID source = AddProfile("Setup", "", {{"$Revisions", WordBytes(TYPE_TEXT) + "x"}});
  CQORDProfileDocument* node = Node("Form-Setup, User-");
  ASSERT_EQ(node->Analyze("Setup", "", source), 0u);
  EXPECT_EQ(Text(node->GetNoteId(), "$QORDKey"), "Form-Setup, User-");
  EXPECT_EQ(Text(node->GetNoteId(), "fprdUserName"), "");
  EXPECT_EQ(List(node->GetNoteId(), "fprdProfileFields"), Texts{""});
  // With no field to report, not even the heading node is made.
  EXPECT_EQ(node->GetChildCount(), 0u);
  // A profile that cannot be opened writes nothing.
  EXPECT_NE(Node("Gone")->Analyze("Gone", "", 0x7FFC), 0u);
}

// Lists whose stated counts run past their value (the platform stores no such value, so the
// field writer is given them): what they hold is listed, then the text stops.
TEST_F(ProfileDocuments, DamagedListsShowWhatTheyHold) {
  TIMEDATE time{};
  TimeValueConvert(740000, 0, &time);
  struct Case {
    const char* label;
    std::string value;
    std::string text;
  };
  // The counts take four bytes after the type word, so a value with only one count lists nothing.
  // One time where two and a range are stated gives one line, but half a range gives none, as a
  // low end alone is no entry.
  const Case cases[] = {
      {"numbers: five stated, one held", WordBytes(TYPE_NUMBER_RANGE) + WordBytes(5) + WordBytes(0) + NumberBytes(1.5),
       "1.500000\n"},
      {"numbers: no room for the counts", WordBytes(TYPE_NUMBER_RANGE) + WordBytes(5), ""},
      {"times: two and a range stated, one time held",
       WordBytes(TYPE_TIME_RANGE) + WordBytes(2) + WordBytes(1) + TimeBytes(time), TimeText(time) + "\n"},
      {"times: a range cut in half", WordBytes(TYPE_TIME_RANGE) + WordBytes(0) + WordBytes(1) + TimeBytes(time), ""},
      {"no type word", "\x01", "Unknown"},
  };
  // The heading is saved before the fields are written because their documents refer to its
  // document.
  CQORDNode* group = root_->AddChild(std::make_unique<CQORDNode>(&context_));
  SaveDocument(*group);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The label serves as both key and name, so each case finds its own document among those the
    // earlier cases left.
    auto* field = static_cast<CQORDProfileField*>(group->AddChild(std::make_unique<CQORDProfileField>(&context_)));
    field->SetKey(c.label);
    ASSERT_EQ(field->WriteDocument(c.label, reinterpret_cast<const uint8_t*>(c.value.data()),
                                   static_cast<uint32_t>(c.value.size())),
              0u);
    const std::vector<NOTEID> ids = DocumentsKeyed(c.label);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Text(ids[0], "fprfValue"), c.text);
  }
}

// A value text longer than a text item holds is cut to what it holds, not lost.
TEST_F(ProfileDocuments, AnOverlongValueIsCutToTheItem) {
  // 8000 numbers take 64,000 bytes as raw data but nine characters each as text ("1.000000" and a
  // line end), 72,000 in all. The source can therefore store the item although its text is too
  // long.
  std::string numbers = WordBytes(TYPE_NUMBER_RANGE) + WordBytes(8000) + WordBytes(0);
  for (int k = 0; k < 8000; ++k) numbers += NumberBytes(1);
  const NOTEID source = AddProfile("Big", "", {{"Many", numbers}});
  CQORDProfileDocument* node = Node("Form-Big, User-");
  ASSERT_EQ(node->Analyze("Big", "", source), 0u);
  const std::string value = Text(Field(*node, "Many"), "fprfValue");
  // The size must be exactly the limit, so the cut may fall inside an entry. The first 18
  // characters are two whole entries and show that the start is kept.
  EXPECT_EQ(value.size(), TEXT_ITEM_MAX_BYTES);
  EXPECT_EQ(value.substr(0, 18), "1.000000\n1.000000\n");
}

}  // namespace
}  // namespace qord_test
