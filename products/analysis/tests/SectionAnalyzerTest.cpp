// The section analyzer on records in their platform forms: names and modes, editor modes of
// access-controlled sections, border styles, captions with a border colour, options, title
// formulas, the access field, and records cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PartDocumentFixture.h"
#include "richtext/records/CDField.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// The section bar's memory form (structure type 308).
#pragma pack(push, 1)
struct SectionBarRecord {
  // Packed and filled as the platform's structure writer expects it in memory; the record's bytes
  // come from OdsWrite and not from this layout.
  RECORD_WORD_HEADER Header;
  uint32_t Flags;
  uint32_t FontId;
};
#pragma pack(pop)

// A section bar written through the platform's structure writer, its caption after it;
// `extraLength` makes the record claim more bytes than it has.
std::string SectionBar(uint32_t flags, const std::string& caption, uint16_t extraLength = 0) {
  SectionBarRecord bar{};
  bar.Header.Signature = RECSIG_SECTION_BAR;
  // The length is made up of the size of the stored form, not the size of the struct, then the
  // caption and the surplus. With a surplus of 40 the record claims 40 bytes that are not there.
  bar.Header.Length = static_cast<uint16_t>(OdsLength(ODS_SECTION_BAR) + caption.size() + extraLength);
  bar.Flags = flags;
  // The Swiss face is what the tests expect back as "Default Sans Serif".
  bar.FontId = FONT_ID_MAKE(FONT_FACE_SWISS, FONT_ATTRIB_BOLD, 0, 12);
  std::string bytes(OdsLength(ODS_SECTION_BAR), '\0');
  // A separate pointer, because OdsWrite moves it past the bytes it has written; `bytes` stays
  // whole for the return.
  void* at = bytes.data();
  OdsWrite(&at, ODS_SECTION_BAR, &bar, 1);
  return bytes + caption;
}

// A field record naming the section's editors: its default formula, then its name.
std::string AccessField(uint16_t flags, const std::string& defaultValue, const std::string& name) {
  ODS_FIELD_RECORD field{};
  field.Header.Signature = SIG_FIELD;
  field.Header.Length = static_cast<uint16_t>(OdsLength(ODS_FIELD) + defaultValue.size() + name.size());
  field.Flags = flags;
  // The two lengths are what tells a reader where the formula ends and the name begins, as the
  // texts follow the fixed part without a separator.
  field.DefaultValueLength = static_cast<uint16_t>(defaultValue.size());
  field.NameLength = static_cast<uint16_t>(name.size());
  std::string bytes(OdsLength(ODS_FIELD), '\0');
  void* at = bytes.data();
  OdsWrite(&at, ODS_FIELD, &field, 1);
  return bytes + defaultValue + name;
}

class SectionAnalyzer : public PartDocuments {
 protected:
  // Analyzes a new section with the given bar and parts; the document's note id.
  NOTEID Analyze(int32_t sequence, const std::string& bar, SectionParts parts = {}) {
    // Owns the record that parts.bar points to, so it has to live until Analyze has returned. A
    // bar set by the caller in `parts` is overwritten.
    const auto record = Record(bar);
    parts.bar = record.get();
    CQORDBar* section = NewPart<CQORDBar>("Sections");
    EXPECT_EQ(section->Analyze(sequence, parts), 0u);
    return section->GetNoteId();
  }
};

TEST_F(SectionAnalyzer, DocumentNameAndModes) {
  const struct {
    // The sequence counts from 0: the name shows it plus one, while the sort item keeps it
    // unchanged.
    int32_t sequence;
    // For the preview, 0x200 alone gives collapse, 0x220 gives expand, and 0 leaves the mode at
    // NoAuto.
    uint32_t flags;
    const char* name;
    Texts modes;  // preview, read, edit, print
  } cases[] = {
      {0, 0x220, "1. Section", {"expand", "NoAuto", "NoAuto", "NoAuto"}},
      {1, 0x200, "2. Section", {"collapse", "NoAuto", "NoAuto", "NoAuto"}},
      {2, 0, "3. Section", {"NoAuto", "NoAuto", "NoAuto", "NoAuto"}},
      {3, 0x110 | 0x400 | 0x80, "4. Section", {"NoAuto", "expand", "collapse", "expand"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID id = Analyze(c.sequence, SectionBar(c.flags, "Details"));
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Text(id, "fspvName_WB"), c.name);
    const Texts modes = {Text(id, "fbarCollapsePreview"), Text(id, "fbarCollapseRead"),
                         Text(id, "fbarCollapseEdit"), Text(id, "fbarCollapsePrint")};
    EXPECT_EQ(modes, c.modes);
    EXPECT_EQ(Text(id, "Form"), "CBAR00");
    EXPECT_EQ(Number(id, "$QORDType"), 51);
    EXPECT_EQ(Number(id, "fspvIcon_WB"), 108);
    EXPECT_EQ(Number(id, "fspvSort_WB"), c.sequence);
    EXPECT_EQ(Text(id, "$QORDKey"), "");
    EXPECT_EQ(Text(id, "fbarType"), "normal");
    EXPECT_EQ(Code(id, "fbarTitle"), "Details");
    EXPECT_EQ(Text(id, "fBarFontName"), "Default Sans Serif");
  }
  CQORDNode* sections = nullptr;
  ASSERT_EQ(element_->FindChildByName("Sections", &sections), 0u);
  // The section added last refers to the document of the Sections heading, which NewPart put above
  // it.
  EXPECT_EQ(RefTarget(sections->GetChildren().back()->GetNoteId()), UnidText(sections->GetNoteId()));
}

// Editor modes are written for access-controlled sections only, whatever the bits say.
TEST_F(SectionAnalyzer, EditorModesOfAccessSectionsOnly) {
  // Both sections get the same bits, so the difference between them comes from `access` alone.
  const uint32_t editorBits = 0x20000 | 0x100000 | 0x40000 | 0x400000;
  const NOTEID ordinary = Analyze(0, SectionBar(editorBits, "Open"));
  for (const char* item : {"fbarEdCollapsePreview", "fbarEdCollapseRead", "fbarEdCollapseEdit", "fbarEdCollapsePrint"})
    EXPECT_FALSE(Has(ordinary, item)) << item;
  SectionParts access;
  access.access = true;
  const NOTEID controlled = Analyze(1, SectionBar(editorBits, "Closed"), access);
  EXPECT_EQ(Text(controlled, "fbarType"), "access");
  const Texts modes = {Text(controlled, "fbarEdCollapsePreview"), Text(controlled, "fbarEdCollapseRead"),
                       Text(controlled, "fbarEdCollapseEdit"), Text(controlled, "fbarEdCollapsePrint")};
  // The bits given set modes for preview, read and edit; print has none and reads NoAuto.
  EXPECT_EQ(modes, (Texts{"expand", "collapse", "expand", "NoAuto"}));
}

TEST_F(SectionAnalyzer, BorderStyles) {
  // The style sits from bit 28 upwards: 0 is a shadow, 6 a window and 7 a gradient, which the data
  // flags can refine to a tab or a diagonal.
  const uint32_t gradient = 7u << 28;
  const struct {
    const char* label;
    uint32_t style;
    // DataFlags takes the claimed number of words, the element they are for, and the words. For
    // element 128 the word 0x1 gives TAB, even after a 0x2, and 0x2 without it gives DIAG. With 9
    // words claimed and one present, only that one is read.
    std::string dataFlags;
    const char* expected;
  } cases[] = {
      {"shadow", 0, "", "SHADOW"},
      {"window", 6u << 28, "", "WINDOW"},
      {"tab after diagonal", gradient, DataFlags(2, 128, {0x2, 0x1}), "TAB"},
      {"tab before a plain word", gradient, DataFlags(2, 128, {0x1, 0x4}), "TAB"},
      {"diagonal", gradient, DataFlags(1, 128, {0x2}), "DIAG"},
      {"another element", gradient, DataFlags(1, 129, {0x1}), ""},
      {"no data flags", gradient, "", "GRADIENT"},
      {"words past the record", gradient, DataFlags(9, 128, {0x2}), "DIAG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    SectionParts parts;
    // A view of the case's own string, which outlives the call; an empty string stands for no data
    // flags.
    parts.dataFlags = Span(c.dataFlags);
    const NOTEID id = Analyze(0, SectionBar(c.style, "Details"), parts);
    // Compares lists, so that an item with an empty text, as expected for another element, is told
    // apart from an absent one.
    EXPECT_EQ(List(id, "fbarBorderStyle"), Texts{c.expected});
  }
}

// The border colour word before the caption; a caption too short to hold one is all title.
TEST_F(SectionAnalyzer, CaptionsWithBorderColour) {
  const uint32_t colour = 0x04000000;
  // The colour word takes two bytes, so "X" is too short for it and stays title. Without the flag
  // the word is text: 0x4241 is stored low byte first as 41 42, which reads "AB" in front of
  // "Details".
  const struct {
    const char* label;
    std::string bar;
    double colourName;  // -1: no item
    const char* title;
  } cases[] = {
      {"colour and title", SectionBar(colour, WordBytes(5) + "Details"), 5, "Details"},
      {"colour only", SectionBar(colour, WordBytes(9)), 9, ""},
      {"one byte", SectionBar(colour, "X"), -1, "X"},
      {"no colour flag", SectionBar(0, WordBytes(0x4241) + "Details"), -1, "ABDetails"},
      {"caption past the record", SectionBar(0, "Details", 40), -1, "Details"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const NOTEID id = Analyze(0, c.bar);
    EXPECT_EQ(Number(id, "fbarBorderColorName"), c.colourName);
    EXPECT_EQ(Code(id, "fbarTitle"), c.title);
  }
}

TEST_F(SectionAnalyzer, OptionsTitleFormulaAndColour) {
  SectionParts parts;
  // Needs a name of its own because Span only refers to its bytes while Analyze reads them.
  const std::string colour = Colour(255, 128, 0);
  parts.colour = Span(colour);
  const NOTEID plain = Analyze(0, SectionBar(0, "Details"), parts);
  EXPECT_EQ(List(plain, "fbarCollapseOther"), Texts{"<absent>"});
  EXPECT_EQ(Text(plain, "fbarBorderColorRGB"), "RGB: (255,128,0)");
  // Three of the four flags appear as options. The fourth, 0x2000, marks the caption as a compiled
  // formula, whose source text is expected in fbarTitle.
  const NOTEID all = Analyze(1, SectionBar(0x4 | 0x4000 | 0x8000 | 0x2000, CompiledFormula("\"Due: \" + Subject")));
  EXPECT_EQ(List(all, "fbarCollapseOther"), (Texts{"Preview", "HideTitle", "PostReply"}));
  EXPECT_EQ(Code(all, "fbarTitle"), "\"Due: \" + Subject");
  // No colour part was given this time, and the one from the first section must not carry over.
  EXPECT_FALSE(Has(all, "fbarBorderColorRGB"));
  EXPECT_FALSE(Has(all, "fspvFieldXRef"));  // a title formula's fields are not collected
}

TEST_F(SectionAnalyzer, AccessField) {
  // 0x0002 is Editable. Without it 0x0100 gives CFD, 0x0100 with 0x0008 gives Computed, and
  // neither gives CWC.
  const struct {
    uint16_t flags;
    const char* kind;
  } cases[] = {{0x0002, "Editable"}, {0x0108, "Computed"}, {0x0100, "CFD"}, {0x0000, "CWC"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Made anew for each case and kept to the end of the loop body, because the parts hold only a
    // pointer to it.
    const auto field = Record(AccessField(c.flags, CompiledFormula("Author : Approver"), "Editors"));
    SectionParts parts;
    parts.access = true;
    parts.accessField = field.get();
    const NOTEID id = Analyze(0, SectionBar(0, "Approval"), parts);
    EXPECT_EQ(Text(id, "fbarFieldName"), "Editors");
    EXPECT_EQ(Code(id, "fbarAccessFormula"), "Author : Approver");
    // Unlike those of a title formula, the fields of the access formula are collected.
    EXPECT_EQ(List(id, "fspvFieldXRef"), (Texts{"Author", "Approver"}));
    EXPECT_EQ(Text(id, "fbarfldType"), c.kind);
  }
  // A field without a default formula shows none.
  const auto field = Record(AccessField(0x0002, "", "Editors"));
  SectionParts parts;
  parts.access = true;
  parts.accessField = field.get();
  const NOTEID id = Analyze(0, SectionBar(0, "Approval"), parts);
  EXPECT_EQ(Text(id, "fbarFieldName"), "Editors");
  EXPECT_FALSE(Has(id, "fbarAccessFormula"));
}

// Records cut short are read up to their ends: a bar without its fixed part, a field whose
// formula runs past it.
TEST_F(SectionAnalyzer, RecordsCutShort) {
  const std::string bar = SectionBar(0x220, "Details");
  // Six bytes end before the flags are complete. The 0x220 would mean expand, but it is not read
  // and the mode stays NoAuto.
  const NOTEID shortBar = Analyze(0, bar.substr(0, 6));
  EXPECT_EQ(Text(shortBar, "fbarCollapsePreview"), "NoAuto");
  EXPECT_EQ(Code(shortBar, "fbarTitle"), "");

  const std::string field = AccessField(0x0002, CompiledFormula("Author"), "Editors");
  // Nine bytes take away the 7 of "Editors" and the last 2 of the formula. Neither text is whole
  // any more, so the name is empty and the formula item is not written.
  const auto cut = Record(field.substr(0, field.size() - 9));
  SectionParts parts;
  parts.access = true;
  parts.accessField = cut.get();
  const NOTEID shortField = Analyze(1, bar, parts);
  EXPECT_EQ(Text(shortField, "fbarFieldName"), "");
  EXPECT_FALSE(Has(shortField, "fbarAccessFormula"));
  // The flags stand in the fixed part, which the cut leaves intact, so the kind is still known.
  EXPECT_EQ(Text(shortField, "fbarfldType"), "Editable");
}

// Every record cut at every length: read within its bytes, the document still saved.
TEST_F(SectionAnalyzer, EveryRecordCutAtEveryLength) {
  // The flags turn on the colour word, the formula title and the gradient style together, so the
  // cuts run through each of these reads.
  const std::string bar = SectionBar(0x04000000 | 0x2000 | (7u << 28), WordBytes(5) + CompiledFormula("Subject"));
  const std::string field = AccessField(0x0002, CompiledFormula("Author"), "Editors");
  const std::string flags = DataFlags(2, 128, {0x1, 0x2});
  const std::string colour = Colour(1, 2, 3);
  const auto fullBar = Record(bar), fullField = Record(field);
  // Fills in the full bar and field where a call gives none, so that one part at a time is cut.
  // Access is always on, as the field belongs to that type of section.
  const auto analyze = [&](const SectionParts& given) {
    SectionParts parts = given;
    parts.access = true;
    if (!parts.bar) parts.bar = fullBar.get();
    if (!parts.accessField) parts.accessField = fullField.get();
    CQORDBar* section = NewPart<CQORDBar>("Sections");
    // A cut part is no error: the status has to be 0 and the section must still get a document.
    EXPECT_EQ(section->Analyze(0, parts), 0u);
    EXPECT_NE(section->GetNoteId(), 0u);
  };
  ForEveryCut(bar, [&](std::span<const uint8_t> cut) {
    // Kept in the lambda because analyze receives only the pointer, and the record has to last
    // until it returns.
    const auto record = Record(cut);
    analyze({.bar = record.get()});
  });
  ForEveryCut(field, [&](std::span<const uint8_t> cut) {
    const auto record = Record(cut);
    analyze({.accessField = record.get()});
  });
  // Data flags and colour are passed as plain spans, so the cut goes in directly without a record
  // around it.
  ForEveryCut(flags, [&](std::span<const uint8_t> cut) { analyze({.dataFlags = cut}); });
  ForEveryCut(colour, [&](std::span<const uint8_t> cut) { analyze({.colour = cut}); });
}

}  // namespace
}  // namespace qord_test
