// The button analyzer on records in their platform forms: labels and display names, size
// and style, the action's kind and code, dialog roles, the layer position, records cut
// short, and the button's own document below its heading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "WriterNote.h"
#include "core/items/ItemInstances.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemLSText.h"
#include "richtext/records/CDButton.h"
#include "richtext/records/HotspotLayout.h"
#include "rivov/ods.h"

namespace qord_test {
namespace {

// A button record written through the platform's structure writer, its label after it.
std::string ButtonRecord(uint16_t flags, uint16_t width, uint16_t height, const std::string& label) {
  ODS_BUTTON_RECORD button{};
  button.Header.Signature = 0xFFAB;
  // The stated length counts the fixed part and the label, and it stays as written when a test
  // cuts the string afterwards. "Pay" states three label bytes, so a cut to the fixed part plus
  // one byte leaves a record that promises more label than it holds.
  button.Header.Length = static_cast<uint16_t>(OdsLength(ODS_BUTTON) + label.size());
  button.Flags = flags;
  button.Width = width;
  button.Height = height;
  button.Lines = 2;
  // The buffer has the size OdsLength gives for the stored form, not sizeof the structure, which
  // may hold padding. OdsWrite takes the address of a pointer, hence the separate `at`.
  std::string bytes(OdsLength(ODS_BUTTON), '\0');
  void* at = bytes.data();
  OdsWrite(&at, ODS_BUTTON, &button, 1);
  return bytes + label;
}

// A button hotspot begin with its data.
std::string Hotspot(uint32_t flags, const std::string& data) {
  ODS_HOTSPOT_BEGIN_RECORD hotspot{};
  hotspot.Header.Signature = 0xFFA9;
  hotspot.Header.Length = static_cast<uint16_t>(OdsLength(ODS_HOTSPOT_BEGIN) + data.size());
  hotspot.Type = HOTSPOT_BUTTON;
  hotspot.Flags = flags;
  // Two lengths describe the same data: Header.Length includes the fixed part, DataLength counts
  // the data alone. Empty `data` gives DataLength 0, which is how the cases below state a hotspot
  // without code.
  hotspot.DataLength = static_cast<uint16_t>(data.size());
  std::string bytes(OdsLength(ODS_HOTSPOT_BEGIN), '\0');
  void* at = bytes.data();
  OdsWrite(&at, ODS_HOTSPOT_BEGIN, &hotspot, 1);
  return bytes + data;
}

// Fixture with one button node below the "Buttons" heading of a form element. Tests of single
// items go through Write, which fills the open note that all passes of a test share;
// DocumentBelowItsHeading calls Analyze instead, which gives the node a document of its own.
class ButtonAnalyzer : public WriterNote {
 protected:
  void SetUp() override {
    WriterNote::SetUp();
    element_ = AddElement<CQORDForm>(root_.get(), "Order");
    // A failed assertion leaves SetUp here, because the next line dereferences buttons_.
    ASSERT_EQ(element_->GetGroupNode("Buttons", &buttons_), 0u);
    // The heading takes over the node through the unique_ptr, so button_ is a plain pointer that
    // must not be deleted. The cast relies on the child handed back being the CQORDButton just
    // made.
    button_ = static_cast<CQORDButton*>(buttons_->AddChild(std::make_unique<CQORDButton>(&context_)));
  }
  // Writes the button's items into the open note: the status and the display name.
  KRVSTATUS Write(int32_t sequence, const ButtonParts& parts, std::string* name = nullptr) {
    CKRVString displayName;
    const KRVSTATUS status = button_->WriteProperties(sequence, note_, parts, &displayName);
    // The name is copied out on failure as well, so a caller has to look at the status before
    // relying on it.
    if (name) *name = displayName.GetText();
    return status;
  }

  CQORDForm* element_ = nullptr;
  CQORDNode* buttons_ = nullptr;
  CQORDButton* button_ = nullptr;
};

// Sequences count from 0 and names from 1, so sequence 2 gives "3. Button". A label of 25
// characters is shown whole; the 26 characters of the last row are cut to 25 and followed by
// "...". Only the display name is shortened: fbtnLabel and fobjName keep the full label.
TEST_F(ButtonAnalyzer, LabelsAndDisplayNames) {
  const std::string label25 = "Approve and send to sales";
  const struct {
    int32_t sequence;
    std::string label;
    std::string name;
    std::string objectName;
  } cases[] = {
      {0, "", "1. Button", "<No Label>"},
      {2, label25, "3. Button ( " + label25 + " )", label25},
      {9, label25 + "!", "10. Button ( " + label25 + "... )", label25 + "!"},
  };
  // The rows write into the same note without clearing it, so each write has to replace the values
  // of the row before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto record = Record(ButtonRecord(0, 0, 0, c.label));
    ButtonParts parts;
    parts.button = record.get();
    std::string name;
    EXPECT_EQ(Write(c.sequence, parts, &name), 0u);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(TextOf("$QORDKey"), c.name);
    EXPECT_EQ(TextOf("fspvName_WB"), c.name);
    EXPECT_EQ(button_->GetKey().GetText(), c.name);
    EXPECT_EQ(TextOf("fbtnLabel"), c.label);
    EXPECT_EQ(TextOf("fobjName"), c.objectName);
  }
}

// Sizes are stored in twips, 1440 to the inch and 567 to the centimetre: 2880 becomes 2 and about
// 5.08, and the height 720 becomes 0.5. A FixedChar width is not a measure, so both width items
// keep 2880. The last two rows share 0x0800: alone it gives Content, but with 0x4000 and 0x2000
// added the style is FixedChar.
TEST_F(ButtonAnalyzer, SizeAndStyle) {
  const struct {
    uint16_t flags;
    const char* wrap;
    const char* widthStyle;
    const char* edge;
    double width;
    double widthCm;
  } cases[] = {
      {0, "Yes", "Max", "System", 2, 2880 / 567.0},
      {0x0002 | 0x0200 | 0x0400 | 0x1000, "No", "Fixed", "Rounded", 2, 2880 / 567.0},
      {0x4000 | 0x0800 | 0x2000, "Yes", "FixedChar", "Square", 2880, 2880},
      {0x0800, "Yes", "Content", "System", 2, 2880 / 567.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widthStyle);
    const auto record = Record(ButtonRecord(c.flags, 2880, 720, "Go"));
    ButtonParts parts;
    parts.button = record.get();
    Write(0, parts);
    EXPECT_EQ(TextOf("fbtnWrap"), c.wrap);
    EXPECT_EQ(TextOf("fbtnWidthStyle"), c.widthStyle);
    EXPECT_EQ(TextOf("fbtnEdge"), c.edge);
    EXPECT_DOUBLE_EQ(NumberOf("fbtnWidth"), c.width);
    EXPECT_DOUBLE_EQ(NumberOf("fbtnWidth1"), c.widthCm);
    EXPECT_DOUBLE_EQ(NumberOf("fbtnHeight"), 0.5);
    EXPECT_DOUBLE_EQ(NumberOf("fbtnHeight1"), 720 / 567.0);
    EXPECT_EQ(NumberOf("fbtnLines"), 2);
    EXPECT_EQ(TextOf("Form"), "CBTN00");
    EXPECT_EQ(NumberOf("fspvIcon_WB"), 170);
    EXPECT_EQ(TextOf("fobjType"), "24");
  }
}

// When an action hotspot is present it decides the type, even if empty: the third row gives
// "Empty" although the formula hotspot's text still lands in fccdFormula. The "-" marks a formula
// hotspot that is not there at all, as opposed to one with empty data.
TEST_F(ButtonAnalyzer, ActionKindsAndCode) {
  const std::string script = LSTEXT_SECTION_MARKER + std::string("\nSub Click(Source As Button)\nEnd Sub\n");
  const std::string actions = ActionList();
  const struct {
    const char* label;
    std::string formula;  // the formula hotspot's data; "-" for none
    std::string action;   // the action hotspot; empty for none
    const char* type;
    std::string formulaText;
    bool hasScript;
    bool hasActions;
  } cases[] = {
      {"an empty formula", "", "", "Empty", "<missing>", false, false},
      {"a formula", CompiledFormula("Subject + \"!\""), "", "Formula", "Subject + \"!\"", false, false},
      {"an empty action after a formula", CompiledFormula("Subject"), Hotspot(HOTSPOT_FORMULA, ""), "Empty",
       "Subject", false, false},
      {"a formula action", "-", Hotspot(0, CompiledFormula("@Command([FileSave])")), "Formula",
       "@Command([FileSave])", false, false},
      {"RivovScript", "-", Hotspot(HOTSPOT_SCRIPT, script), "Script", "<missing>", true, false},
      {"simple actions", "-", Hotspot(HOTSPOT_CANNED_ACTION, actions), "Simple_Action", "<missing>", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto record = Record(ButtonRecord(0, 0, 0, "Save"));
    // ButtonParts holds plain pointers, so these owners must stay alive until Write has returned.
    const auto formula = c.formula == "-" ? nullptr : Record(Hotspot(HOTSPOT_FORMULA, c.formula));
    const auto action = c.action.empty() ? nullptr : Record(c.action);
    ButtonParts parts;
    parts.button = record.get();
    parts.formulaHotspot = formula.get();
    parts.actionHotspot = action.get();
    // Clears what an earlier pass may have left, so that the presence check on fccdAction speaks
    // for this row alone.
    DeleteItemAll(note_, "fccdAction");
    EXPECT_EQ(Write(0, parts), 0u);
    EXPECT_EQ(TextOf("fccdType"), c.type);
    EXPECT_EQ(Code("fccdFormula"), c.formulaText);
    EXPECT_EQ(Code("fccdScript") != "<missing>", c.hasScript);
    EXPECT_EQ(Has("fccdAction"), c.hasActions);
  }
  EXPECT_EQ(List("fspvFieldXRef"), Texts{"<missing>"});  // the last case read no field
  CQORDNode* subs = nullptr;  // the script's chunks
  // The script row ran before the last one, so its single Sub is still expected below the node
  // after a write without a script.
  ASSERT_EQ(button_->FindChildByName("Subs", &subs), 0u);
  EXPECT_EQ(subs->GetChildCount(), 1u);
}

// The list holds the fields in the order the formula reads them. In the second half the formula
// hotspot stays in place and an action that cannot be parsed is added, which must fail the whole
// write.
TEST_F(ButtonAnalyzer, FieldNamesOfFormulasAndUnparsedActions) {
  const auto record = Record(ButtonRecord(0, 0, 0, "Save"));
  const auto formula = Record(Hotspot(HOTSPOT_FORMULA, CompiledFormula("Subject + Total")));
  ButtonParts parts;
  parts.button = record.get();
  parts.formulaHotspot = formula.get();
  EXPECT_EQ(Write(0, parts), 0u);
  EXPECT_EQ(List("fspvFieldXRef"), (Texts{"Subject", "Total"}));

  // Removes the type stored by the successful write; otherwise the last check could not tell that
  // the failed write stored none.
  DeleteItemAll(note_, "fccdType");
  // The explicit length 2 keeps the zero byte, at which a plain literal would end.
  const auto broken = Record(Hotspot(HOTSPOT_CANNED_ACTION, std::string("\x10\x00", 2)));
  parts.actionHotspot = broken.get();
  EXPECT_NE(Write(0, parts), 0u);
  EXPECT_FALSE(Has("fccdType"));
}

// The last role word wins, so OK followed by HELP gives HELP. 0x102 is CANCEL (0x2) with the
// default bit 0x100. A record that states three words but holds one still yields that word, while
// one cut inside its fixed part yields nothing.
TEST_F(ButtonAnalyzer, DialogRoles) {
  const struct {
    const char* label;
    std::string record;
    const char* type;
    const char* isDefault;
  } cases[] = {
      {"OK then HELP", DataFlags(2, 130, {0x1, 0x4}), "HELP", "<missing>"},
      {"cancel, default", DataFlags(1, 130, {0x102}), "CANCEL", "Default"},
      {"normal", DataFlags(1, 130, {0x8}), "NORMAL", "<missing>"},
      {"another element", DataFlags(1, 131, {0x1}), "<missing>", "<missing>"},
      {"words cut short", DataFlags(3, 130, {0x2}), "CANCEL", "<missing>"},
      {"fixed part cut short", DataFlags(1, 130, {}).substr(0, 6), "<missing>", "<missing>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto record = Record(ButtonRecord(0, 0, 0, "OK"));
    ButtonParts parts;
    parts.button = record.get();
    parts.dataFlags = Span(c.record);
    Write(0, parts);
    EXPECT_EQ(TextOf("fbtnType"), c.type);
    // No item is deleted between rows, so "<missing>" after the row with "Default" also proves
    // that a write removes the old value.
    EXPECT_EQ(TextOf("fbtnSpecDefault"), c.isDefault);
  }
}

TEST_F(ButtonAnalyzer, LayerPositionColourAndDamagedRecords) {
  RecordBody position;
  position.Word(0xFFB3).Word(1440).Word(720).Word(2880).Word(1440).Zeros(12).Dword(0);
  const std::string layer = position.AsText();
  // The three colour bytes 0x0A, 0x14 and 0x1E are 10, 20 and 30 in the expected text. The closing
  // zero is appended as its own string because a literal would drop it.
  const std::string colour = WordBytes(0xFF9C) + WordBytes(0) + "\x0A\x14\x1E" + std::string(1, '\0');
  const auto record = Record(ButtonRecord(0, 0, 0, "Pay"));
  ButtonParts parts;
  parts.button = record.get();
  parts.layerPosition = Span(layer);
  parts.colour = Span(colour);
  Write(0, parts);
  EXPECT_EQ(NumberOf("fbtnLayout"), 1);
  EXPECT_EQ(TextOf("flopType"), "BUTTON");
  EXPECT_TRUE(Has("flopLeft"));
  EXPECT_EQ(TextOf("fbtnColorRGB1"), "RGB: (10,20,30)");

  // A button record short of its fixed part, or stating more label than it holds; a
  // hotspot short of its fixed part.
  const auto shortButton = Record(ButtonRecord(0, 0, 0, "").substr(0, 6));
  const auto longLabel = Record(ButtonRecord(0, 0, 0, "Pay").substr(0, OdsLength(ODS_BUTTON) + 1));
  // Cut to 8 bytes, the hotspot counts as no action, so the type expected below is "Empty" and not
  // "Formula".
  const auto shortHotspot = Record(Hotspot(0, CompiledFormula("1")).substr(0, 8));
  ButtonParts damaged;
  damaged.actionHotspot = shortHotspot.get();
  // longLabel comes last on purpose: the check after the loop reads "P", the one label byte left
  // of "Pay". The layout and colour checks also need the write to undo what the intact record
  // stored.
  for (const auto* button : {shortButton.get(), longLabel.get()}) {
    damaged.button = button;
    EXPECT_EQ(Write(0, damaged), 0u);
    EXPECT_EQ(NumberOf("fbtnLayout"), 0);
    EXPECT_FALSE(Has("fbtnColorRGB1"));
    EXPECT_EQ(TextOf("fccdType"), "Empty");
  }
  EXPECT_EQ(TextOf("fobjName"), "P");
  damaged.button = shortButton.get();
  Write(0, damaged);
  EXPECT_EQ(TextOf("fobjName"), "<No Label>");
}

// Sequence 4 shows as "5." in the name but is stored unchanged in fspvSort_WB. The document must
// refer to the heading's document as its parent.
TEST_F(ButtonAnalyzer, DocumentBelowItsHeading) {
  const auto record = Record(ButtonRecord(0, 0, 0, "Send"));
  ButtonParts parts;
  parts.button = record.get();
  ORIGINATORID originator{};
  CKRVString name;
  EXPECT_EQ(button_->Analyze(4, parts, &originator, &name), 0u);
  const NOTEID id = button_->GetNoteId();
  ASSERT_NE(id, 0u);
  EXPECT_EQ(std::string(name.GetText()), "5. Button ( Send )");
  EXPECT_EQ(Text(id, "$QORDKey"), "5. Button ( Send )");
  EXPECT_EQ(Text(id, "Form"), "CBTN00");
  EXPECT_EQ(Number(id, "fspvSort_WB"), 4);
  EXPECT_EQ(RefTarget(id), UnidText(buttons_->GetNoteId()));
  UNID unid;
  // An originator id begins with the same bytes as the universal id, so copying the first sizeof
  // unid bytes yields the id to compare with the saved document's.
  std::memcpy(&unid, &originator, sizeof unid);
  CKRVString unidText;
  FormatUnid(unidText, unid);
  EXPECT_EQ(std::string(unidText.GetText()), UnidText(id));
}

}  // namespace
}  // namespace qord_test
