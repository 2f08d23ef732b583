// Design-element kinds, display titles and the unwatched file resources, on notes of a
// fixture database.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/design/DesignElementKind.h"
#include "core/messages/MessageTable.h"
#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

using rivov::testkit::PlatformTest;

// Checks how a design note's class and flag texts become a kind and a display title, along with
// the parsing of profile names, reference codes and kind names. The first tests work on plain
// values through helpers such as this one, which also expects the classification to succeed. The
// DesignElementTitle tests each get a fresh database, add notes and read titles through TitleOf.
// Two of them run a search and hold what its summaries give against the open note or against
// single reads, and the last one changes the settings between checks.
DesignElementKind Classify(uint16_t noteClass, const std::string& flags, const std::string& flagsExt = "") {
  DesignElementKind kind = -1;
  EXPECT_EQ(ClassifyDesignFlags(noteClass, flags.data(), static_cast<uint32_t>(flags.size()), flagsExt.data(),
                                static_cast<uint32_t>(flagsExt.size()), &kind),
            NOERROR);
  return kind;
}

// Several flags can apply at once, and the more specific must win: "g" alone is a file resource,
// but "gK" is an XPage and "g;" a custom control.
TEST(DesignElementKind, ClassificationFollowsTheOrderOfTheTests) {
  struct Case {
    uint16_t noteClass;
    const char* flags;
    // The second flag text decides in one row: "s" is a script library, and with "W" here a web
    // service consumer.
    const char* flagsExt;
    DesignElementKind kind;
  } cases[] = {
      {NOTE_CLASS_FORM, "#U", "", DESIGN_KIND_SUBFORM},     {NOTE_CLASS_FORM, "", "", DESIGN_KIND_FORM},
      {NOTE_CLASS_FORM, "g", "", DESIGN_KIND_FILE_RESOURCE}, {NOTE_CLASS_FORM, "gK", "", DESIGN_KIND_XPAGE},
      {NOTE_CLASS_FORM, "g;", "", DESIGN_KIND_CUSTOM_CONTROL}, {NOTE_CLASS_FORM, "z", "", DESIGN_KIND_DB2_ACCESS_VIEW},
      {NOTE_CLASS_FORM, "W", "", DESIGN_KIND_PAGE},          {NOTE_CLASS_VIEW, "FG", "", DESIGN_KIND_NAVIGATOR},
      {NOTE_CLASS_VIEW, "", "", DESIGN_KIND_VIEW},           {NOTE_CLASS_VIEW, "F", "", DESIGN_KIND_FOLDER},
      {NOTE_CLASS_FILTER, "s", "", DESIGN_KIND_SCRIPT_LIBRARY},
      {NOTE_CLASS_FILTER, "s", "W", DESIGN_KIND_WEBSERVICE_CONSUMER},
      {NOTE_CLASS_FILTER, "X", "", DESIGN_KIND_DESIGN_NOTE}, {NOTE_CLASS_FILTER, "", "", DESIGN_KIND_V3_MACRO},
      {NOTE_CLASS_FILTER, "fm", "", DESIGN_KIND_OUTLINE},    {NOTE_CLASS_FIELD, "", "", DESIGN_KIND_SHARED_FIELD},
      {NOTE_CLASS_ICON, "", "", DESIGN_KIND_DATABASE_ICON},  {NOTE_CLASS_DOCUMENT, "", "", DESIGN_KIND_DOCUMENT},
      {0, "", "", DESIGN_KIND_DESIGN_NOTE},
  };
  for (const Case& c : cases) EXPECT_EQ(Classify(c.noteClass, c.flags, c.flagsExt), c.kind) << c.flags;
  // Only the first 31 bytes of a flag text are read.
  EXPECT_EQ(Classify(NOTE_CLASS_FORM, std::string(31, 'x') + "U"), DESIGN_KIND_FORM);
}

TEST(DesignElementKind, ProfileNamesSplitSafely) {
  CKRVString profile, user;
  // The three digits give the length of the profile name: 007 takes "Options", the underscore
  // after it is skipped, and the rest is the user.
  EXPECT_TRUE(ParseProfileName(CKRVString("$profile_007Options_User One"), &profile, &user));
  EXPECT_STREQ(profile.GetText(), "Options");
  EXPECT_STREQ(user.GetText(), "User One");
  // The same strings are passed again, so the user name of the call before must be replaced by an
  // empty one.
  EXPECT_TRUE(ParseProfileName(CKRVString("$profile_003abc_"), &profile, &user));
  EXPECT_STREQ(profile.GetText(), "abc");
  EXPECT_STREQ(user.GetText(), "");
  // Only two characters follow the digits, so 99 is cut to 2. A caller that does not want the user
  // may pass null.
  EXPECT_TRUE(ParseProfileName(CKRVString("$profile_099ab"), &profile, nullptr));  // length past the end
  EXPECT_STREQ(profile.GetText(), "ab");
  // A length of zero is refused, not answered with an empty profile name; so are a text without
  // the prefix and one with fewer than three digits.
  EXPECT_FALSE(ParseProfileName(CKRVString("$profile_000x"), &profile, &user));
  EXPECT_FALSE(ParseProfileName(CKRVString("noseparator"), &profile, &user));
  EXPECT_FALSE(ParseProfileName(CKRVString("$profile_0"), &profile, &user));
}

TEST(DesignElementKind, ReferenceCodesAndFormLikeNames) {
  EXPECT_EQ(ReferenceKindToDesignKind(3), DESIGN_KIND_FORM);
  EXPECT_EQ(ReferenceKindToDesignKind(31), DESIGN_KIND_APPLET_RESOURCE);
  EXPECT_EQ(ReferenceKindToDesignKind(34), DESIGN_KIND_FILE_RESOURCE);
  // The codes are a numbering of their own, and a code without a design kind gives
  // DESIGN_KIND_NONE.
  EXPECT_EQ(ReferenceKindToDesignKind(5), DESIGN_KIND_NONE);
  EXPECT_TRUE(IsFormLikeKindName("Navigator"));
  EXPECT_FALSE(IsFormLikeKindName("form"));
  EXPECT_EQ(KindNameToDesignKind("Frameset"), DESIGN_KIND_FRAMESET);
  EXPECT_EQ(KindNameToDesignKind("Document"), DESIGN_KIND_DOCUMENT);
  // Names are not trimmed: the trailing blank is enough to match no kind.
  EXPECT_EQ(KindNameToDesignKind("View "), DESIGN_KIND_NONE);
}

// The members are public because a search callback reaches TitleOf and m_db through a plain
// DesignElementTitle pointer, which protected access would not allow.
class DesignElementTitle : public PlatformTest {
 public:
  void SetUp() override {
    // The expected titles hold English labels such as "Form" and "Help About Document".
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    m_db = rivov::testkit::CreateDatabase("titles.nsf", "Titles");
  }
  void TearDown() override { DbClose(m_db); }

  std::string TitleOf(NOTEID id, uint32_t options = DESIGN_TITLE_WITH_LABEL,
                      const char* extraItem = nullptr, const char* extraValue = "") {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db, id, 0, &note), NOERROR);
    // The item is set on the open note only and never saved, so it shapes this one title and is
    // gone at the next call for the same note.
    if (extraItem) ItemSetText(note, extraItem, extraValue, static_cast<uint16_t>(std::strlen(extraValue)));
    CKRVString title;
    GetDesignElementTitle(note, options, &title);
    NoteClose(note);
    return title.GetText();
  }

  DBHANDLE m_db = NULLHANDLE;
};

TEST_F(DesignElementTitle, LabelTitleAliasAndConflict) {
  NOTEID form = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Orders|ord");
  EXPECT_EQ(TitleOf(form), "Form Orders|ord");
  // The options are flags. Passing this one alone also leaves out DESIGN_TITLE_WITH_LABEL, so both
  // the label and the alias disappear.
  EXPECT_EQ(TitleOf(form, DESIGN_TITLE_NO_ALIASES), "Orders");
  EXPECT_EQ(TitleOf(form, DESIGN_TITLE_WITH_LABEL, "$Conflict", "1"), "Form Orders|ord (**Save Conflict**)");
  EXPECT_EQ(TitleOf(form, DESIGN_TITLE_WITH_LABEL | DESIGN_TITLE_NO_CONFLICT, "$Conflict", "1"), "Form Orders|ord");
}

// The XPage loses its ".xsp", while the file resource keeps its whole name. The help document's
// title is fixed by its class, and its own is ignored.
TEST_F(DesignElementTitle, FileElementsLoseTheirExtensionOnly) {
  EXPECT_EQ(TitleOf(rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "home.xsp", "gK")), "XPage home");
  EXPECT_EQ(TitleOf(rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "a.b.css", "g")), "File Resource a.b.css");
  EXPECT_EQ(TitleOf(rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_INFO, "ignored")), "Help About Document");
}

TEST_F(DesignElementTitle, ProfileDocumentsShowProfileAndUser) {
  NOTEID document = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_DOCUMENT, "");
  // The user part is empty, but the separator still follows the profile name, hence the trailing "
  // - ".
  EXPECT_EQ(TitleOf(document, DESIGN_TITLE_WITH_LABEL, "$Name", "$profile_003abc_"), "Profile Document abc - ");
  // The $Name set for the line above was not saved, so the same note is an ordinary document again
  // and takes its title from $KRVTitle.
  EXPECT_EQ(TitleOf(document, DESIGN_TITLE_WITH_LABEL, "$KRVTitle", "Memo"), "Document Memo");
}

// The summary a search hands over gives what the open note gives; a document is left to
// the note.
TEST_F(DesignElementTitle, SummaryGivesTheNotesKindAndTitle) {
  const NOTEID conflict = rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Old|o");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, conflict, 0, &note), NOERROR);
  ItemSetText(note, "$Conflict", "1", 1);
  // Saved here, unlike in TitleOf, because the search reads the stored note and not the open one.
  NoteSave(note, 0);
  NoteClose(note);
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Orders|ord");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "home.xsp", "gK");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FILTER, "Lib", "s");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_INFO, "ignored");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_DOCUMENT, "");
  // The callback captures nothing, so the fixture and both counters reach it through the context
  // pointer.
  struct Seen {
    DesignElementTitle* test;
    int compared = 0, left = 0;
  } seen{this};
  const auto compare = [](void* context, const SEARCH_MATCH* match, const void* summary) -> STATUS {
    auto& seen = *static_cast<Seen*>(context);
    for (uint32_t options : {DESIGN_TITLE_WITH_LABEL, DESIGN_TITLE_NO_ALIASES}) {
      CKRVString fromSummary;
      DesignElementKind kind = DESIGN_KIND_NONE, noteKind = DESIGN_KIND_NONE;
      // Where the summary cannot give a title, the kind must be refused as well, so a caller knows
      // to open the note for both.
      if (GetDesignElementTitleFromSummary(match->NoteClass, summary, options, &fromSummary) != NOERROR) {
        EXPECT_EQ(GetDesignElementKindFromSummary(match->NoteClass, summary, &kind), STATUS_ITEM_NOT_FOUND);
        ++seen.left;
        continue;
      }
      // TitleOf opens the note afresh, which makes the open note the measure for the summary's
      // title.
      EXPECT_EQ(fromSummary.GetText(), seen.test->TitleOf(match->ID, options));
      NOTEHANDLE opened = NULLHANDLE;
      NoteOpenById(seen.test->m_db, match->ID, 0, &opened);
      GetDesignElementKind(opened, &noteKind);
      NoteClose(opened);
      EXPECT_EQ(GetDesignElementKindFromSummary(match->NoteClass, summary, &kind), NOERROR);
      EXPECT_EQ(kind, noteKind);
      ++seen.compared;
    }
    return NOERROR;
  };
  ASSERT_EQ(DbSearch(m_db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_ALL, nullptr, compare, &seen, nullptr),
            NOERROR);
  // Five design notes with two option sets each make 10 comparisons; the single document, refused
  // under both sets, makes the 2 left over. The exact counts would also show a note the search
  // missed.
  EXPECT_EQ(seen.compared, 10);
  EXPECT_EQ(seen.left, 2);
}

// Both flag texts read together are what one text read each gives: a text, a list as the
// platform renders it, none, and each cut to the buffer.
TEST_F(DesignElementTitle, SummaryFlagsReadTogetherAsEachAlone) {
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FORM, "Text", "gK");
  rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_VIEW, "None");
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(m_db, rivov::testkit::AddDesignNote(m_db, NOTE_CLASS_FILTER, "List", "s"), 0, &note),
            NOERROR);
  ItemTextListCreate(note, "$FlagsExt", "w", ITEM_TEXT_NUL_TERMINATED);
  ItemTextListAppend(note, "$FlagsExt", "x", 1, 1);
  // Without the save the search would not see the list just built in $FlagsExt.
  ASSERT_EQ(NoteSave(note, 0), NOERROR);
  NoteClose(note);
  int seen = 0;
  const auto compare = [](void* context, const SEARCH_MATCH*, const void* summary) -> STATUS {
    ++*static_cast<int*>(context);
    // 32 holds the texts whole; 2 leaves room for one character and the NUL, so "gK" is cut to "g"
    // in both readings.
    for (uint16_t size : {32, 2}) {
      char flags[32], flagsExt[32], alone[32];
      GetDesignFlagsFromSummary(summary, flags, flagsExt, size);
      SummaryValueGetText(summary, "$Flags", alone, size);
      EXPECT_STREQ(flags, alone);
      SummaryValueGetText(summary, "$FlagsExt", alone, size);
      EXPECT_STREQ(flagsExt, alone);
    }
    return NOERROR;
  };
  ASSERT_EQ(DbSearch(m_db, NULLHANDLE, nullptr, SEARCH_SUMMARY, NOTE_CLASS_ALL, nullptr, compare, &seen, nullptr),
            NOERROR);
  // One callback for each of the three notes; a search that found nothing would otherwise pass
  // without comparing anything.
  EXPECT_EQ(seen, 3);
  // Filled beforehand so that a null summary has to empty both buffers, not merely leave them
  // alone.
  char flags[4] = "x", flagsExt[4] = "y";
  GetDesignFlagsFromSummary(nullptr, flags, flagsExt, sizeof flags);
  EXPECT_STREQ(flags, "");
  EXPECT_STREQ(flagsExt, "");
}

TEST_F(DesignElementTitle, UnwatchedFileResources) {
  const DesignElementKind file = DESIGN_KIND_FILE_RESOURCE;
  // These three are unwatched without any setting: a path under .settings/, the name .project in
  // either case, and the ending .class. The same name on a form is not, as the rule holds for file
  // resources only.
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString(".settings/x.prefs")));
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString(".PROJECT")));
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString("a/B.class")));
  EXPECT_FALSE(IsUnwatchedFileResource(DESIGN_KIND_FORM, CKRVString(".project")));
  EXPECT_FALSE(IsUnwatchedFileResource(file, CKRVString("lib/a.txt")));  // no settings file yet
  // Entries are parted by commas and the blanks around them dropped. "*.jar" matches in a
  // subfolder too, while "lib/" must stand at the start of the path, so "mylib/a.txt" stays
  // watched.
  ASSERT_EQ(WriteIniString("NOLVA", "UnwatchedFiles", CKRVString(" *.jar , lib/")), NOERROR);
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString("WebContent/x.jar")));
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString("lib/a.txt")));
  EXPECT_FALSE(IsUnwatchedFileResource(file, CKRVString("mylib/a.txt")));
  // Replaces the earlier list, and the next call must already follow it: "*" takes in the path
  // that was refused just before.
  ASSERT_EQ(WriteIniString("NOLVA", "UnwatchedFiles", CKRVString("*")), NOERROR);
  EXPECT_TRUE(IsUnwatchedFileResource(file, CKRVString("mylib/a.txt")));
}

}  // namespace
