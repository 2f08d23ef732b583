// By-name platform lookups and their compat wrappers, database creation from templates,
// and the normal form of network paths.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/handles/INAPHandle.h"
#include "core/items/ItemText.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "core/platformcalls/DatabaseCreation.h"
#include "core/platformcalls/EntryPoints.h"
#include "core/platformcalls/NetPath.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

// The length is passed explicitly, so the copy does not stop at a NUL inside the text and
// comparisons see every byte.
std::string Str(const CKRVString& text) { return std::string(text.GetText(), text.GetLength()); }

// Tests here hide exports by name, in this process or in a child process. BuildBody gives each
// test a note of its own and returns only bytes, so no handle outlives the call.
class PlatformWrappers : public rivov::testkit::PlatformTest {
 protected:
  // Makes visible again each export name that the tests of this fixture hide, so that a later test
  // in the same process can look them up.
  void TearDown() override {
    for (const char* name : {"CompoundTextAddTextExt", "CompoundTextAddText", "CompoundTextAddParagraphExt",
                             "CompoundTextAddParagraph", "NSFNoteExpand"})
      RivovTestHideExport(name, 0);
  }

  // A rich-text item "Body" built by `add` on a new note; the bytes of its values.
  template <typename Add>
  std::string BuildBody(Add add, uint32_t* status) {
    // Declared before the note, so the note's wrapper is destroyed first and the database is still
    // there at that moment.
    CINAPDbHandle db(rivov::testkit::CreateDatabase("rich.nsf"), true);
    CINAPNoteHandle note;
    EXPECT_EQ(NoteCreate(db.handle, &note.handle), NOERROR);
    // The handle was filled in through a raw out parameter, so ownership has to be switched on by
    // hand, and only once there is a note to own.
    note.owns = true;
    DHANDLE builder = NULLHANDLE;
    EXPECT_EQ(CompoundTextCreate(note.handle, "Body", &builder), NOERROR);
    *status = add(builder);
    // The builder is closed before the items are dumped, because the text is read back from the
    // note and not from the builder.
    EXPECT_EQ(CompoundTextClose(builder), NOERROR);
    std::string bytes;
    // Rich text can be spread over several items of one name, so the values are joined in dump
    // order. They hold record bytes around the text, which is why callers search for words instead
    // of comparing the whole.
    for (const auto& item : rivov::testkit::DumpItems(note.handle))
      if (item.name == "Body") bytes.append(item.value.begin(), item.value.end());
    return bytes;
  }
};

TEST_F(PlatformWrappers, LookupFindsOnlyLoadedExportsThatAreNotHidden) {
  EXPECT_EQ(LookupRivovEntryPoint("NSFNoteExpand"), reinterpret_cast<FARPROC>(&NSFNoteExpand));
  EXPECT_EQ(LookupRivovEntryPoint("NoSuchEntryPoint"), nullptr);
  // The same name was found a moment ago, so a null answer now also shows that a lookup does not
  // reuse its earlier result.
  RivovTestHideExport("NSFNoteExpand", 1);
  EXPECT_EQ(LookupRivovEntryPoint("NSFNoteExpand"), nullptr);
}

// The wrappers fix their choice once per process, so each case runs in a process of its own.
TEST_F(PlatformWrappers, AddTextFallsBackToThePlainExport) {
  // The child reports only through its exit code: 0 needs a good status and both words in the
  // body. The status starts at 1, so a run that never sets it fails. The length 8 counts "one",
  // the two line end characters and "two".
  EXPECT_EXIT(
      {
        RivovTestHideExport("CompoundTextAddTextExt", 1);
        uint32_t status = 1;
        const std::string text = BuildBody(
            [](DHANDLE builder) { return CompoundTextAddTextCompat(builder, STYLE_ID_SAME, 0, "one\r\ntwo", 8); },
            &status);
        std::exit(status == NOERROR && text.find("one") != std::string::npos &&
                           text.find("two") != std::string::npos
                       ? 0
                       : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(PlatformWrappers, WrappersWithNeitherExportReportEntryNotFound) {
  // The names are hidden before the first wrapper call, since that call settles which export is
  // used. Null handles are enough, because there is no export left to receive them.
  EXPECT_EXIT(
      {
        for (const char* name : {"CompoundTextAddTextExt", "CompoundTextAddText", "CompoundTextAddParagraphExt",
                                 "CompoundTextAddParagraph", "NSFNoteExpand"})
          RivovTestHideExport(name, 1);
        const bool missing = CompoundTextAddTextCompat(NULLHANDLE, 0, 0, "x", 1) == MSG_ENTRY_NOT_FOUND &&
                             CompoundTextAddParagraphCompat(NULLHANDLE, 0, 0, "x", 1) == MSG_ENTRY_NOT_FOUND &&
                             NoteExpandCompat(NULLHANDLE) == MSG_ENTRY_NOT_FOUND;
        std::exit(missing ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  char text[64] = {};
  // The language is selected first because the expected text is the English one. This part runs in
  // the parent process, where nothing was hidden.
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  LoadMessageText(MSG_ENTRY_NOT_FOUND, text, sizeof text);
  EXPECT_STREQ(text, "Entry not found");
}

TEST_F(PlatformWrappers, ExtendedFormsAddTextAndParagraphs) {
  uint32_t status = 1;
  std::string text = BuildBody(
      [](DHANDLE builder) {
        // The first error is returned as it is; otherwise a successful second call would cover up
        // a failed paragraph.
        uint32_t first = CompoundTextAddParagraphCompat(builder, STYLE_ID_SAME, 0, "alpha", 5);
        return first ? first : CompoundTextAddTextCompat(builder, STYLE_ID_SAME, 0, "beta", 4);
      },
      &status);
  EXPECT_EQ(status, NOERROR);
  EXPECT_NE(text.find("alpha"), std::string::npos);
  EXPECT_NE(text.find("beta"), std::string::npos);
  CINAPDbHandle db(rivov::testkit::CreateDatabase("expand.nsf"), true);
  CINAPNoteHandle note;
  ASSERT_EQ(NoteCreate(db.handle, &note.handle), NOERROR);
  note.owns = true;
  EXPECT_EQ(NoteExpandCompat(note.handle), NOERROR);
}

// The template: a form and an icon note whose flags forbid refresh.
class DatabaseCreation : public rivov::testkit::PlatformTest {
 protected:
  // Leaves a closed "source.ntf" behind: the owning handle goes out of scope on both return paths,
  // before a test uses the file as a template. A failed ASSERT ends only this helper, not the
  // calling test.
  void MakeTemplate(bool withIcon) {
    CINAPDbHandle db(rivov::testkit::CreateDatabase("source.ntf", "Template"), true);
    rivov::testkit::AddDesignNote(db.handle, NOTE_CLASS_FORM, "Main");
    if (!withIcon) return;
    NOTEID icon = rivov::testkit::AddIconNote(db.handle, "Template");
    CINAPNoteHandle note;
    ASSERT_EQ(NoteOpenById(db.handle, icon, 0, &note.handle), NOERROR);
    note.owns = true;
    // Two of the four flags are R, so the copy shows whether each occurrence is removed: "R7Rb"
    // has to become "7b".
    ASSERT_EQ(ItemSetText(note.handle, FIELD_FLAGS, "R7Rb", 4), NOERROR);
    ASSERT_EQ(ItemSetText(note.handle, "$FlagsNoRefresh", "1", 1), NOERROR);
    ASSERT_EQ(NoteSave(note.handle, 0), NOERROR);
  }

  // The titles of the notes of `noteClass`.
  std::vector<std::string> Titles(DBHANDLE db, uint16_t noteClass) {
    std::vector<std::string> titles;
    // The lambda captures nothing, so it can serve as a plain callback. The database and the
    // result list reach it through the context pointer instead.
    auto collect = [](void* context, const SEARCH_MATCH* match, const void*) -> STATUS {
      auto* self = static_cast<std::pair<DBHANDLE, std::vector<std::string>*>*>(context);
      NOTEHANDLE note = NULLHANDLE;
      // A note that cannot be opened is skipped, and NOERROR below lets the search go on to the
      // next match.
      if (NoteOpenById(self->first, match->ID, 0, &note) == NOERROR) {
        CKRVString title;
        ReadTextItem(note, FIELD_TITLE, title);
        self->second->push_back(Str(title));
        NoteClose(note);
      }
      return NOERROR;
    };
    std::pair<DBHANDLE, std::vector<std::string>*> context{db, &titles};
    EXPECT_EQ(DbSearch(db, NULLHANDLE, nullptr, 0, noteClass, nullptr, collect, &context, nullptr), NOERROR);
    return titles;
  }

  std::string InfoTitle(DBHANDLE db) {
    // The title buffer has one byte more than the longest field, for the closing NUL.
    char info[DB_INFO_SIZE] = {}, title[DB_INFO_FIELD_MAX + 1] = {};
    EXPECT_EQ(DbInfoGet(db, info, sizeof info), NOERROR);
    DbInfoFieldGet(info, INFOFIELD_TITLE, title, sizeof title);
    return title;
  }
};

TEST_F(DatabaseCreation, FromTemplateCopiesDesignAndReadiesTheIconNote) {
  MakeTemplate(true);
  CINAPDbHandle db;
  ASSERT_EQ(CreateDatabaseFromTemplate("made.nsf", "Made", "source.ntf", &db.handle), NOERROR);
  // Ownership starts only after success; a failed ASSERT leaves the test with nothing to close.
  db.owns = true;
  EXPECT_EQ(InfoTitle(db.handle), "Made");
  EXPECT_EQ(Titles(db.handle, NOTE_CLASS_FORM), std::vector<std::string>{"Main"});
  CINAPNoteHandle icon;
  ASSERT_EQ(NoteOpenById(db.handle, NOTEID_ICON, 0, &icon.handle), NOERROR);
  icon.owns = true;
  CKRVString text;
  ASSERT_EQ(ReadTextItem(icon.handle, FIELD_FLAGS, text), NOERROR);
  EXPECT_EQ(Str(text), "7b");
  ASSERT_EQ(ReadTextItem(icon.handle, FIELD_TITLE, text), NOERROR);
  // Only the first four characters are compared, so anything the item holds after the title does
  // not matter.
  EXPECT_EQ(Str(text).substr(0, 4), "Made");
  // The item that forbids refresh was saved in the template's icon note and must be gone from the
  // copy. 15 is the length of its name.
  EXPECT_NE(ItemInfo(icon.handle, "$FlagsNoRefresh", 15, nullptr, nullptr, nullptr, nullptr), NOERROR);
}

TEST_F(DatabaseCreation, TemplateWithoutIconNoteStillSucceeds) {
  MakeTemplate(false);
  CINAPDbHandle db;
  // The title is empty and there is no icon note to adjust, yet the form must still be copied.
  ASSERT_EQ(CreateDatabaseFromTemplate("made.nsf", "", "source.ntf", &db.handle), NOERROR);
  db.owns = true;
  EXPECT_EQ(Titles(db.handle, NOTE_CLASS_FORM), std::vector<std::string>{"Main"});
}

TEST_F(DatabaseCreation, EmptyDatabaseWithoutTemplate) {
  CINAPDbHandle db;
  ASSERT_EQ(CreateDatabaseFromTemplate("empty.nsf", "Empty", nullptr, &db.handle), NOERROR);
  db.owns = true;
  EXPECT_EQ(InfoTitle(db.handle), "Empty");
  EXPECT_TRUE(Titles(db.handle, NOTE_CLASS_FORM).empty());
}

TEST_F(DatabaseCreation, FailingCreationAnswersItsStatusAndNoHandle) {
  // Starts with a value that is not null, so the last check proves that the failing call itself
  // resets the handle.
  DBHANDLE db = 99;
  EXPECT_EQ(ERR(CreateDatabaseFromTemplate("made.nsf", "Made", "missing.ntf", &db)), STATUS_FILE_NOT_FOUND);
  EXPECT_EQ(db, NULLHANDLE);
}

TEST(NetPath, FullAndShortServerNamesNormaliseAlike) {
  CKRVString full, shortForm, local;
  // The labels CN=, OU= and O= are dropped and the backslashes become slashes, while "!!" stays as
  // the border between server and file.
  NormalizeNetPath(full, CKRVString("CN=Hub/OU=Sales/O=Acme!!apps\\sub\\db.nsf"));
  GetDbFilePath(shortForm, CKRVString("Hub/Sales/Acme!!apps/sub/db.nsf"));
  EXPECT_EQ(Str(full), Str(shortForm));
  EXPECT_EQ(Str(full), "Hub/Sales/Acme!!apps/sub/db.nsf");
  // Without a server part, no "!!" is put in front.
  NormalizeNetPath(local, CKRVString("apps\\db.nsf"));
  EXPECT_EQ(Str(local), "apps/db.nsf");
}

}  // namespace
