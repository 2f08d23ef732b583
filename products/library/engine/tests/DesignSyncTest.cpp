// Synchronising databases from templates on a server of the data directory: which elements
// are replaced, links to other templates, failures, and the database-level settings.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "HolbFixture.h"
#include "engine/copy/CopyElement.h"
#include "tool_run.h"
#include "design/notes/DesignRefreshFlag.h"
#include "directory_fixture.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/messages/HolbMessageIds.h"
#include "engine/sync/DesignSync.h"

namespace {

// The short form of the name that SetUp enters in the address book as CN=Srv/O=Org, so a run
// against it looks for its templates in srvdata.
constexpr char SERVER[] = "Srv/Org";

// Keeps the template std.ntf open while a test builds targets, changes either side and calls Run.
// The item Marker tells where a note's content comes from: "tpl" or "tpl2" from the template, "db"
// from the target, "other" from the second template. A replacement therefore shows in one short
// text, without comparing whole notes.
class DesignSyncTest : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    std::filesystem::create_directories(data_dir_.File("srvdata"));
    AddressBookFixture book;
    book.AddServer("CN=Srv/O=Org", data_dir_.File("srvdata"));
    m_template = MakeDatabase("srvdata/std.ntf", "Standard", "StdLib");
    for (const char* title : {"Same", "Prohibited", "TplChanged", "DbChanged"})
      AddNote(m_template, NOTE_CLASS_FORM, title, {{"Marker", "tpl"}});
    AddNote(m_template, NOTE_CLASS_REPLFORMULA, "Repl", {{"Marker", "tpl"}});
    rivov::testkit::AddIconNote(m_template, "Standard\n\nStdLib\n");
    SetIconFlags(m_template, "G7");
    // A second template that is reached through elements whose $Class is OtherLib. Its handle is
    // closed again, so a run has to find and open the database by that template name.
    const DBHANDLE other = MakeDatabase("srvdata/other.ntf", "Other", "OtherLib");
    AddNote(other, NOTE_CLASS_FORM, "Linked", {{"Marker", "other"}});
    DbClose(other);
  }
  void TearDown() override { DbClose(m_template); }

  // A file copy of the template that inherits from it: its elements keep the template's
  // sequence times through internal saves.
  DBHANDLE MakeTarget(const char* path) {
    // The template is closed around the file copy, so the copy starts from what was written to
    // disk. m_template holds a newly opened handle afterwards; a value saved before this call must
    // not be used again.
    DbClose(m_template);
    std::filesystem::copy_file(data_dir_.File("srvdata/std.ntf"), data_dir_.File(path),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(DbOpenByPath("srvdata/std.ntf", &m_template), NOERROR);
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath(path, &db), NOERROR);
    // The lines are title, an unused one, template name and the template inherited from. The empty
    // third line stops the copy from passing as a second StdLib, and the fourth ties it to the
    // real one.
    DbInfoSet(db, "Target\n\n\nStdLib");
    // The content now differs from the template while the sequence times still agree. A marker
    // that stays "db" after a run thus proves that the times decided, not the content.
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM | NOTE_CLASS_REPLFORMULA)) Change(db, id, "db", UPDATE_INTERNAL);
    return db;
  }
  // With flags of 0 the save gives the note a new sequence time, which makes it count as changed;
  // UPDATE_INTERNAL leaves the time alone. The prohibit flag goes into the same save as the
  // marker.
  static void Change(DBHANDLE db, NOTEID id, const char* marker, uint16_t flags = 0, bool prohibit = false) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    WriteTextItem(note, "Marker", CKRVString(marker));
    if (prohibit) SetDesignRefreshFlag(note, true, false);
    EXPECT_EQ(NoteSave(note, flags), NOERROR);
    NoteClose(note);
  }
  // Replaces the whole flags text. The icon note must already exist, as the open by NOTEID_ICON is
  // asserted.
  static void SetIconFlags(DBHANDLE db, const char* flags) {
    NOTEHANDLE icon = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, NOTEID_ICON, 0, &icon), NOERROR);
    WriteTextItem(icon, FIELD_FLAGS, CKRVString(flags));
    EXPECT_EQ(NoteSave(icon, 0), NOERROR);
    NoteClose(icon);
  }
  // Gives the first match, or 0 when there is none. The replication formula is not a form, so
  // looking for it needs its class passed in.
  static NOTEID Find(DBHANDLE db, const char* title, uint16_t classes = NOTE_CLASS_FORM) {
    for (NOTEID id : NotesOf(db, classes))
      if (Text(db, id, FIELD_TITLE) == title) return id;
    return 0;
  }
  // The markers of the notes of that title (one per note).
  static std::vector<std::string> Markers(DBHANDLE db, const char* title, uint16_t classes = NOTE_CLASS_FORM) {
    // A missing note gives an empty list and a duplicate gives two entries. Comparing with a
    // one-element list therefore also catches a copy that was added beside the old element instead
    // of replacing it.
    std::vector<std::string> markers;
    for (NOTEID id : NotesOf(db, classes))
      if (Text(db, id, FIELD_TITLE) == title) markers.push_back(Text(db, id, "Marker"));
    return markers;
  }
  // Expects NOERROR even from runs in which single elements or templates fail; such failures show
  // up in the log. Databases passed as libraries are already open and can serve as templates in
  // place of the ones on the server.
  void Run(const std::vector<CHOLBDatabase*>& targets, bool formulas, const HolbSyncSettings& settings = {},
           const std::vector<CHOLBDatabase*>& libraries = {}) {
    HolbSyncChoices choices;
    choices.server = CKRVString(SERVER);
    choices.settings = settings;
    choices.replicationFormula = formulas;
    EXPECT_EQ(SynchronizeDesign(targets, choices, libraries), NOERROR);
  }

  DBHANDLE m_template = NULLHANDLE;
};

// Both rounds use the same template, with the first round's changes still in it. "Same" keeps "db"
// because its times agree, "TplChanged" and "DbChanged" are replaced because one side was saved,
// and "Prohibited" stays in spite of differing times.
TEST_F(DesignSyncTest, ElementsReplacedOnlyWhenTheirTimesDiffer) {
  for (bool formulas : {false, true}) {
    SCOPED_TRACE(formulas ? "with replication formulas" : "without replication formulas");
    std::filesystem::remove(data_dir_.File("target.nsf"));
    const DBHANDLE db = MakeTarget("target.nsf");
    Change(db, Find(db, "DbChanged"), "db");
    // Its time moves away from the template's as well, so the flag alone keeps this form from
    // being replaced.
    Change(db, Find(db, "Prohibited"), "db", 0, true);
    Change(m_template, Find(m_template, "TplChanged"), "tpl2");
    // Changed in both rounds, which leaves the formulas switch as the one reason for the different
    // results.
    Change(m_template, Find(m_template, "Repl", NOTE_CLASS_REPLFORMULA), "tpl2");
    // The title differs per round because the second target is copied from a template that already
    // has "Added1"; that form would no longer be new to it.
    const char* added = formulas ? "Added2" : "Added1";
    AddNote(m_template, NOTE_CLASS_FORM, added, {{"Marker", "tpl"}});
    CHOLBDatabase target(db);
    Run({&target}, formulas);
    struct Case {
      const char* title;
      uint16_t noteClass;
      std::string marker;
    };
    const Case cases[] = {
        {"Same", NOTE_CLASS_FORM, "db"},
        {"Prohibited", NOTE_CLASS_FORM, "db"},
        {"TplChanged", NOTE_CLASS_FORM, "tpl2"},
        {"DbChanged", NOTE_CLASS_FORM, "tpl"},
        {"Repl", NOTE_CLASS_REPLFORMULA, formulas ? "tpl2" : "db"},
        {added, NOTE_CLASS_FORM, "tpl"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      EXPECT_EQ(Markers(db, c.title, c.noteClass), std::vector<std::string>{c.marker});
    }
    EXPECT_TRUE(Logged(MSG_HOLB_SYNC_STARTING, HUI_LEVEL_INFO));
    EXPECT_TRUE(Logged(MSG_HOLB_DONE, HUI_LEVEL_INFO));
  }
}

TEST_F(DesignSyncTest, AnOpenLibraryLendsItsCollection) {
  // A handle of its own, since MakeTarget closes and reopens m_template while the library is in
  // use.
  DBHANDLE libraryHandle = NULLHANDLE;
  ASSERT_EQ(DbOpenByPath("srvdata/std.ntf", &libraryHandle), NOERROR);
  CHOLBDatabase library(libraryHandle);
  // Asking for the collection here fixes the library's list before "Late" exists. Asked for after
  // the AddNote below, it could contain the form and the first run would prove nothing.
  ASSERT_NE(library.GetCollection(), nullptr);
  CHOLBDatabase target(MakeTarget("target.nsf"));
  AddNote(m_template, NOTE_CLASS_FORM, "Late", {{"Marker", "tpl"}});  // not in the library's list
  Run({&target}, false, {}, {&library});
  EXPECT_TRUE(Markers(target.GetHandle(), "Late").empty());
  // Without a library to borrow from, the run reads the template on the server and finds the form.
  Run({&target}, false);
  EXPECT_EQ(Markers(target.GetHandle(), "Late"), std::vector<std::string>{"tpl"});
}

// Each database stands for one way a link can turn out, and they share a single run, so the errors
// met in the first two must not keep the later ones from being handled.
TEST_F(DesignSyncTest, LinkedElementsRefreshedFromTheirOwnTemplates) {
  const DBHANDLE db = MakeTarget("target.nsf");
  AddNote(db, NOTE_CLASS_FORM, "Linked", {{"Marker", "db"}, {"$Class", "OtherLib"}});
  // OtherLib exists but has no form of this title, so there is nothing to replace it with.
  AddNote(db, NOTE_CLASS_FORM, "Orphan", {{"Marker", "db"}, {"$Class", "OtherLib"}});
  // The last argument names the template the database inherits from. None is called Missing, yet
  // the form's own link to OtherLib must still be followed.
  const DBHANDLE lost = MakeDatabase("lost.nsf", "Lost", "", "Missing");
  AddNote(lost, NOTE_CLASS_FORM, "Linked", {{"Marker", "db"}, {"$Class", "OtherLib"}});
  const DBHANDLE full = MakeDatabase("full.nsf", "Full", "", "Missing");
  AddNote(full, NOTE_CLASS_FORM, "Linked", {{"Marker", "db"}, {"$Class", "OtherLib"}});
  // Comes after the form is added, because no further note can be created in this file. The
  // replacement then fails, and the old form has to survive that.
  UseUpNoteIds("full.nsf");
  CHOLBDatabase target(db), withoutTemplate(lost), failing(full);
  Run({&target, &withoutTemplate, &failing}, false);

  struct Case {
    const char* name;
    DBHANDLE db;
    const char* title;
    std::vector<std::string> markers;
  };
  const Case cases[] = {
      {"linked element replaced", db, "Linked", {"other"}},
      {"not in its template", db, "Orphan", {"db"}},
      {"own template missing", lost, "Linked", {"other"}},
      {"failed copy keeps the element", full, "Linked", {"db"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Markers(c.db, c.title), c.markers);
  }
  // The form in other.ntf was written without a $Class, so this value has to be set by the
  // synchronisation rather than arrive with the copied items.
  EXPECT_EQ(Text(db, Find(db, "Linked"), "$Class"), "OtherLib");
  EXPECT_TRUE(Logged(MSG_HOLB_NOT_IN_LIBRARY, HUI_LEVEL_ERROR));
  EXPECT_TRUE(Logged(MSG_HOLB_LIBRARY_NOT_FOUND, HUI_LEVEL_ERROR));
  EXPECT_TRUE(Logged(MSG_HOLB_SYNC_FAILED, HUI_LEVEL_ERROR));
}

// The library manager's own copies never share their template twins' sequence times: a
// synchronisation replaces those whose twin changed since, and every copy it makes keeps or
// gets the template's name as its class, as the rivov tool shows.
TEST_F(DesignSyncTest, CopiesReplacedOnlyWhenTheirTemplateChanged) {
  CHOLBDatabase library(m_template);
  // Starts empty instead of as a file copy, so the forms get there through CopyElement and have
  // sequence times of their own.
  CHOLBDatabase target(MakeDatabase("copies.nsf", "Copies", "", "StdLib"));
  // The flag decides whether COPY_INHERIT is passed. "DbChanged" is copied without it, to show
  // that such a copy is refreshed too and ends up with StdLib as its class.
  const std::vector<std::pair<const char*, bool>> copied = {
      {"Same", true}, {"Prohibited", true}, {"TplChanged", true}, {"DbChanged", false}};
  for (const auto& [title, inherit] : copied) {
    CopyOptions options;
    PrepareCopyOptions(&options, inherit ? COPY_INHERIT : 0, {&library});
    CKRVNoteSetNode* source = nullptr;
    ASSERT_EQ(library.GetCollection()->FindByName(title, DESIGN_KIND_FORM, nullptr, &source), NOERROR);
    ASSERT_EQ(CopyElement(*library.GetCollection(), *source, *target.GetCollection(), options), NOERROR);
  }
  CKRVNoteSetNode* prohibited = nullptr;
  ASSERT_EQ(target.GetCollection()->FindByName("Prohibited", DESIGN_KIND_FORM, nullptr, &prohibited), NOERROR);
  // Set before the first snapshot, so this save is part of the state that later runs are compared
  // with.
  ASSERT_EQ(target.GetCollection()->SetNoRefresh(prohibited, true), NOERROR);
  const DBHANDLE db = target.GetHandle();
  // Each form's originator id as the database holds it.
  auto revisions = [db] {
    // Sequence 2 with the time words 7 and 9 becomes "2@7/9". Saving a note again alters that text
    // even when its items stay equal, which a comparison of markers would miss. Titles are the
    // keys, so they must be unique among the forms.
    std::map<std::string, std::string> revisions;
    for (NOTEID id : NotesOf(db, NOTE_CLASS_FORM)) {
      ORIGINATORID oid{};
      NoteInfoById(db, id, &oid, nullptr, nullptr);
      revisions[Text(db, id, FIELD_TITLE)] = std::to_string(oid.Sequence) + "@" +
                                             std::to_string(oid.SequenceTime.Innards[0]) + "/" +
                                             std::to_string(oid.SequenceTime.Innards[1]);
    }
    return revisions;
  };
  const auto copies = revisions();
  // The times of copy and template differ here although neither side changed, so a plain
  // comparison of times would replace the forms for nothing.
  Run({&target}, false);
  EXPECT_EQ(revisions(), copies) << "an unchanged copy was saved again";

  Change(m_template, Find(m_template, "TplChanged"), "tpl2");
  Change(m_template, Find(m_template, "DbChanged"), "tpl2");
  // The template's form is newer now, but the copy is marked against refreshing and must keep its
  // revision.
  Change(m_template, Find(m_template, "Prohibited"), "tpl2");
  AddNote(m_template, NOTE_CLASS_FORM, "Added", {{"Marker", "tpl"}});
  Run({&target}, false);
  const auto synchronised = revisions();
  for (const char* title : {"Same", "Prohibited"}) EXPECT_EQ(synchronised.at(title), copies.at(title)) << title;
  for (const char* title : {"TplChanged", "DbChanged", "Added"}) {
    SCOPED_TRACE(title);
    // "Added" has no earlier revision and is compared with the empty text; at() throws if the run
    // did not create it.
    EXPECT_NE(synchronised.at(title), copies.count(title) ? copies.at(title) : "");
    EXPECT_EQ(Markers(db, title), std::vector<std::string>{title == std::string("Added") ? "tpl" : "tpl2"});
    char id[16];
    // Two letters, eight hex digits and the terminator take 11 of the 16 bytes; an id of 0x8F6
    // gives "NT000008F6".
    std::snprintf(id, sizeof id, "NT%08X", Find(db, title));
    const ToolRun dump = RunTool(std::string("./rivov dump copies.nsf ") + id, data_dir_.path(), data_dir_.File("dump.err"));
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(DumpedValue(dump.out, "$Class"), "StdLib") << dump.out;
  }
  // Copies made by a synchronisation must be recognised as current by the next one, or each run
  // would save them again.
  Run({&target}, false);
  EXPECT_EQ(revisions(), synchronised) << "a copy the last run made was saved again";
}

// An access control list of one entry and the roles of the given slots.
void StoreAcl(DBHANDLE db, const char* entry, const std::vector<std::pair<uint16_t, const char*>>& roles) {
  DHANDLE acl = NULLHANDLE;
  ASSERT_EQ(AclCreate(&acl), NOERROR);
  ACL_PRIVILEGES privileges{};
  EXPECT_EQ(AclEntryAdd(acl, entry, 3, &privileges, 0), NOERROR);
  for (const auto& [slot, name] : roles) EXPECT_EQ(AclRoleNameSet(acl, slot, name), NOERROR);
  EXPECT_EQ(AclStore(db, acl, 0), NOERROR);
  // AclStore has put the list into the database; the memory from AclCreate still has to be freed
  // here.
  MemFree(acl);
}

// What the list of a database has: whether the entry is there, and the role names of slots
// 0 and 5 ("" for none).
std::string AclSummary(DBHANDLE db, const char* entry) {
  DHANDLE acl = NULLHANDLE;
  // This text matches no expected summary, so a list that cannot be read fails the comparison.
  if (AclRead(db, &acl) != NOERROR) return "<unreadable>";
  uint16_t level = 0, flags = 0;
  ACL_PRIVILEGES privileges{};
  std::string summary = AclEntryGet(acl, entry, &level, &privileges, &flags) == NOERROR ? "entry" : "no entry";
  for (uint16_t slot : {0, 5}) {
    // Cleared for each slot, so a slot without a name adds nothing after the equals sign, as in
    // "entry 0=[Admin] 5=".
    char name[256] = {};
    AclRoleNameGet(acl, slot, name, sizeof name);
    summary += std::string(" ") + std::to_string(slot) + "=" + name;
  }
  MemFree(acl);
  return summary;
}

// Copying the list swaps the entries and the roles. Copying roles alone keeps the target's entry
// but takes over slot 0 and clears slot 5, which the template leaves unnamed. With both switches
// set, the whole list is copied.
TEST_F(DesignSyncTest, AccessControlListOrOnlyItsRoles) {
  StoreAcl(m_template, "CN=Tpl/O=Org", {{0, "[Admin]"}});
  struct Case {
    const char* name;
    HolbSyncSettings settings;
    std::string templateEntry;
    std::string ownEntry;
  };
  const Case cases[] = {
      {"nothing chosen", {}, "no entry 0=[Old] 5=[Gone]", "entry 0=[Old] 5=[Gone]"},
      {"ACL", {false, true, false, false}, "entry 0=[Admin] 5=", "no entry 0=[Admin] 5="},
      {"roles only", {false, false, true, false}, "no entry 0=[Admin] 5=", "entry 0=[Admin] 5="},
      {"ACL wins over roles only", {false, true, true, false}, "entry 0=[Admin] 5=", "no entry 0=[Admin] 5="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHOLBDatabase target(MakeTarget("target.nsf"));
    // The file copy brought the template's list along. This store replaces it, so an entry of
    // CN=Tpl/O=Org found later must come from the run.
    StoreAcl(target.GetHandle(), "CN=Db/O=Org", {{0, "[Old]"}, {5, "[Gone]"}});
    Run({&target}, false, c.settings);
    EXPECT_EQ(AclSummary(target.GetHandle(), "CN=Tpl/O=Org"), c.templateEntry);
    EXPECT_EQ(AclSummary(target.GetHandle(), "CN=Db/O=Org"), c.ownEntry);
  }
}

TEST_F(DesignSyncTest, OptionsIconFlagsAndReplicationSettings) {
  const uint32_t extended[4] = {1, 2, 3, 4}, all[4] = {~0u, ~0u, ~0u, ~0u};
  ASSERT_EQ(DbOptionsSet(m_template, 0x1234, ~0u), NOERROR);
  ASSERT_EQ(NSFDbSetOptionsExt(m_template, extended, all), NOERROR);
  // Read first and written back with one field changed, which leaves the template's replica id and
  // other settings as they were.
  DBREPLICAINFO templateInfo{};
  ASSERT_EQ(DbReplicationInfoGet(m_template, &templateInfo), NOERROR);
  templateInfo.CutoffInterval = 90;
  ASSERT_EQ(DbReplicationInfoSet(m_template, &templateInfo), NOERROR);

  // The second round hides NSFDbGetOptionsExt from the engine. The error must be logged and the
  // extended options left at zero, while the plain options, icon flags and replication settings
  // still arrive.
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "extended options missing" : "extended options there");
    m_lines.clear();
    const DBHANDLE db = MakeTarget("target.nsf");
    DBREPLICAINFO own{};
    DbReplicationInfoGet(db, &own);
    // A file copy shares the template's replica id. Flipping some bits makes the two differ, so
    // the last check can tell that the run took over the cutoff interval, 10 becoming 90, but not
    // the id.
    own.ID.Innards[0] ^= 0x5555;
    own.CutoffInterval = 10;
    ASSERT_EQ(DbReplicationInfoSet(db, &own), NOERROR);
    ASSERT_EQ(DbOptionsSet(db, 0, ~0u), NOERROR);
    const uint32_t none[4] = {};
    ASSERT_EQ(NSFDbSetOptionsExt(db, none, all), NOERROR);
    SetIconFlags(db, "e");

    RivovTestHideExport("NSFDbGetOptionsExt", hidden);
    CHOLBDatabase target(db);
    Run({&target}, false, {true, false, false, true});
    // Shown again right after the run, so later code and tests do not inherit the hidden function.
    RivovTestHideExport("NSFDbGetOptionsExt", 0);

    uint32_t options = 0, copied[4] = {};
    DbOptionsGet(db, &options);
    NSFDbGetOptionsExt(db, copied);
    EXPECT_EQ(options, 0x1234u);
    EXPECT_EQ(copied[3], hidden ? 0u : 4u);
    EXPECT_EQ(Logged(STATUS_ITEM_NOT_FOUND, HUI_LEVEL_ERROR), hidden);
    // Template flags "G7" and the target's own "e" give "7e": the 7 is taken over, the G is not,
    // and the e stays.
    EXPECT_EQ(Text(db, NOTEID_ICON, FIELD_FLAGS), "7e");
    DBREPLICAINFO info{};
    DbReplicationInfoGet(db, &info);
    EXPECT_EQ(info.CutoffInterval, 90);
    EXPECT_EQ(info.ID.Innards[0], own.ID.Innards[0]);
  }
}

}  // namespace
