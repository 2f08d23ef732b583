// The element list and the categorised tree filled from a database holding every kind of
// design element: the kinds left out, template-linked, modified and checked-out rows, the
// tree's names and checks, the order of every column, tooltips, the hidden Language
// column's guarded dividers and the selection carried between the views and the set.
#include <algorithm>
#include <map>
#include <set>

#include "rivov/text.h"
#include "rivov/time.h"

#include "core/databases/DbDisplayPath.h"
#include "core/string/WideText.h"
#include "DialogTestSupport.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "nolva/elements/ElementKindCategories.h"
#include "nolva/elements/ElementSort.h"
#include "SessionFixture.h"

namespace {

// A design note of each kind, by its class and flag characters.
struct KindNote {
  DesignElementKind kind;
  uint16_t noteClass;
  const char* flags;
  const char* flagsExt;
};
// The class and the flags together decide the kind: 3 and 4 are both views and differ by "G",
// while 11 and 37 have the same class and flags and differ in flagsExt alone. A new kind needs a
// row here, and an entry in LEFT_OUT as well if the views do not list it.
const KindNote KIND_NOTES[] = {
    {1, NOTE_CLASS_FORM, "", ""},      {2, NOTE_CLASS_FORM, "U", ""},    {3, NOTE_CLASS_VIEW, "", ""},
    {4, NOTE_CLASS_VIEW, "G", ""},     {5, NOTE_CLASS_FIELD, "", ""},    {6, NOTE_CLASS_ICON, "", ""},
    {7, NOTE_CLASS_FILTER, "f", ""},   {9, NOTE_CLASS_INFO, "", ""},
    {10, NOTE_CLASS_HELP, "", ""},     {11, NOTE_CLASS_FILTER, "s", ""}, {12, NOTE_CLASS_FILTER, "t", ""},
    {13, NOTE_CLASS_VIEW, "F", ""},    {14, NOTE_CLASS_FILTER, "X", ""}, {16, NOTE_CLASS_FILTER, "m", ""},
    {17, NOTE_CLASS_FORM, "#", ""},    {18, NOTE_CLASS_FORM, "W", ""},   {19, NOTE_CLASS_FORM, "i", ""},
    {20, NOTE_CLASS_FORM, "@", ""},    {21, NOTE_CLASS_FORM, "y", ""},   {22, NOTE_CLASS_REPLFORMULA, "", ""},
    {30, NOTE_CLASS_FORM, "g", ""},    {31, NOTE_CLASS_FORM, "=", ""},   {32, NOTE_CLASS_FILTER, "k", ""},
    {33, NOTE_CLASS_VIEW, "^", ""},    {34, NOTE_CLASS_FILTER, "{", ""}, {35, NOTE_CLASS_FORM, "z", ""},
    {36, NOTE_CLASS_FORM, "gK", ""},   {37, NOTE_CLASS_FILTER, "s", "W"}, {38, NOTE_CLASS_FORM, "|", ""},
    {39, NOTE_CLASS_FORM, ":", ""},    {40, NOTE_CLASS_FORM, "g_", ""},  {41, NOTE_CLASS_FORM, "g;", ""},
    {42, NOTE_CLASS_FORM, "g`", ""},   {43, NOTE_CLASS_FORM, "g[", ""},  {44, NOTE_CLASS_FORM, "g2", ""},
};
// Kinds that AddEveryKind still creates but that must have neither a row nor a tree node.
constexpr DesignElementKind LEFT_OUT[] = {6, 14, 22, 44};

class ElementViewsTest : public SessionFixture {
 protected:
  // One note of every kind, titled "Kind <n>".
  void AddEveryKind() {
    for (const KindNote& note : KIND_NOTES) {
      FixtureItems items{{FIELD_TITLE, "Kind " + std::to_string(note.kind)}, {"$Flags", std::string(note.flags)}};
      // Written just for the kinds that have such flags, so the other notes lack the item
      // altogether and do not hold an empty one.
      if (*note.flagsExt) items.push_back({"$FlagsExt", std::string(note.flagsExt)});
      AddDocument(m_orders, items, note.noteClass);
    }
  }
  // Gathers the rows in the order shown, so a position in the result is the row's index until the
  // list is sorted again.
  static std::vector<ElementRow*> Rows(CNOLVAListCtrl& list) {
    std::vector<ElementRow*> rows;
    for (int index = 0; index < list.GetItemCount(); ++index) rows.push_back(list.RowAt(index));
    return rows;
  }
  // Finds the first row with exactly this name, or null. The name includes the modified mark, so a
  // changed element is found as "Changed *" and not as "Changed".
  static ElementRow* RowNamed(CNOLVAListCtrl& list, const std::u16string& name) {
    for (ElementRow* row : Rows(list))
      if (row->name == name) return row;
    return nullptr;
  }
  // Gives the row's present index, or -1 when there is none. Sorting changes it, so it is looked
  // up anew and not kept.
  static int RowIndex(CNOLVAListCtrl& list, const std::u16string& name) {
    for (int index = 0; index < list.GetItemCount(); ++index)
      if (list.RowAt(index)->name == name) return index;
    return -1;
  }
  // Walks the direct children from first to last, so the result also shows their order; deeper
  // levels are not entered.
  static std::vector<std::u16string> Children(CNOLVAUITree& tree, HTREEITEM parent) {
    std::vector<std::u16string> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
      texts.emplace_back(tree.GetItemText(item));
    return texts;
  }
  // Looks among the direct children alone and gives null when no text matches. A checked-out
  // element's node has its owner in the text, so the bare name would not find it.
  static HTREEITEM Child(CNOLVAUITree& tree, HTREEITEM parent, const std::u16string& text) {
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
      if (std::u16string(tree.GetItemText(item)) == text) return item;
    return nullptr;
  }
};

TEST_F(ElementViewsTest, EveryListedKindHasARowAndANodeUnderItsCategory) {
  AddEveryKind();
  ElementsHost host;
  auto session = ShownSession(host);
  std::set<DesignElementKind> kinds;
  for (const ElementRow* row : Rows(host.list)) kinds.insert(row->kind);
  std::set<DesignElementKind> expected;
  for (const KindNote& note : KIND_NOTES)
    if (std::find(std::begin(LEFT_OUT), std::end(LEFT_OUT), note.kind) == std::end(LEFT_OUT)) expected.insert(note.kind);
  // Comparing whole sets catches both a listed kind without a row and a left-out kind that got
  // one.
  EXPECT_EQ(kinds, expected);
  CDialogHandle d(host.GetSafeHwnd());
  const int form = RowIndex(host.list, u"Kind 1");
  // Stops here when the row is missing, since -1 is no row for the cell checks below.
  ASSERT_GE(form, 0);
  EXPECT_EQ(d.CellText(IDC_NOLVA_ELEMENT_LIST, form, ELEMENT_COLUMN_TYPE), u"Form");
  EXPECT_EQ(d.CellImage(IDC_NOLVA_ELEMENT_LIST, form), 2);

  // The tree: the database, then the categories in the order of their kinds.
  HTREEITEM root = host.tree.Root();
  CKRVString title;
  GetDbDisplayPath(m_orders, DB_DISPLAY_NO_SERVER, &title);
  EXPECT_EQ(std::u16string(host.tree.GetItemText(root)), ToWideString(title));
  std::vector<std::u16string> categories;
  // The expected kinds are in an ordered set, so the categories come out in ascending kind number,
  // one for each kind.
  for (DesignElementKind kind : expected) categories.push_back(TextToWideString(ElementKindCategoryName(kind)));
  EXPECT_EQ(Children(host.tree, root), categories);
  EXPECT_EQ(Children(host.tree, Child(host.tree, root, u"Forms")), std::vector<std::u16string>{u"Kind 1"});
  EXPECT_TRUE(d.TreeExpanded(ElementsHost::TREE_ID, root));
  EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-elements-every-kind.png")));
}

TEST_F(ElementViewsTest, TemplateLinkedRowsFollowTheConfigurationAndTheHideFlag) {
  const NOTEID linked = Form("Linked", {{"$Class", std::string("OrdersTemplate")}});
  // Checked out as well as linked, so that the owner column has two candidates: the user and the
  // template.
  CheckedOut(linked);
  Form("Plain");
  struct Case {
    const char* watchLinked;
    bool hideLinked;
    bool shown;
    std::u16string owner;
  };
  // The hide flag counts only when linked elements are not watched. With "Yes" the row is treated
  // like another and shows the user who holds it; with "No" it shows the template in brackets, or
  // is left out when hiding is on.
  const Case cases[] = {{"Yes", false, true, u"Ann Lee/Acme"},
                        {"Yes", true, true, u"Ann Lee/Acme"},
                        {"No", false, true, u"[OrdersTemplate]"},
                        {"No", true, false, u""}};
  for (const Case& c : cases) {
    // Set before the session is made, so that each round's session starts from this round's
    // configuration.
    Configure(Configuration({{NOLVA_ITEM_WATCH_LINKED, std::string(c.watchLinked)}}));
    ElementsHost host;
    auto session = ShownSession(host, c.hideLinked);
    const ElementRow* row = RowNamed(host.list, u"Linked");
    EXPECT_EQ(row != nullptr, c.shown) << c.watchLinked << c.hideLinked;
    EXPECT_NE(RowNamed(host.list, u"Plain"), nullptr);
    if (!row) {
      // A hidden element must be missing from the tree too. Both elements are forms, so the root's
      // first child is their category.
      EXPECT_EQ(Children(host.tree, host.tree.GetChildItem(host.tree.Root())), std::vector<std::u16string>{u"Plain"});
      continue;
    }
    EXPECT_EQ(row->owner, c.owner);
    // The bracket tells a template from a user. The owner is not empty here, because the one case
    // without an owner has already gone on to the next round.
    EXPECT_EQ(row->templateLinked, c.owner[0] == u'[');
    EXPECT_EQ(ElementRowFont(row), row->templateLinked ? ELEMENT_FONT_LINKED : ELEMENT_FONT_NORMAL);
  }
}

TEST_F(ElementViewsTest, AnElementChangedAfterItsCheckOutIsMarkedAndDrawnModified) {
  const NOTEID changed = CheckedOut(Form("Changed"), "work");
  CheckedOut(Form("Untouched"));
  Form("Free");
  // The edit has to come after the check-out, since that order is what marks the element as
  // modified. Untouched is checked out but not edited, and so stays unmarked.
  Edit(changed, "later");
  ElementsHost host;
  auto session = ShownSession(host);
  const ElementRow* row = RowNamed(host.list, u"Changed *");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->modified);
  EXPECT_FALSE(RowNamed(host.list, u"Untouched")->modified);
  EXPECT_EQ(ElementRowFont(row), ELEMENT_FONT_MODIFIED);
  // The tree shows the mark and the owner.
  HTREEITEM forms = host.tree.GetChildItem(host.tree.Root());
  // The mark comes before the owner, and Free, which nobody holds, has no parentheses.
  EXPECT_EQ(Children(host.tree, forms),
            (std::vector<std::u16string>{u"Changed * (Ann Lee/Acme)", u"Free", u"Untouched (Ann Lee/Acme)"}));

  // The row's stage of the list's drawing selects the Modified font and colour.
  CDialogHandle d(host.GetSafeHwnd());
  EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-elements-list.png")));
  // The test plays the list control's part and sends the drawing notifications to the host itself,
  // so the answers and the colour can be read directly. A real device context is needed because
  // the handler selects a font into it.
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr = {host.list.GetSafeHwnd(), IDC_NOLVA_ELEMENT_LIST, NM_CUSTOMDRAW};
  draw.nmcd.hdc = ::GetDC(host.list.GetSafeHwnd());
  for (const auto& [name, colour] : {std::pair{u"Changed *", ElementsHost::MODIFIED_COLOUR},
                                     std::pair{u"Untouched", RGB(0, 0, 0)}}) {
    // The first stage must ask for a notification per item; without that answer a real list would
    // not send the item stage tested next.
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, IDC_NOLVA_ELEMENT_LIST, reinterpret_cast<LPARAM>(&draw)),
              CDRF_NOTIFYITEMDRAW);
    draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(RowIndex(host.list, name));  // owner data: the row's index
    // A colour that neither row expects, set anew for each row, so a handler that left it alone
    // could not pass.
    draw.clrText = RGB(1, 2, 3);
    EXPECT_EQ(host.SendMessage(WM_NOTIFY, IDC_NOLVA_ELEMENT_LIST, reinterpret_cast<LPARAM>(&draw)), CDRF_NEWFONT);
    EXPECT_EQ(draw.clrText, colour);
  }
  ::ReleaseDC(host.list.GetSafeHwnd(), draw.nmcd.hdc);
  host.tree.Expand(forms, TVE_EXPAND);
  EXPECT_TRUE(d.Screenshot(ScreenshotPath("nolva-elements-tree.png")));
}

TEST_F(ElementViewsTest, TheTreeNameEndsBeforeTheSecondBar) {
  struct Case {
    const char* name;  // as read, without the mark
    bool modified;
    std::string shown;
  };
  // The cut comes before the mark: "Orders|ord|o" loses its second bar and what follows, and " *"
  // is then added to "Orders|ord". A name with one bar or none stays whole.
  const Case cases[] = {{"Orders", false, "Orders"},
                        {"Orders|ord", false, "Orders|ord"},
                        {"Orders|ord|o", false, "Orders|ord"},
                        {"Orders|ord|o", true, "Orders|ord *"},
                        {"Orders", true, "Orders *"}};
  for (const Case& c : cases) {
    ElementRow row;
    // The row is filled by hand, without a database, because the node name is made from these two
    // fields.
    row.nameText = CKRVString(c.name);
    row.modified = c.modified;
    EXPECT_STREQ(ElementNodeName(row).GetText(), c.shown.c_str());
  }
}

// A kind's nodes follow the exact comparison of their names, which the tree sorts by keys
// made once per name: case and accents tell names apart, canonically equal ones their units.
TEST_F(ElementViewsTest, AKindsNodesFollowTheExactComparisonOfTheirNames) {
  const std::u16string names[] = {u"beta",   u"Alpha",       u"alpha",      u"\u00c9mile", u"emile",
                                  u"Emile",  u"e\u0301mile", u"Element 10", u"Element 9",  u"\u00e9mile"};
  for (const std::u16string& name : names) Form(FromWideString(name).GetText());
  ElementsHost host;
  auto session = ShownSession(host);
  std::vector<CKRVString> sorted;
  for (const std::u16string& name : names) sorted.push_back(FromWideString(name));
  // The expected order is taken from TextCompare itself, so the tree's sort keys are held to the
  // comparison they stand in for. No two names are equal under it, so the result does not depend
  // on how the sort treats ties.
  std::sort(sorted.begin(), sorted.end(), [](const CKRVString& a, const CKRVString& b) {
    return TextCompare(a.GetText(), static_cast<uint32_t>(a.GetLength()), b.GetText(),
                       static_cast<uint32_t>(b.GetLength()), TEXT_COMPARE_EXACT) < 0;
  });
  std::vector<std::u16string> expected;
  for (const CKRVString& name : sorted) expected.push_back(ToWideString(name));
  EXPECT_EQ(Children(host.tree, Child(host.tree, host.tree.Root(), u"Forms")), expected);
}

TEST_F(ElementViewsTest, EveryColumnSortsByItsKeysWithEmptyTextsLast) {
  // Two times whose order is all that matters; late has the greater first argument.
  TIMEDATE early{}, late{};
  TimeValueConvert(2460000, 0, &early);
  TimeValueConvert(2460001, 0, &late);
  auto row = [&](std::u16string name, std::u16string alias, std::u16string owner, const TIMEDATE& time) {
    ElementRow r;
    r.name = std::move(name);
    r.alias = std::move(alias);
    r.type = u"Form";
    r.owner = std::move(owner);
    // The owner text also fills issue, comment and language, and the one time fills both time
    // fields, so the same arguments serve whichever column is tested. This must follow the
    // assignment of the owner, which is the source.
    r.issue = r.comment = r.language = r.owner;
    r.modifiedTime = r.checkedOutTime = time;
    return r;
  };
  // `first` sorts before `second` in the column.
  struct Case {
    int column;
    ElementRow first, second;
  };
  // In the cases for other columns, the names mostly run against the expected order, as with B
  // held by Ann before A held by nobody. A comparison that fell back on the name too early would
  // fail there. The type case is the reverse: both types are "Form", so the name has to decide.
  const Case cases[] = {
      {ELEMENT_COLUMN_NAME, row(u"Alpha", u"", u"", early), row(u"Beta", u"", u"", early)},
      {ELEMENT_COLUMN_ALIAS, row(u"Zed", u"a", u"", early), row(u"Alpha", u"", u"", early)},  // no alias: last
      {ELEMENT_COLUMN_TYPE, row(u"Alpha", u"", u"", early), row(u"Beta", u"", u"", early)},   // then the name
      {ELEMENT_COLUMN_OWNER, row(u"B", u"", u"Ann", early), row(u"A", u"", u"", early)},      // no owner: last
      {ELEMENT_COLUMN_OWNER, row(u"B", u"", u"Ann", late), row(u"A", u"", u"Ann", early)},    // later first
      {ELEMENT_COLUMN_MODIFIED, row(u"B", u"", u"", late), row(u"A", u"", u"", early)},
      {ELEMENT_COLUMN_ISSUE, row(u"B", u"", u"#1", early), row(u"A", u"", u"#2", early)},
      {ELEMENT_COLUMN_CHECKED_OUT, row(u"B", u"", u"", late), row(u"A", u"", u"", early)},
      {ELEMENT_COLUMN_COMMENT, row(u"B", u"", u"x", early), row(u"A", u"", u"", early)},
      {ELEMENT_COLUMN_LANGUAGE, row(u"B", u"", u"de", early), row(u"A", u"", u"en", early)},
  };
  // The flags are shared by all comparisons and not tied to a list, so they are set before the
  // cases run.
  SetElementSortFlags(false, false);
  for (const Case& c : cases) {
    // Both directions are checked, because a sort needs the sign to turn when the rows are
    // swapped.
    EXPECT_LT(CompareElementRows(c.first, c.second, c.column), 0) << c.column;
    EXPECT_GT(CompareElementRows(c.second, c.first, c.column), 0) << c.column;
  }
  EXPECT_EQ(CompareElementRows(cases[0].first, cases[0].first, ELEMENT_COLUMN_NAME), 0);
  EXPECT_EQ(CompareElementRows(cases[0].first, cases[0].second, ELEMENT_COLUMN_COUNT), 1);
  // The text flags: letter case and accents count unless ignored.
  const ElementRow plain = row(u"resume", u"", u"", early), capital = row(u"Resume", u"", u"", early),
                   accented = row(u"r\u00e9sum\u00e9", u"", u"", early);
  struct Flags {
    bool ignoreCase, ignoreAccents;
    bool caseEqual, accentEqual;
  };
  // The second case reads: case ignored and accents not, so "resume" equals "Resume" but not the
  // accented word. The three rows differ in name alone, so equal names must give 0.
  for (const Flags& f : {Flags{false, false, false, false}, Flags{true, false, true, false},
                         Flags{false, true, false, true}, Flags{true, true, true, true}}) {
    SetElementSortFlags(f.ignoreCase, f.ignoreAccents);
    EXPECT_EQ(CompareElementRows(plain, capital, ELEMENT_COLUMN_NAME) == 0, f.caseEqual);
    EXPECT_EQ(CompareElementRows(plain, accented, ELEMENT_COLUMN_NAME) == 0, f.accentEqual);
  }
  // Put back, because the flags would otherwise carry over into the list sorted below.
  SetElementSortFlags(false, false);
  // Sorting by Alias puts the rows without one last, through the list's own sort.
  Form("Zulu", {{FIELD_TITLE, std::vector<std::string>{"Zulu", "z"}}});
  Form("Alpha");
  ElementsHost host;
  auto session = ShownSession(host);
  CDialogHandle d(host.GetSafeHwnd());
  ASSERT_EQ(RowIndex(host.list, u"Alpha"), 0);
  // Selected before the sort, to see whether the selection stays with the row or with the index.
  host.list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ASSERT_TRUE(d.ClickColumnHeader(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_ALIAS));
  EXPECT_EQ(host.list.SortColumn(), ELEMENT_COLUMN_ALIAS);
  EXPECT_EQ(d.CellText(IDC_NOLVA_ELEMENT_LIST, 0, ELEMENT_COLUMN_NAME), u"Zulu");
  EXPECT_EQ(d.CellText(IDC_NOLVA_ELEMENT_LIST, 0, ELEMENT_COLUMN_ALIAS), u"z");
  // The selection and the focus move with their row.
  EXPECT_EQ(host.list.GetNextItem(-1, LVNI_SELECTED), 1);
  EXPECT_EQ(host.list.GetNextItem(-1, LVNI_FOCUSED), 1);
  EXPECT_EQ(host.list.GetSelectedCount(), 1);
}

TEST_F(ElementViewsTest, ACheckedOutRowShowsItsOwnerTimeAndCommentAsATooltip) {
  CheckedOut(Form("Held"), "fixing totals");
  Form("Free");
  ElementsHost host;
  auto session = ShownSession(host);
  CDialogHandle d(host.GetSafeHwnd());
  auto middle = [&](const std::u16string& name) {
    // The rectangle's left member carries the code for the part wanted, as the list-view message
    // behind GetItemRect requires.
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    host.list.GetItemRect(RowIndex(host.list, name), &bounds, LVIR_BOUNDS);
    return POINT{30, (bounds.top + bounds.bottom) / 2};
  };
  const ElementRow* held = RowNamed(host.list, u"Held");
  // The time is formatted from the row's own value, so the text does not depend on when the test
  // runs.
  const std::u16string expected = u"Owner: Ann Lee/Acme\r\nChecked Out: " + ElementTimeText(held->checkedOutTime) +
                                  u"\r\nComment:\r\nfixing totals";
  EXPECT_EQ(d.ToolTipAt(host.list.GetSafeHwnd(), middle(u"Held")), expected);
  EXPECT_EQ(d.ToolTipAt(host.list.GetSafeHwnd(), middle(u"Free")), u"");
}

TEST_F(ElementViewsTest, TheHiddenLanguageColumnGuardsTheDividersBeforeIt) {
  Form("Orders");
  ElementsHost host;
  auto session = ShownSession(host);
  CDialogHandle d(host.GetSafeHwnd());
  EXPECT_EQ(host.list.Header().HiddenColumns(), std::vector<int>{ELEMENT_COLUMN_LANGUAGE});
  EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_LANGUAGE), 0);
  const HCURSOR sizing = LoadCursorW(nullptr, IDC_SIZEWE);
  // A column of width 0 has its divider in the same place as the one before it, so a drag there
  // could open the hidden column. The sizing cursor must therefore not appear.
  ASSERT_TRUE(d.PointAtDivider(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER));
  EXPECT_NE(GetCursor(), sizing);
  // A double click on a guarded divider sizes nothing.
  const int ownerWidth = d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER);
  RECT owner{};
  host.list.Header().GetItemRect(ELEMENT_COLUMN_OWNER, &owner);
  // Sent straight to the header at the column's right edge. On an ordinary divider this would fit
  // the column to its contents.
  host.list.Header().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(owner.right, 5));
  EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER), ownerWidth);
  // A drag that would open the hidden column is refused.
  ASSERT_TRUE(d.DragDivider(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_LANGUAGE, 40));
  EXPECT_EQ(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_LANGUAGE), 0);
  // Shown again, nothing is guarded.
  host.list.ShowColumn(ELEMENT_COLUMN_LANGUAGE);
  EXPECT_TRUE(host.list.Header().HiddenColumns().empty());
  EXPECT_GT(d.ColumnWidth(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_LANGUAGE), 0);
  ASSERT_TRUE(d.PointAtDivider(IDC_NOLVA_ELEMENT_LIST, ELEMENT_COLUMN_OWNER));
  EXPECT_EQ(GetCursor(), sizing);
  // Saved widths: the columns the text does not reach are hidden.
  CNOLVAListCtrl saved;
  ASSERT_TRUE(saved.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 400, 100), &host, 2000));
  // Three widths for nine columns: 0 to 2 get 120, 80 and 60, and 3 to 8, for which the text has
  // no value, are hidden.
  const CKRVString widths("120,80,60");
  saved.CreateColumns(&widths);
  EXPECT_EQ(saved.Header().HiddenColumns(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(saved.GetColumnWidth(0), 120);
  saved.DestroyWindow();
}

TEST_F(ElementViewsTest, TreeChecksSpreadDownAndUpAndADoubleClickAsksForHistory) {
  Form("Alpha");
  Form("Beta");
  AddDocument(m_orders, {{FIELD_TITLE, std::string("All")}}, NOTE_CLASS_VIEW);
  ElementsHost host;
  auto session = ShownSession(host);
  CDialogHandle d(host.GetSafeHwnd());
  const UINT tree = ElementsHost::TREE_ID;
  HTREEITEM root = host.tree.Root();
  HTREEITEM forms = Child(host.tree, root, u"Forms");
  HTREEITEM views = Child(host.tree, root, u"Views");
  HTREEITEM alpha = Child(host.tree, forms, u"Alpha");
  // Checking a category checks its elements. The root stays clear because Views is not checked
  // yet; a parent is checked once all its children are.
  ASSERT_TRUE(d.ClickTreeItem(tree, forms, CDialogHandle::TreePart::CheckBox));
  EXPECT_EQ(d.TreeCaret(tree), forms);
  for (HTREEITEM item : {forms, alpha, Child(host.tree, forms, u"Beta")}) EXPECT_TRUE(host.tree.GetCheck(item));
  EXPECT_FALSE(host.tree.GetCheck(root));
  ASSERT_TRUE(d.ClickTreeItem(tree, views, CDialogHandle::TreePart::CheckBox));
  EXPECT_TRUE(host.tree.GetCheck(root));  // all its children checked now
  // Opened so that Alpha is visible and can be clicked.
  host.tree.Expand(forms, TVE_EXPAND);
  ASSERT_TRUE(d.ClickTreeItem(tree, alpha, CDialogHandle::TreePart::CheckBox));
  // Clearing one element clears its category and the root above it, while the other category keeps
  // its check.
  EXPECT_FALSE(host.tree.GetCheck(alpha));
  EXPECT_FALSE(host.tree.GetCheck(forms));
  EXPECT_FALSE(host.tree.GetCheck(root));
  EXPECT_TRUE(host.tree.GetCheck(views));
  ASSERT_TRUE(d.DoubleClickTreeItem(tree, alpha));
  EXPECT_EQ(host.historyCommands, 1);
  ASSERT_TRUE(d.DoubleClickTreeItem(tree, forms));  // a category just opens or closes
  // The count is still 1 from the double click on Alpha, so the category sent no command.
  EXPECT_EQ(host.historyCommands, 1);
}

TEST_F(ElementViewsTest, TheSelectionIsCarriedBetweenEachViewAndTheSet) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) Form(name);
  ElementsHost host;
  auto session = ShownSession(host);
  CDialogHandle d(host.GetSafeHwnd());
  // Reads the marks from the set and not from a view, so it shows what SyncSelection has really
  // carried over.
  auto marked = [&] {
    std::set<std::string> names;
    for (const CKRVNoteSetNode& node : session->Elements()->GetEntries())
      if (node.entry->SelectionBits & DIENTRY_SELECTED) names.insert(node.entry->Names[0].GetText());
    return names;
  };
  // The list: its selected rows marked, and the marks back as the selection.
  ASSERT_TRUE(d.ClickCell(IDC_NOLVA_ELEMENT_LIST, 0, 0));
  // The last argument adds to the selection. Rows 0 and 2 are Alpha and Gamma, the list being in
  // name order.
  ASSERT_TRUE(d.ClickCell(IDC_NOLVA_ELEMENT_LIST, 2, 0, true));
  session->SyncSelection(SELECTION_FROM_VIEW);
  EXPECT_EQ(marked(), (std::set<std::string>{"Alpha", "Gamma"}));
  // Flipping the marks turns Alpha and Gamma into Beta alone, so the view has to drop two rows and
  // select a new one. Leaving the old selection in place could not pass.
  for (CKRVNoteSetNode& node : session->Elements()->GetEntries()) node.entry->SelectionBits ^= DIENTRY_SELECTED;
  session->SyncSelection(SELECTION_TO_VIEW);
  EXPECT_EQ(d.SelectedRows(IDC_NOLVA_ELEMENT_LIST), std::vector<int>{1});

  // The tree: the marked elements checked, their category opened; the checks back as marks.
  session->SetTreeView(true);
  HTREEITEM forms = host.tree.GetChildItem(host.tree.Root());
  // Closed first, so that finding it open afterwards proves the sync opened it.
  host.tree.Expand(forms, TVE_COLLAPSE);
  session->SyncSelection(SELECTION_TO_VIEW);
  EXPECT_TRUE(d.TreeExpanded(ElementsHost::TREE_ID, forms));
  EXPECT_EQ(Children(host.tree, forms), (std::vector<std::u16string>{u"Alpha", u"Beta", u"Gamma"}));
  EXPECT_TRUE(host.tree.GetCheck(Child(host.tree, forms, u"Beta")));
  EXPECT_FALSE(host.tree.GetCheck(Child(host.tree, forms, u"Alpha")));
  // Set on the control without a click. The set learns of it from the sync that follows, which
  // must keep Beta and leave Gamma unmarked.
  host.tree.SetCheck(Child(host.tree, forms, u"Alpha"), TRUE);
  session->SyncSelection(SELECTION_FROM_VIEW);
  EXPECT_EQ(marked(), (std::set<std::string>{"Alpha", "Beta"}));
}

}  // namespace
