// The decisions the callbacks start from, asked of a hook object of the test's own: which
// databases are managed, which notes are watched, and which note opens re-read the
// configuration.
#include "HookFixture.h"
#include "SourceControlHook.h"

namespace {

using WatchDecision = HookFixture;

// Extensions and names compare exactly, as the file system gives them.
TEST_F(WatchDecision, DatabasesNeverManagedByExtensionOrName) {
  Start(KIT_TYPE_CLIENT);
  SourceControlHook hook;
  // The pairs show that case and position matter: desk.ndk is left out while other.NDK is managed,
  // and mail.box is left out while box.nsf, with "box" before the dot, is managed.
  const struct {
    const char* file;
    bool managed;
  } cases[] = {{"sales.nsf", true},  {"cache.ncf", false}, {"desk.ndk", false}, {"old.dsk", false},
               {"mail.box", false},   {"NAMES.NSF", false}, {"box.nsf", true},    {"other.NDK", true}};
  for (const auto& c : cases) {
    DBHANDLE db = rivov::testkit::CreateDatabase(c.file);
    // Starts as the opposite of the expected answer, so a call that returns NOERROR without
    // writing its result fails the check.
    bool managed = !c.managed;
    EXPECT_EQ(hook.IsDatabaseManaged(db, &managed), NOERROR);
    EXPECT_EQ(managed, c.managed) << c.file;
    DbClose(db);
  }
  // Starts true, so only an answer written by the hook can make it false.
  bool managed = true;
  EXPECT_EQ(hook.IsDatabaseManaged(m_config, &managed), NOERROR);
  EXPECT_FALSE(managed) << "the configuration database named by Config_DB";
}

TEST_F(WatchDecision, NotesWatchedByClassKindAndConfiguration) {
  Start(KIT_TYPE_CLIENT);
  const struct {
    const char* name;
    uint16_t noteClass;
    FixtureItems items;
    // Written to the configuration as Yes or No. It decides only for a document with a title: the
    // same note is unwatched with No and watched with Yes, while one without a title stays
    // unwatched even with Yes.
    bool watchData;
    bool watched;
  } cases[] = {
      {"form", NOTE_CLASS_FORM, {}, false, true},
      {"disabled form", NOTE_CLASS_FORM, {{CHECK_OUT_DISABLE_ITEM, std::string("true")}}, false, false},
      {"hidden form", NOTE_CLASS_FORM, {{FIELD_FLAGS, std::string("V")}}, false, false},
      {"icon", NOTE_CLASS_ICON, {}, false, false},
      {"document without title", NOTE_CLASS_DOCUMENT, {}, true, false},
      {"document with title, data not watched", NOTE_CLASS_DOCUMENT, {{"$KRVTitle", std::string("t")}}, false, false},
      {"document with title, data watched", NOTE_CLASS_DOCUMENT, {{"$KRVTitle", std::string("t")}}, true, true},
  };
  for (const auto& c : cases) {
    Configure({{NOLVA_ITEM_WATCH_DATA, std::string(c.watchData ? "Yes" : "No")}});
    // Made after Configure and anew for each case, so the answer follows the setting just written
    // and not one read for an earlier case.
    SourceControlHook hook;
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(m_orders, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &c.noteClass);
    SetItems(note, c.items);
    bool watched = !c.watched;
    EXPECT_EQ(hook.IsNoteWatchable(m_orders, note, &watched, nullptr, NOLVA_REFRESH_INCREMENTAL), NOERROR);
    EXPECT_EQ(watched, c.watched) << c.name;
    NoteClose(note);
  }
}

// A refresh is seen as the configuration being in the cache of a hook that never read it.
TEST_F(WatchDecision, NoteOpensThatReadTheConfiguration) {
  Start(KIT_TYPE_CLIENT);
  const struct {
    const char* name;
    uint16_t noteClass;
    FixtureItems items;
    // The low 16 bits count as a whole value, not as single bits: 0x10800 leaves 0x0800 and
    // refreshes, while 0x0801 contains that bit too and does not.
    uint32_t openFlags;
    bool refresh;
  } cases[] = {
      {"form", NOTE_CLASS_FORM, {}, 0, true},
      {"document", NOTE_CLASS_DOCUMENT, {}, 0, true},
      {"document with title", NOTE_CLASS_DOCUMENT, {{"$KRVTitle", std::string("t")}}, 0, false},
      {"view opened plainly", NOTE_CLASS_VIEW, {}, 0, false},
      {"view opened for design", NOTE_CLASS_VIEW, {}, 0x0800, true},
      {"view opened for design, flags above 16 bits", NOTE_CLASS_VIEW, {}, 0x10800, true},
      {"view opened with 0x0801", NOTE_CLASS_VIEW, {}, 0x0801, false},
      {"view with a temporary index", NOTE_CLASS_VIEW, {{"$Index", std::string("/T")}}, 0x0800, false},
      {"folder", NOTE_CLASS_VIEW, {{FIELD_FLAGS, std::string("F")}}, 0, true},
      {"folder with a temporary index", NOTE_CLASS_VIEW,
       {{FIELD_FLAGS, std::string("F")}, {"$Index", std::string("/T")}}, 0, false},
  };
  for (const auto& c : cases) {
    // A hook kept from an earlier case could already hold the configuration, and the cases that
    // expect no refresh would then fail.
    SourceControlHook hook;
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteCreate(m_orders, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &c.noteClass);
    SetItems(note, c.items);
    // Called directly with the case's flags on a note that was never saved; the cache is the only
    // effect checked.
    hook.HandleNoteOpen(m_orders, note, c.openFlags);
    EXPECT_EQ(hook.Engine().Cache().CachedConfig(m_orders) != nullptr, c.refresh) << c.name;
    NoteClose(note);
  }
}

}  // namespace
