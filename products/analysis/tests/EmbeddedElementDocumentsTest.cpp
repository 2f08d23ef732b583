// The documents of embedded elements and pop-ups from records made by hand: web access,
// lines, options and label of a view, the date picker's target and colours, the editor's
// element and options, contact-list colours, navigator names with their link, and pop-up
// names, show modes and styles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "PartDocumentFixture.h"

namespace qord_test {
namespace {

typedef std::vector<std::string> Lines;

// A record of `fixed` bytes (header included) with the given words and longs, then `tail`.
std::string Fixed(uint16_t signature, size_t fixed, const std::vector<std::pair<size_t, uint32_t>>& longs,
                  const std::vector<std::pair<size_t, uint16_t>>& words, const std::string& tail = "") {
  std::string body(fixed - 4, '\0');
  for (const auto& [at, value] : longs) body.replace(at - 4, 4, LongBytes(value));
  for (const auto& [at, value] : words) PutWord(body, at - 4, value);
  return WordRecord(signature, body + tail);
}
std::string ColourValue(uint16_t flags, uint8_t red, uint8_t green, uint8_t blue) {
  return WordBytes(flags) + std::string{static_cast<char>(red), static_cast<char>(green), static_cast<char>(blue), 0};
}
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class EmbeddedDocuments : public PartDocuments {
 protected:
  template <class Node>
  NOTEID Write(const EmbeddedParts& parts, int32_t sequence = 0) {
    auto* node = NewPart<Node>(nullptr);
    EXPECT_EQ(node->WriteDocument(sequence, parts, nullptr), 0u);
    return node->GetNoteId();
  }
  // Keeps record bytes alive for the parts that point at them.
  std::span<const uint8_t> Keep(const std::string& record) {
    kept_.push_back(Bytes(record));
    return kept_.back();
  }
  std::vector<std::vector<uint8_t>> kept_;
};

TEST_F(EmbeddedDocuments, ViewWebAccessLinesOptionsAndLabel) {
  struct Case {
    uint32_t flags;
    uint16_t lines;
    const char* access;
    const char* linesText;
    Lines options;  // empty: no item
  };
  const Case cases[] = {
      {0, 0, "HTML", "UseDefault", {}},
      {0x0002 | 0x0004 | 0x0008 | 0x0001, 12, "Java", "12", {"Transparent"}},
      {0x0004 | 0x0020 | 0x2000, 0, "ViewDefault", "UseDefault", {"HideHeader", "NewMailAtTop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EmbeddedParts parts;
    parts.record = Keep(Fixed(0xFFED, 32, {{4, c.flags}}, {{14, c.lines}}));
    const NOTEID id = Write<CQORDEmbeddedView>(parts, 1);
    EXPECT_EQ(Text(id, "Form"), "CEMV00");
    EXPECT_EQ(Number(id, "$QORDType"), 29);
    EXPECT_EQ(Text(id, "fspvName_WB"), "2. View");
    EXPECT_EQ(Text(id, "femvWebAccess"), c.access);
    EXPECT_EQ(Text(id, "femvLines"), c.linesText);
    EXPECT_EQ(Has(id, "femvOptions"), !c.options.empty());
    if (!c.options.empty()) EXPECT_EQ(List(id, "femvOptions"), c.options);
    EXPECT_EQ(Number(id, "fHasBorderInfo"), 0);
  }
  // The label from the extra-info record, and the restriction formula.
  const std::string formula = CompiledFormula("Form = \"Order\"");
  EmbeddedParts parts;
  parts.record = Keep(Fixed(0xFFED, 32, {{4, 0x1000}}, {{12, static_cast<uint16_t>(formula.size())}, {16, 1}},
                            formula));
  const std::string extra = Fixed(0xFF64, 30, {}, {{4, 6}}, "Orders");
  const auto extraRecord = Record(Keep(extra));
  parts.extraInfo = extraRecord.get();
  const NOTEID id = Write<CQORDEmbeddedView>(parts);
  EXPECT_EQ(Text(id, "femvLabel"), "Orders");
  EXPECT_EQ(Code(id, "femvRestrict"), "Form = \"Order\"");
  EXPECT_EQ(List(id, "fspvFieldXRef"), (Lines{"Form"}));
}

TEST_F(EmbeddedDocuments, NamesAsFormulaOrLiteralWithTheirLink) {
  EmbeddedParts parts;
  parts.name = CKRVString("\"Main\"");
  parts.nameIsFormula = true;
  EXPECT_EQ(Code(Write<CQORDEmbeddedNavigator>(parts), "femnNavName"), "\"Main\"");

  const std::string link = ResourceRecord(0, 2, 0, "", WordBytes(1), "S1", "db.nsf");
  const auto linkRecord = Record(Keep(link));
  parts = EmbeddedParts{};
  parts.name = CKRVString("Main");
  parts.nameLink = linkRecord.get();
  parts.navigatorTemplate = true;
  const NOTEID id = Write<CQORDEmbeddedNavigator>(parts, 2);
  EXPECT_EQ(Text(id, "fspvName_WB"), "3. Navigator");
  EXPECT_EQ(Code(id, "femnNavName"), "Main");
  EXPECT_EQ(Text(id, "femnNavNameDatabase"), "db.nsf");
  EXPECT_EQ(Text(id, "femnNavNameServer"), "S1");
  for (const char* removed : {"femnNavNameType", "femnNavNameClass", "femnNavNameValue"})
    EXPECT_FALSE(Has(id, removed)) << removed;
  EXPECT_EQ(Text(id, "femnOptions"), "Template");
}

TEST_F(EmbeddedDocuments, CalendarEditorAndContactList) {
  EmbeddedParts calendar;
  calendar.record = Keep(Fixed(0xFF5D, 22, {}, {}) );
  const NOTEID plain = Write<CQORDEmbeddedCalendar>(calendar);
  EXPECT_EQ(Text(plain, "fspvName_WB"), "1. Date Picker");
  EXPECT_EQ(Text(plain, "femcTarget"), "None");
  EXPECT_EQ(Text(plain, "femcCtlColor"), "none");
  std::string withTarget = Fixed(0xFF5D, 22, {}, {{20, 5}}, "Right");
  withTarget[4] = 0x01;
  withTarget.replace(8, 6, ColourValue(0, 9, 8, 7));
  calendar.record = Keep(withTarget);
  calendar.control = Keep(Fixed(0xFFEA, 42, {}, {}).replace(36, 6, ColourValue(0, 1, 2, 3)));
  const NOTEID picker = Write<CQORDEmbeddedCalendar>(calendar);
  EXPECT_EQ(Text(picker, "femcTarget"), "Right");
  EXPECT_EQ(Text(picker, "femcCtlColor"), "RGB: (1,2,3)");
  EXPECT_EQ(Text(picker, "femcHdrColor"), "RGB: (9,8,7)");

  EmbeddedParts editor;
  editor.record = Keep(Fixed(0xFF6E, 64, {}, {}));
  const NOTEID none = Write<CQORDEmbeddedEditor>(editor);
  EXPECT_EQ(Text(none, "fspvName_WB"), "1. Editor");
  EXPECT_FALSE(Has(none, "femeElement"));
  EXPECT_FALSE(Has(none, "fobjName"));
  EXPECT_EQ(List(none, "femeOptions"), (Lines{""}));
  std::string named = Fixed(0xFF6E, 64, {}, {{8, 26}}, std::string(26, 'e'));
  named[4] = 0x04;
  editor.record = Keep(named);
  editor.control = Keep(Fixed(0xFFEA, 42, {{6, 0x8}}, {}));
  const NOTEID full = Write<CQORDEmbeddedEditor>(editor);
  EXPECT_EQ(Text(full, "fspvName_WB"), "1. Editor ( " + std::string(25, 'e') + "... )");
  EXPECT_EQ(Text(full, "fobjName"), std::string(26, 'e'));
  EXPECT_EQ(List(full, "femeOptions"), (Lines{"HideActionBar", "ScrollBars"}));

  EmbeddedParts contact;
  std::string colours = Fixed(0xFF58, 26, {}, {});
  colours.replace(8, 6, ColourValue(0, 1, 1, 1));
  colours.replace(14, 6, ColourValue(4, 0, 0, 0));
  colours.replace(20, 6, ColourValue(0, 3, 3, 3));
  contact.record = Keep(colours);
  contact.border = Keep(WordRecord(0xFFFC, std::string(44, '\0')));
  const NOTEID list = Write<CQORDEmbeddedContact>(contact);
  EXPECT_EQ(Text(list, "fspvName_WB"), "1. IM Contact List");
  EXPECT_EQ(Text(list, "femlSelBGColor"), "RGB: (1,1,1)");
  EXPECT_EQ(Text(list, "femlSelTextColor"), "none");
  EXPECT_EQ(Text(list, "femlCtrlBGColor"), "RGB: (3,3,3)");
  EXPECT_EQ(Number(list, "fHasBorderInfo"), 1);
}

TEST_F(EmbeddedDocuments, PopupNamesShowAndStyle) {
  struct Case {
    std::string text;
    uint16_t type;
    uint32_t flags;
    const char* name;
    const char* show;  // null: no item
    const char* style;
  };
  const Case cases[] = {
      {"", 1, 0, "1. Popup", "Click", "Border"},
      {std::string(25, 'a'), 22, 0x8, "1. Popup ( aaaaaaaaaaaaaaaaaaaaaaaaa", "Over", "None"},
      {std::string(26, 'a'), 3, 0x100000 | 0x8, "1. Popup ( aaaaaaaaaaaaaaaaaaaaaaaaa...", nullptr, "Highlight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmbeddedParts parts;
    parts.record = Keep(Fixed(0xFFAD, 10, {{6, c.flags}}, {{4, c.type}}));
    parts.popupText = CKRVString(c.text.c_str());
    auto* popup = NewPart<CQORDPopup>("Hotspots");
    ASSERT_EQ(popup->WriteDocument(0, parts, nullptr), 0u);
    const NOTEID id = popup->GetNoteId();
    EXPECT_EQ(Text(id, "Form"), "CPOP00");
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    EXPECT_EQ(std::string(popup->GetKey().GetText()), c.name);
    EXPECT_EQ(Text(id, "fpopText"), c.text);
    EXPECT_EQ(Has(id, "fpopShow"), c.show != nullptr);
    if (c.show) EXPECT_EQ(Text(id, "fpopShow"), c.show);
    EXPECT_EQ(Text(id, "fpopStyle"), c.style);
    EXPECT_EQ(Text(id, "fspvCategory_WB"), "Sales\\Order\\Hotspots");
  }
}

// Records too short for what they state: nothing past them is read.
TEST_F(EmbeddedDocuments, DamagedRecords) {
  const std::string records[] = {Fixed(0xFFED, 32, {{4, 0x1000}}, {{12, 40}}, "abc"),
                                 Fixed(0xFF5D, 22, {}, {{20, 50}}, "Right"),
                                 Fixed(0xFF6E, 64, {}, {{8, 90}}, "name")};
  for (const std::string& whole : records) {
    ForEveryCut(whole, [&](std::span<const uint8_t> cut) {
      EmbeddedParts parts;
      parts.record = cut;
      parts.control = cut;
      Write<CQORDEmbeddedView>(parts);
      Write<CQORDEmbeddedCalendar>(parts);
      Write<CQORDEmbeddedEditor>(parts);
      Write<CQORDEmbeddedContact>(parts);
      Write<CQORDPopup>(parts);
    });
  }
}

}  // namespace
}  // namespace qord_test
