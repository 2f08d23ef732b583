// Compound text written into notes and walked back: paragraphs, runs, styles and faces;
// long texts split into instances; rich text brought in from another note.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "compound_test_note.h"
#include "fixture_notes.h"
#include "rivov/compound_text.h"
#include "rivov/ods.h"
#include "rivov/status.h"

namespace {

// One line per record: "def <id>", "style <id> <name>", "par", "ref <id>",
// "text <font id> <text>", "fonts <face>=<name> ..."; other records by signature.
std::vector<std::string> Describe(const std::vector<WalkedRecord>& records) {
  std::vector<std::string> lines;
  // Long enough for the fixed parts plus the 40 text bytes kept below; snprintf cuts anything
  // longer.
  char line[128];
  for (const WalkedRecord& r : records) {
    switch (r.signature) {
      // The offsets follow the record headers: a definition has four header bytes before its id,
      // while a reference has two, so its id sits at 2.
      case RECSIG_PARAGRAPH_DEFINITION: std::snprintf(line, sizeof line, "def %u", Word(r.bytes, 4)); break;
      case RECSIG_STYLE_NAME:
        std::snprintf(line, sizeof line, "style %u %s", Word(r.bytes, 6), r.bytes.c_str() + 8);
        break;
      case RECSIG_PARAGRAPH: std::snprintf(line, sizeof line, "par"); break;
      case RECSIG_PARAGRAPH_REFERENCE: std::snprintf(line, sizeof line, "ref %u", Word(r.bytes, 2)); break;
      case RECSIG_TEXT:
        // The font id is at 4 and the text starts at 8. Only the first 40 bytes are shown;
        // JoinedText is there for comparing whole texts.
        std::snprintf(line, sizeof line, "text %08X %s", Long(r.bytes, 4), r.bytes.substr(8, 40).c_str());
        break;
      case RECSIG_FONT_TABLE: {
        std::string text = "fonts";
        // The count is at 4 and entries of 34 bytes start at 6, each with the face number in its
        // first byte and the name two bytes in. For the second entry the face is at 40 and the
        // name at 42.
        for (size_t i = 0; i < Word(r.bytes, 4); ++i)
          text +=
              " " + std::to_string(static_cast<uint8_t>(r.bytes[6 + 34 * i])) + "=" + (r.bytes.c_str() + 8 + 34 * i);
        lines.push_back(text);
        // The font line is built as a string because several faces could outgrow the buffer, and
        // it is already added, so the shared push below must be skipped.
        continue;
      }
      default: std::snprintf(line, sizeof line, "record %04X", r.signature);
    }
    lines.push_back(line);
  }
  return lines;
}

// The text of every text record, joined.
std::string JoinedText(const std::vector<WalkedRecord>& records) {
  std::string text;
  for (const WalkedRecord& r : records)
    if (r.signature == RECSIG_TEXT) text += r.bytes.substr(8);
  return text;
}

// Adds the start of a builder to the note fixture. Content gathers in the builder and reaches the
// note when the builder is closed; the tests then read it back with Walk and compare the described
// records.
class CompoundTextTest : public NoteFixture {
 protected:
  DHANDLE Create(const char* item = "$Body") {
    DHANDLE builder = NULLHANDLE;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one. The caller ends the builder with a close or a discard.
    EXPECT_EQ(CompoundTextCreate(note_, item, &builder), NOERROR);
    return builder;
  }
  // As the first style of a builder it gets id 1, the number seen in the "def 1" and "ref 1"
  // lines.
  uint32_t DefineNormal(DHANDLE builder) {
    COMPOUNDSTYLE style;
    CompoundTextStyleInit(&style);
    uint32_t id = 0;
    EXPECT_EQ(CompoundTextStyleDefine(builder, &style, "Normal", &id), NOERROR);
    return id;
  }
};

TEST_F(CompoundTextTest, WalksBackWithTextsStylesAndFontsAfterSave) {
  const DHANDLE builder = Create();
  const uint32_t normal = DefineNormal(builder);
  uint8_t courier = 0;
  ASSERT_EQ(CompoundTextFontDefine(builder, "Courier New", 0x31, &courier), NOERROR);
  EXPECT_EQ(courier, FONT_FACE_FIRST_DOCUMENT);
  // The arguments are packed from the low byte up: face 5, bold 1, then 4 and 9 give 0x09040105,
  // as in the expected lines.
  const uint32_t code_font = FONT_ID_MAKE(courier, FONT_ATTRIB_BOLD, 4, 9);
  // A paragraph with a text length of 0 still writes a text record, the one with nothing after its
  // font id below.
  ASSERT_EQ(CompoundTextAddParagraphExt(builder, normal, FONT_ID_DEFAULT, "", 0, nullptr), NOERROR);
  const char log[] = "line one\r\nline two\r\n";
  // The first line joins the empty paragraph already open, so no "par" stands before it. Each
  // delimiter then ends a paragraph: "line two" gets a new one, and so does "tail" after the
  // trailing delimiter.
  ASSERT_EQ(CompoundTextAddTextExt(builder, normal, code_font, log, sizeof log - 1, "\r\n",
                                   COMPOUND_TEXT_DELIMITERS_END_PARAGRAPHS, nullptr),
            NOERROR);
  // STYLE_ID_SAME carries the style on, so the new paragraph refers to style 1 again.
  ASSERT_EQ(CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "tail", 4, "\r\n", 0, nullptr), NOERROR);
  ASSERT_EQ(CompoundTextClose(builder), NOERROR);

  NOTEID id = 0;
  ASSERT_EQ(NoteSave(note_, 0), NOERROR);
  ASSERT_EQ(NoteHeaderGet(note_, NOTE_FIELD_ID, &id), NOERROR);
  NOTEHANDLE reopened = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db_, id, 0, &reopened), NOERROR);
  const std::vector<std::string> expected = {
      "def 1", "style 1 Normal", "par", "ref 1", "text 0A000001 ", "text 09040105 line one",
      "par",   "ref 1",          "text 09040105 line two", "par", "ref 1", "text 0A000001 tail"};
  EXPECT_EQ(Describe(Walk("$Body", reopened)), expected);
  // The face table is kept in an item of its own, $Fonts, and not among the body's records.
  EXPECT_EQ(Describe(Walk("$Fonts", reopened)), std::vector<std::string>{"fonts 5=Courier New"});
  NoteClose(reopened);
}

TEST_F(CompoundTextTest, LongTextsBecomeInstancesWithinTheLimit) {
  struct Case {
    const char* what;
    std::string text;
    uint32_t flags;
  };
  std::string lines;
  for (int i = 0; lines.size() < 200 * 1024; ++i) lines += "log line " + std::to_string(i) + " of a long report\r\n";
  std::string one_run(200 * 1024, 'x');
  // Breaks the run of x at every 997th byte with a changing letter: 'a' at 0, 'j' at 997, 's' at
  // 1994. Pieces lost or joined in the wrong order would otherwise be harder to notice in a
  // uniform text.
  for (size_t i = 0; i < one_run.size(); i += 997) one_run[i] = static_cast<char>('a' + i % 26);
  const Case cases[] = {{"lines as paragraphs", lines, COMPOUND_TEXT_DELIMITERS_END_PARAGRAPHS},
                        {"one paragraph", one_run, 0}};
  for (const Case& c : cases) {
    // The case's description doubles as the item name, so both cases share a note without mixing
    // their instances.
    const DHANDLE builder = Create(c.what);
    ASSERT_EQ(CompoundTextAddTextExt(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, c.text.data(),
                                     static_cast<uint32_t>(c.text.size()), "\r\n", c.flags, nullptr),
              NOERROR);
    ASSERT_EQ(CompoundTextClose(builder), NOERROR);
    const std::vector<uint32_t> lengths = InstanceLengths(c.what);
    EXPECT_GE(lengths.size(), 4u) << c.what;
    for (uint32_t length : lengths) EXPECT_LE(length, uint32_t{COMPOUND_TEXT_ITEM_LIMIT}) << c.what;
    const std::vector<WalkedRecord> records = Walk(c.what);
    std::string expected = c.text;
    if (c.flags) {
      std::string stripped;
      // Delimiters that end paragraphs are not stored as text, so they are taken out of the
      // expectation too. For "ab\r\ncd\r\n" the loop adds bytes 0 to 1, goes on at 4, adds "cd"
      // and stops at 8. Text after the last delimiter would be dropped, which is fine only because
      // the generated lines all end with one.
      for (size_t at = 0, end; (end = expected.find("\r\n", at)) != std::string::npos; at = end + 2)
        stripped += expected.substr(at, end - at);
      expected = stripped;
    }
    EXPECT_EQ(JoinedText(records), expected) << c.what;
    // The 8 bytes are the record header and the font id in front of the text.
    for (const WalkedRecord& r : records) EXPECT_LE(r.bytes.size(), 8u + COMPOUND_TEXT_RUN_LIMIT) << c.what;
    if (c.flags) {  // every later instance starts a paragraph
      const std::vector<uint16_t> firsts = FirstSignatures(c.what);
      // Starts at 1, as the rule concerns the places where the text was split and not how the item
      // begins.
      for (size_t i = 1; i < firsts.size(); ++i) EXPECT_EQ(firsts[i], RECSIG_PARAGRAPH) << c.what;
    }
  }
}

TEST_F(CompoundTextTest, RunsAreCutBetweenCharacters) {
  // 29999 ASCII bytes, then a three-byte character, then one more byte.
  std::string text(COMPOUND_TEXT_RUN_LIMIT - 1, 'a');
  // The literal is in two parts because a hex escape takes every hex digit that follows: written
  // together, the 'b' would become part of \x2D.
  text += "\x14\x4E\x2D" "b";
  const DHANDLE builder = Create();
  ASSERT_EQ(CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, text.data(),
                                static_cast<uint32_t>(text.size()), nullptr, 0, nullptr),
            NOERROR);
  ASSERT_EQ(CompoundTextClose(builder), NOERROR);
  std::vector<size_t> runs;
  for (const WalkedRecord& r : Walk("$Body"))
    if (r.signature == RECSIG_TEXT) runs.push_back(r.bytes.size() - 8);
  // The text is 30003 bytes. A cut at the limit of 30000 would leave one byte of the character in
  // the first run, so the cut moves back to 29999 and the second run holds the character's 3 bytes
  // plus the 'b'.
  EXPECT_EQ(runs, (std::vector<size_t>{COMPOUND_TEXT_RUN_LIMIT - 1, 4}));
}

TEST_F(CompoundTextTest, FailuresLeaveTheNoteUnchanged) {
  DHANDLE builder = Create();
  // No style 7 has been defined in this builder. The refusal does not end the builder: the next
  // add succeeds.
  EXPECT_EQ(CompoundTextAddText(builder, 7, FONT_ID_DEFAULT, "x", 1, nullptr, 0, nullptr),
            STATUS_COMPOUND_STYLE_UNKNOWN);
  ASSERT_EQ(CompoundTextAddParagraph(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "kept out", 8, nullptr), NOERROR);
  // A discard ends the handle, so both a further add and a close are refused, and the paragraph
  // accepted above never reaches the note.
  CompoundTextDiscard(builder);
  EXPECT_EQ(CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "x", 1, nullptr, 0, nullptr),
            STATUS_INVALID_HANDLE);
  EXPECT_EQ(CompoundTextClose(builder), STATUS_INVALID_HANDLE);
  EXPECT_EQ(ItemInfo(note_, "$Body", 5, nullptr, nullptr, nullptr, nullptr), STATUS_ITEM_NOT_FOUND);

  // Set to a value other than NULLHANDLE so that the check below proves the failed create wrote to
  // it.
  DHANDLE none = 1;
  EXPECT_EQ(CompoundTextCreate(0x11FFFFFF, "$Body", &none), STATUS_INVALID_HANDLE);
  EXPECT_EQ(none, NULLHANDLE);
  builder = Create();
  COMPOUNDSTYLE style;
  CompoundTextStyleInit(&style);
  // The name is 36 bytes long, just past the thirty-five it speaks of.
  EXPECT_EQ(CompoundTextStyleDefine(builder, &style, "a name well beyond thirty-five bytes", nullptr),
            STATUS_ARGUMENT_INVALID);
  // The style is otherwise as initialised and the next name is short, so one tab over the maximum
  // is the only cause for refusal.
  style.TabCount = PARAGRAPH_MAX_TABS + 1;
  EXPECT_EQ(CompoundTextStyleDefine(builder, &style, "Tabs", nullptr), STATUS_ARGUMENT_INVALID);
  CompoundTextDiscard(builder);
}

TEST_F(CompoundTextTest, ClosingAgainAppendsAfterTheItemsInstances) {
  for (const char* text : {"first", "second"}) {
    const DHANDLE builder = Create();
    ASSERT_EQ(CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, text,
                                  static_cast<uint32_t>(strlen(text)), nullptr, 0, nullptr),
              NOERROR);
    ASSERT_EQ(CompoundTextClose(builder), NOERROR);
  }
  // The second close adds an instance instead of replacing the first or merging with it, and the
  // walk returns them in the order of the closes.
  EXPECT_EQ(InstanceLengths("$Body").size(), 2u);
  EXPECT_EQ(JoinedText(Walk("$Body")), "firstsecond");
}

TEST_F(CompoundTextTest, RichTextOfAnotherNoteKeepsItsStylesAndFaces) {
  // The source: its own "Code" style (id 1) and a document face.
  NOTEHANDLE source = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &source), NOERROR);
  // Style and face are each the first of their kind in the source, so both numbers are also taken
  // in the target built below. The import has to renumber them.
  const rivov::testkit::RichTextBody code = rivov::testkit::StartRichTextBody(source, "$Body", "Code", "Mono", 0x31);
  ASSERT_EQ(CompoundTextAddParagraph(code.builder, code.style, FONT_ID_MAKE(code.face, 0, 0, 10), "x = 1", 5, nullptr),
            NOERROR);
  ASSERT_EQ(CompoundTextClose(code.builder), NOERROR);

  // The target already has a face, so the source's face gets the next id.
  DHANDLE builder = Create();
  const uint32_t normal = DefineNormal(builder);
  uint8_t sans = 0;
  ASSERT_EQ(CompoundTextFontDefine(builder, "Sans", 0x21, &sans), NOERROR);
  ASSERT_EQ(CompoundTextAddParagraph(builder, normal, FONT_ID_MAKE(sans, 0, 0, 10), "See:", 4, nullptr), NOERROR);
  // Code goes from style 1 to 2 and Mono from face 5 to 6, in the definitions as well as in the
  // records that use them. The font id 0A000005 of the source text becomes 0A000006.
  ASSERT_EQ(CompoundTextAddRichText(builder, source, "$Body"), NOERROR);
  // Plain text added after an import continues the last imported paragraph, so "!" follows "x = 1"
  // without a "par" of its own.
  ASSERT_EQ(CompoundTextAddText(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "!", 1, nullptr, 0, nullptr), NOERROR);
  // A missing item is answered with a status and adds nothing: the expected records end with "!",
  // and the close still succeeds.
  EXPECT_EQ(CompoundTextAddRichText(builder, source, "$Missing"), STATUS_ITEM_NOT_FOUND);
  ASSERT_EQ(CompoundTextClose(builder), NOERROR);
  NoteClose(source);

  const std::vector<std::string> expected = {
      "def 1", "style 1 Normal", "par", "ref 1", "text 0A000005 See:",
      "def 2", "style 2 Code",   "par", "ref 2", "text 0A000006 x = 1", "text 0A000001 !"};
  EXPECT_EQ(Describe(Walk("$Body")), expected);
  EXPECT_EQ(Describe(Walk("$Fonts")), std::vector<std::string>{"fonts 5=Sans 6=Mono"});
}

TEST_F(CompoundTextTest, ImportedRecordsOfEveryKindKeepTheirFaces) {
  // Records that carry a font id, with its offset: field (new and old), header and
  // footer, keyword, button, section bar, text effect.
  struct Kind {
    uint16_t signature;
    uint16_t length;
    uint16_t font_offset;
  } kinds[] = {{0xFF8A, 36, 18}, {0xFF84, 34, 18}, {0xFF8E, 43, 37}, {0xFF8F, 12, 4},
               {0xFFAB, 16, 12}, {0xFFAC, 12, 8},  {0xFFC3, 8, 4}};
  NOTEHANDLE source = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db_, &source), NOERROR);
  DHANDLE builder = NULLHANDLE;
  // This builder serves only to give the source a face table with Mono as face 5. The records
  // themselves are appended by hand further down.
  ASSERT_EQ(CompoundTextCreate(source, "$Body", &builder), NOERROR);
  uint8_t mono = 0;
  ASSERT_EQ(CompoundTextFontDefine(builder, "Mono", 0x31, &mono), NOERROR);
  ASSERT_EQ(CompoundTextClose(builder), NOERROR);
  std::string records;
  for (const Kind& kind : kinds) {
    // The filler 0x11 makes any byte the import changes by mistake visible later.
    std::string record(kind.length, '\x11');
    // The header is two words, low byte first: the signature, then the length. All lengths here
    // are below 256, so the high byte of the length is 0.
    record[0] = static_cast<char>(kind.signature);
    record[1] = static_cast<char>(kind.signature >> 8);
    record[2] = static_cast<char>(kind.length);
    record[3] = 0;
    // The face is the lowest byte of the font id; the other three keep the filler, giving
    // 0x11111105.
    record[kind.font_offset] = static_cast<char>(mono);
    records += record;
    // Only the 43-byte kind needs this. The pad byte is not counted in the record's own length,
    // which stays 43.
    if (kind.length % 2) records += '\0';  // records start on even offsets
  }
  ASSERT_EQ(ItemAppend(source, 0, "$Body", 5, TYPE_COMPOSITE, records.data(), static_cast<uint32_t>(records.size())),
            NOERROR);

  builder = Create();
  uint8_t sans = 0;
  ASSERT_EQ(CompoundTextFontDefine(builder, "Sans", 0x21, &sans), NOERROR);  // takes the source's face number
  ASSERT_EQ(CompoundTextAddRichText(builder, source, "$Body"), NOERROR);
  ASSERT_EQ(CompoundTextClose(builder), NOERROR);
  NoteClose(source);

  EXPECT_EQ(Describe(Walk("$Fonts")), std::vector<std::string>{"fonts 5=Sans 6=Mono"});
  size_t checked = 0;
  for (const WalkedRecord& record : Walk("$Body")) {
    for (const Kind& kind : kinds) {
      if (record.signature != kind.signature) continue;
      ++checked;
      EXPECT_EQ(static_cast<uint8_t>(record.bytes[kind.font_offset]), 6) << std::hex << kind.signature;
      // Of the font id only the face may change: 0x11111105 becomes 0x11111106, and shifting the
      // face away must still leave 0x111111.
      EXPECT_EQ(Long(record.bytes, kind.font_offset) >> 8, 0x111111u) << std::hex << kind.signature;
    }
  }
  // Without this count a record dropped by the import would go unnoticed, since the checks above
  // run only for records that were found.
  EXPECT_EQ(checked, std::size(kinds));
}

}  // namespace
