// The view analyzer on view and folder notes made through the platform: type and icon,
// the two default sets, table formats 2 and 3, index options, the selection of query views,
// columns with their documents and preview links, calendar levels, a background image, the
// own index of each extension kind, and an analysis again without background and calendar.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LinkRecordBuilders.h"
#include "ViewFormatValue.h"
#include "WriterNote.h"
#include "model/QORDView.h"

namespace qord_test {
namespace {

using TextItems = std::map<std::string, Texts>;
// The list that stands for a missing item. Used as an expected value, it demands that the item is
// not there.
const Texts kAbsent = {"<absent>"};

// A view note: texts, a view format, compiled formulas, a calendar format.
struct ViewDesign {
  TextItems texts;
  // Left empty, this and the other raw values below make no item at all, which is how the cases
  // build a view without a format, calendar or actions.
  std::string viewFormat;
  // Item names with formula source text, which Make compiles when it appends them.
  std::map<std::string, std::string> formulas;
  std::string calendar;
  std::string actions;  // the records of "$ACTIONS"
  std::string v5Actions;
};

const std::vector<view_fixture::Column> kOneColumn = {{"Subject", 0, {}, "Topic"}};

// A calendar format of the level, with options 0x0003 and a second part when asked.
std::string CalendarFormat(uint8_t level, bool second) {
  // Each triple is offset, width and value. The word 7 at byte 14 comes back as fvcfDaySepColor,
  // the 480 at byte 22 as fvcfTSStart, and 0x00FF0000 as RGB (0,0,255), since the lowest byte is
  // red.
  std::string part = RawPart(58, {{1, 1, 0x05}, {14, 2, 7}, {18, 2, 0x0003 | 0x0080}, {22, 2, 480}, {40, 1, level},
                                  {41, 1, 2}, {42, 4, 0x00FF0000}});
  // The bytes 10, 20 and 30 come back as fvcfDayDateBkColorRGB, but only when the level in the
  // first part calls for it.
  if (second) part += RawPart(60, {{2, 2, 1}, {4, 1, 10}, {5, 1, 20}, {6, 1, 30}});
  return part;
}

// Make builds a source note from a design, Analyze runs the view on it and saves the view's
// document, and Shown and Check read the saved document back by its id. Nothing is checked in
// memory, so the save must come before the reading.
class ViewAnalyzer : public AnalysisDatabase {
 protected:
  void TearDown() override {
    // The source notes stay open for the whole test and are closed before the base fixture takes
    // down what they were made in.
    for (NOTEHANDLE note : notes_) NoteClose(note);
    AnalysisDatabase::TearDown();
  }
  // The handle returned still belongs to notes_, so callers must not close it. The checks in here
  // are EXPECT because ASSERT cannot be used in a function that returns a value.
  NOTEHANDLE Make(const ViewDesign& design) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(sourceDb_, &note), NOERROR);
    const uint16_t noteClass = NOTE_CLASS_VIEW;
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    for (const auto& [name, values] : design.texts) {
      std::vector<CKRVString> list;
      for (const std::string& value : values) list.emplace_back(value.c_str());
      WriteTextListFromList(note, name.c_str(), list);
    }
    Append(note, "$ViewFormat", TYPE_VIEW_FORMAT, design.viewFormat);
    Append(note, "$CalendarFormat", TYPE_CALENDAR_FORMAT, design.calendar);
    Append(note, "$ACTIONS", TYPE_COMPOSITE, design.actions);
    Append(note, "$V5ACTIONS", TYPE_COMPOSITE, design.v5Actions);
    for (const auto& [name, text] : design.formulas)
      Append(note, name.c_str(), TYPE_FORMULA, CompiledFormula(text.c_str()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    notes_.push_back(note);
    return note;
  }
  static void Append(NOTEHANDLE note, const char* name, uint16_t type, const std::string& value) {
    // An empty value means no item, not an item of length zero.
    if (value.empty()) return;
    EXPECT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }
  // Analyzes into the view's document (made the first time); the document's id.
  NOTEID Analyze(const ViewDesign& design) {
    // The view is made only while view_ is null. Tests set it to null to get a new document, or
    // leave it to analyze again into the same one.
    if (!view_) view_ = AddElement<CQORDView>(root_.get(), "Orders");
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(analysisDb_, view_->GetNoteId(), 0, &note), NOERROR);
    EXPECT_EQ(view_->Analyze(note, Make(design)), 0u);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return view_->GetNoteId();
  }
  // An item as text entries, a number as text, or "<absent>".
  Texts Shown(NOTEID id, const char* name) const {
    // Presence is looked up first, because List gives the same "<absent>" for a missing item and
    // for one that is not text. Only an item that is there and not text goes on to be printed as a
    // number, 24 as "24".
    const auto items = Items(id);
    if (!Item(items, name)) return kAbsent;
    if (List(id, name) != kAbsent) return List(id, name);
    char text[32];
    std::snprintf(text, sizeof text, "%g", Number(id, name));
    return {text};
  }
  // Only the listed items are compared. An extra item goes unnoticed unless it is listed with
  // kAbsent.
  void Check(NOTEID id, const TextItems& expected) const {
    for (const auto& [name, texts] : expected) EXPECT_EQ(Shown(id, name.c_str()), texts) << name;
  }
  // The column documents below the view's "Columns" heading.
  std::vector<CQORDNode*> Columns() const {
    std::vector<CQORDNode*> columns;
    for (const auto& group : view_->GetChildren())
      if (std::string(group->GetKey().GetText()) == "Columns")
        for (const auto& column : group->GetChildren()) columns.push_back(column.get());
    return columns;
  }

  CQORDView* view_ = nullptr;
  std::vector<NOTEHANDLE> notes_;
};

TEST_F(ViewAnalyzer, TypeDefaultsAndViewWideItems) {
  // This value ends before table format 2 and so gets one default set, with total colour 0 and
  // unread "None". A note with no view format gets the other, with 14 and "Hierarchy".
  const std::string noTable2 = ViewValue(kOneColumn).bytes;
  // A background index of 0 stored in the table is a real value and must come out as 0. It must
  // not be replaced by the default of 1 that applies when the table is missing.
  const std::string table2 = ViewValue(kOneColumn, 0x0001 | 0x0080 | 0x1000)
                                 .Table2({{0, 2, 38}, {2, 2, 0}, {14, 4, 0x0A050001}, {20, 2, 3}, {22, 2, 0x2BAD},
                                          {24, 1, 2}, {25, 1, 9}, {26, 2, 12}, {28, 1, 3}, {29, 1, 0x02}})
                                 .bytes;
  // Readers find the parts by position, so the order is fixed: table format 2, one Format2 for
  // each column, then table format 3. The word 5 at byte 24 comes back as fvewMarginTop.
  const std::string table3 = ViewValue(kOneColumn, 0x0100)
                                 .Table2()
                                 .Format2(0)
                                 .Table3(0x0010 | 0x0040 | 0x0004, {{6, 2, 1}, {8, 1, 255}, {24, 2, 5}, {46, 2, 4}})
                                 .bytes;
  const struct {
    const char* label;
    // Members left out at the end of a case are empty, so those items are not written.
    ViewDesign design;
    // In the folder case "F" wins over "c": a calendar format is given, yet no fvcfOptions may
    // appear. "Mine|m1|m2" is split at the bars into a title and two aliases.
    TextItems expected;
  } cases[] = {
      {"a folder marked as calendar is a folder",
       {{{"$Flags", {"Fc"}}, {"$TITLE", {"Mine|m1|m2"}}}, noTable2, {}, CalendarFormat(3, true)},
       {{"fvewType", {"Folder"}}, {"fspvIcon_WB", {"2"}}, {"fvewTitle", {"Mine"}}, {"fvewAlias", {"m1", "m2"}},
        {"fvcfOptions", kAbsent}, {"Form", {"CVEW00"}}, {"$QORDType", {"3"}}}},
      {"no table format 2",
       {{{"$Flags", {"Y"}}}, noTable2},
       {{"fvewType", {"View"}}, {"fspvIcon_WB", {"8"}}, {"fvewBackColor", {"1"}}, {"fvewTotalColor", {"0"}},
        {"fvewUnreadColor", {"0"}}, {"fvewTitleColor", {"0"}}, {"fvewAltColor", {"0"}}, {"fvewLines", {"1"}},
        {"fvewLines_1", {"1"}}, {"fvewSpacing", {"100"}}, {"fvewUnread", {"None"}},
        {"fvewOptions", {"Hierarchy", "Goto_Last_Document", "Refresh_Indicator", "Selection_Margin"}},
        {"fvewHeaderStyle", {"Heading_Beveled"}}}},
      {"no view format at all",
       {{{"$Flags", {"Vd"}}}},
       {{"fvewBackColor", {"1"}}, {"fvewTotalColor", {"14"}}, {"fvewAltColor", {"1"}}, {"fvewUnread", {"Hierarchy"}},
        {"fvewOptions", {"Private", "Design", "Menu"}}, {"fprvColumns", kAbsent}, {"fvewHeaderStyle", kAbsent}}},
      {"signed table format 2 with background index 0",
       {{}, table2},
       {{"fvewBackColor", {"0"}}, {"fvewTotalColor", {"5"}}, {"fvewAltColor", {"3"}}, {"fvewLines", {"3"}},
        {"fvewLines_1", {"2"}}, {"fvewSpacing", {"Unknown"}},
        {"fvewOptions",
         {"Menu", "Collapsed", "Hierarchy", "Goto_Last_Document", "Refresh_Top", "Alternate_Rows", "Selection_Margin",
          "HtmlPassthru"}}}},
      {"table format 3",
       {{{"$Viewers", {"Ann"}}}, table3},
       {{"fvewHeaderStyle", {"Heading_None"}}, {"fvewV5BackColor", {"RGB: (255,0,0)"}}, {"fvewV5AltColor", kAbsent},
        {"fvewGridStyle", {"Dot"}}, {"fvewGridColor", {"RGB: (0,0,0)"}}, {"fvewMarginTop", {"5"}},
        {"fvewViewers", {"Ann"}}, {"fvewThreadView", kAbsent}, {"fvewUnreadColorRGB", kAbsent},
        {"fvewHeaderBGColor", kAbsent}, {"fvewTotalsColorRGB", {"RGB: (0,0,0)"}},
        {"fvewOptions",
         {"Menu", "Hierarchy", "Goto_Last_Document", "Refresh_Indicator", "Selection_Margin", "Hide_Border",
          "No_Unread"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Gives each case a new document, so no item can come from the case before it.
    view_ = nullptr;
    Check(Analyze(c.design), c.expected);
  }
}

TEST_F(ViewAnalyzer, IndexOptionsAndSelection) {
  // In "/T/P=24/R=1/B" the R=1 sets the refresh to an interval of 1 and the P=24 sets the discard
  // to 24. A bare R or P gives "Unknown", and a discard that is not given is "Never".
  const struct {
    const char* label;
    ViewDesign design;
    TextItems expected;
  } cases[] = {
      {"last one wins",
       {{{"$Index", {"/T/P=24/R=1/B"}}}},
       {{"fvewDiscard", {"If_Inactive"}}, {"fvewInterval_1", {"24"}}, {"fvewRefresh", {"Auto_Interval"}},
        {"fvewInterval", {"1"}}, {"fvewIndexOptions", {"RestrictInitial"}}}},
      {"refresh without a value", {{{"$Index", {"/R"}}}}, {{"fvewRefresh", {"Unknown"}}, {"fvewDiscard", {"Never"}}}},
      {"discard without a value", {{{"$Index", {"/P"}}}}, {{"fvewDiscard", {"Unknown"}}}},
      {"no leading slash",
       {{{"$Index", {"T/M"}}}},
       {{"fvewRefresh", {"After_First_Use"}}, {"fvewDiscard", {"Never"}}, {"fvewIndexOptions", kAbsent}}},
      {"a query view selects by its query",
       {{{"$Flags", {"<"}}}, "", {{"$ViewSQLQuery", "Form = \"Order\""}, {"$Formula", "SELECT @All"}}},
       {{"fvewType", {"Query View"}}, {"fvewCode", {"Select"}}}},
      {"form and selection formulas",
       {{}, "", {{"$FormFormula", "\"Order\""}, {"$Formula", "SELECT Status = 1"}}},
       {{"fvewCode", {"Form", "Select"}}, {"fspvFieldXRef", {"Status"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    view_ = nullptr;
    Check(Analyze(c.design), c.expected);
  }
  // The query case above also has a selection formula. This one has the query alone, so an
  // fvewSelect that opens as a composite must have been made from it.
  view_ = nullptr;
  NOTEHANDLE note = NULLHANDLE;
  const NOTEID id = Analyze({{{"$Flags", {"<"}}}, "", {{"$ViewSQLQuery", "Form = \"Order\""}}});
  ASSERT_EQ(NoteOpenById(analysisDb_, id, 0, &note), NOERROR);
  KRVSTATUS status = 0;
  CKRVItemComposite select(note, "fvewSelect", &status);
  EXPECT_EQ(status, 0u);
  NoteClose(note);
}

TEST_F(ViewAnalyzer, ColumnsGetDocumentsAndPreviewLinks) {
  const std::vector<view_fixture::Column> columns = {{"Subject", 0, {}, "Topic"}, {"Who", 0, {}, ""}, {"Size", 0, {}, ""}};
  // Names extensions on columns 1 and 2, the sixth extension on columns 0 and 2.
  const std::string value = ViewValue(columns)
                                .Table2()
                                .Format2(VIEW_COLUMN_HAS_FORMAT6)
                                .Format2(VIEW_COLUMN_HAS_FORMAT5)
                                .Format2(VIEW_COLUMN_HAS_FORMAT5 | VIEW_COLUMN_HAS_FORMAT6)
                                .Table3(0)
                                .Background(0)
                                .Append(NamesExtension(0x01, "Owner") + NamesExtension(0x02, ""))
                                .Append(Extension6(0, 10) + Extension6(0, 20))
                                .bytes;
  // Extension entries are stored kind by kind, and only for the columns that announce them, so
  // each kind needs its own running index. "Owner" is names entry 0 but belongs to column 1, and
  // the second sixth extension, 20, belongs to column 2.
  const NOTEID id = Analyze({{}, value});
  const std::vector<CQORDNode*> nodes = Columns();
  // The loop below indexes the three expected rows by node, so a different count must stop the
  // test here.
  ASSERT_EQ(nodes.size(), 3u);
  const struct {
    std::string key;
    Texts sequence;
    Texts lookup;
    // DateTime and Number are expected on all three columns although none announces those
    // extensions. Name appears only where a names extension was read.
    Texts formatType;
  } expected[] = {
      {"1. Column ( Topic )", {"10"}, kAbsent, {"DateTime", "Number"}},
      {"2. Column", kAbsent, {"IsName"}, {"DateTime", "Number", "Name"}},
      {"3. Column", {"20"}, {"ShowIM"}, {"DateTime", "Number", "Name"}},
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(i);
    const NOTEID column = nodes[i]->GetNoteId();
    EXPECT_EQ(nodes[i]->GetKey().GetText(), expected[i].key);
    // The key counts from 1 and fspvSort_WB from 0, so "1. Column ( Topic )" has sort value 0. A
    // column without a title has no brackets in its key.
    Check(column, {{"$QORDKey", {expected[i].key}}, {"Form", {"CCOL00"}}, {"fcolSequNum", expected[i].sequence},
                   {"fflnLookup", expected[i].lookup}, {"fcolFormatType", expected[i].formatType},
                   {"fspvSort_WB", {std::to_string(i)}}});
    EXPECT_EQ(RefTarget(column), UnidText(view_->GetChildren().front()->GetNoteId()));
  }
  EXPECT_EQ(Shown(nodes[1]->GetNoteId(), "fflnColName"), Texts{"Owner"});

  // The preview's links point at the column documents, in column order.
  const auto items = Items(id);
  const auto* links = Item(items, "$Links");
  ASSERT_NE(links, nullptr);
  // 4 bytes in front and 40 for each link, 124 in all. With the size asserted, the copies below
  // stay inside the value.
  ASSERT_EQ(links->value.size(), 2u + 2u + 3u * 40u);
  for (size_t i = 0; i < nodes.size(); ++i) {
    UNID unid;
    // The document's id is at byte 24 of each link. For the second column that is 4 + 40 + 24 =
    // 68.
    std::memcpy(&unid, links->value.data() + 4 + i * 40 + 24, sizeof unid);
    CKRVString text;
    FormatUnid(text, unid);
    EXPECT_EQ(text.GetText(), UnidText(nodes[i]->GetNoteId()));
  }
  EXPECT_NE(Item(items, "fprvColumns"), nullptr);
}

// The three analyses write to the same document, since view_ is never set back to null. Their
// order matters: each one must remove what the one before it wrote and it no longer has.
TEST_F(ViewAnalyzer, CalendarLevelsThenBackgroundCalendarAndColumnsGone) {
  // The 0x0200 in table format 3 announces the image record that follows the background part. The
  // 9 is a repeat value without a name, so it shows as "UNKNOWN".
  const std::string withImage = ViewValue(kOneColumn)
                                    .Table2()
                                    .Format2(0)
                                    .Table3(0x0200)
                                    .Append("")
                                    .Background(9)
                                    .Append(Padded(ResourceRecord(0, 3, 0, "Sky", LongBytes(0) + LongBytes(0))))
                                    .bytes;
  // Level 0 gives neither formats, header style nor day colours, even though the second part is
  // present. The level decides, not the length of the value.
  NOTEID id = Analyze({{{"$Flags", {"c"}}}, withImage, {}, CalendarFormat(0, true)});
  Check(id, {{"fvewType", {"Calendar"}}, {"fspvIcon_WB", {"64"}}, {"fvcfOptions", {"Show_Conflicts", "Timeslots"}},
             {"fvcfDaySepColor", {"7"}}, {"fvcfTSStart", {"480"}}, {"fvcfFormat", kAbsent},
             {"fvcfHdrStyle", kAbsent}, {"fvcfDayDateBkColorRGB", kAbsent}, {"fHasBKImage", {"1"}},
             {"fvewBackGraphicName", {"Sky (Not found)"}}, {"fvewBackGraphicRepeat", {"UNKNOWN"}}});

  // The same calendar at level 3 brings the missing items, while the image is gone: the flag is
  // written as 0 and the repeat item is removed.
  id = Analyze({{{"$Flags", {"c"}}}, ViewValue(kOneColumn, 0x0400).bytes, {}, CalendarFormat(3, true)});
  Check(id, {{"fvcfFormat", {"2d", "2w"}}, {"fvcfInitFormat", {"2"}}, {"fvcfHdrStyle", {"tab"}},
             {"fvcfHdrContents",
              {"Month", "GoToToday", "Trash", "FormatBtn", "DayTab", "WeekTab", "MonthTab", "OwnerName"}},
             {"fvcfGridBkColorRGB", {"RGB: (0,0,255)"}}, {"fvcfDayDateBkColorRGB", {"RGB: (10,20,30)"}},
             {"fvcfTodayColorRGB", {"RGB: (0,0,0)"}}, {"fHasBKImage", {"0"}}, {"fvewBackGraphicRepeat", kAbsent}});

  // Only presence is tested here, as neither item holds text or a number worth comparing.
  EXPECT_NE(Shown(id, "$Links"), kAbsent);
  EXPECT_NE(Shown(id, "fprvColumns"), kAbsent);

  // No columns left: neither the preview nor its links stay.
  id = Analyze({{}, ViewValue({}).bytes});
  for (const char* name : {"fprvColumns", "$Links", "fvcfOptions", "fvcfDaySepColor", "fvcfFormat", "fvcfHdrStyle", "fvcfDayDateBkColorRGB",
                           "fvewBackGraphicRepeat", "fvewBackGraphicName", "fvewV5BackColor", "fvewThemeSetting"})
    EXPECT_EQ(Shown(id, name), kAbsent) << name;
  // The image flag is the exception: it is set to 0, not removed.
  EXPECT_EQ(Shown(id, "fHasBKImage"), Texts{"0"});
}

// A standard action with a two-character title.
std::string StandardAction(const char* title) {
  std::string action(22, '\0');
  PutWord(action, 0, 0xFFBE);
  PutWord(action, 6, 4);
  PutWord(action, 14, 2);
  action += std::string(title, 2);
  // The length is written last because it covers the title too: 22 + 2 = 24.
  PutWord(action, 2, static_cast<uint16_t>(action.size()));
  return action;
}

// The view's action bar below "Actions" ("$V5ACTIONS" before "$ACTIONS") and its web formula
// in the event list.
TEST_F(ViewAnalyzer, ActionBarAndWebFormula) {
  // By member order "Ol" goes into "$ACTIONS" and "Go" into "$V5ACTIONS", so the last child
  // checked below comes from the latter.
  const NOTEID id =
      Analyze({{}, "", {{"$WEBQueryOpen", "@True"}}, "", StandardAction("Ol"), StandardAction("Go")});
  // The item "$WEBQueryOpen" is listed as the event WebQueryOpen, and its code is stored under
  // that name with "fevv" in front.
  EXPECT_EQ(List(id, "fevfEvents"), Texts{"WebQueryOpen"});
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(analysisDb_, id, 0, &note), NOERROR);
  EXPECT_EQ(CodeText(note, "fevvWebQueryOpen"), "@True");
  NoteClose(note);
  CQORDNode* actions = nullptr;
  ASSERT_EQ(view_->FindChildByName("Actions", &actions), 0u);
  ASSERT_EQ(actions->GetChildCount(), 2u);
  EXPECT_EQ(Text(actions->GetChildren().back()->GetNoteId(), "fnacTitle"), "Go");
}

}  // namespace
}  // namespace qord_test
