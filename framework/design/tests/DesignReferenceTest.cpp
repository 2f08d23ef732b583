// Design references on real databases: kept once in a list, told apart from references into
// the scanned database, and shown with the database they resolve to (by server and path,
// by replica id on the context server or the mail server, or by the user's location).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CompositeRecordBuilder.h"
#include "core/messages/FrameworkMessageIds.h"
#include "core/messages/FrameworkMessages.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/references/DesignReference.h"
#include "directory_fixture.h"
#include "fixture_notes.h"
#include "richtext/location/LocationPath.h"
#include "rivov/rivov.h"

using namespace composite_test;

namespace {

// The label ids follow the kinds in order, so adding the kind to the first id gives its message.
// Expected texts are built from this label rather than from fixed wording.
std::string Label(int32_t kind) {
  CKRVString label;
  LoadMessageString(MSG_DESIGN_KIND_LABEL_FIRST + kind, &label);
  return label.GetText();
}

// Takes a non-const pointer because formatting can write to the reference: the replica test reads
// ContextServer after a call and finds the server the lookup reached.
std::string Shown(DesignReference* reference) {
  CKRVString text;
  EXPECT_EQ(FormatDesignReference(reference, &text), 0u);
  return text.GetText();
}

// Passes no location path, so the formatted text of these references carries no "(source: ...)"
// part.
std::unique_ptr<DesignReference> Make(int32_t kind, const char* name) {
  std::unique_ptr<DesignReference> reference;
  EXPECT_EQ(CreateDesignReference(kind, name, nullptr, &reference), 0u);
  return reference;
}

// Gives each test one database opened by plain file name and one opened through a server name,
// plus a second server that only the mail setting leads to.
class DesignReferences : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    // The expected texts contain literal words such as "db" and "source", so the language has to
    // be fixed before anything is formatted.
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    // The mail server's directory lies outside this machine's, where no local lookup finds it.
    mailDirectory_ = data_dir_.path() + "-mail";
    std::filesystem::create_directories(data_dir_.File("srv"));
    std::filesystem::create_directories(mailDirectory_);
    AddressBookFixture book;
    // Each entry maps a server name to a directory, so "CN=Srv/O=Org!!apps.nsf" below opens the
    // file made as "srv/apps.nsf".
    book.AddServer("CN=Srv/O=Org", "srv");
    book.AddServer("CN=Mail/O=Acme", mailDirectory_);
    local_ = rivov::testkit::CreateDatabase("local.nsf");
    // The file is created by its local path, closed, and then opened again by server name, because
    // the tests need a handle that knows its server.
    DbClose(rivov::testkit::CreateDatabase("srv/apps.nsf"));
    ASSERT_EQ(DbOpenByPath("CN=Srv/O=Org!!apps.nsf", &onServer_), NOERROR);
  }
  void TearDown() override {
    DbClose(local_);
    DbClose(onServer_);
    // The mail directory is not inside the data directory, so it is removed here. With an error
    // code passed, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(mailDirectory_, ignored);
  }

  // The replica id of a new database at `path`.
  void NewReplica(const std::string& path, uint32_t replica[2]) {
    // The id comes back through the array because ASSERT_EQ may only be used in a function
    // returning void. `path` may also name a server, as in "CN=Mail/O=Acme!!jo.nsf".
    DBHANDLE db = rivov::testkit::CreateDatabase(path);
    DBREPLICAINFO info{};
    ASSERT_EQ(DbReplicationInfoGet(db, &info), NOERROR);
    replica[0] = info.ID.Innards[0];
    replica[1] = info.ID.Innards[1];
    DbClose(db);
  }

  DBHANDLE local_ = NULLHANDLE;
  DBHANDLE onServer_ = NULLHANDLE;
  std::string mailDirectory_;
};

}  // namespace

TEST(DesignReferenceList, EachReferenceIsKeptOnce) {
  DesignReferenceList list;
  // A macro and an agent of the same name count as one reference, and the entry that remains reads
  // as an agent.
  EXPECT_EQ(AddDesignReference(&list, Make(DESIGN_KIND_V3_MACRO, "Nightly")), 0u);
  EXPECT_EQ(AddDesignReference(&list, Make(DESIGN_KIND_AGENT, "Nightly")), 0u);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetReference(0).Kind, DESIGN_KIND_AGENT);

  // Location, server, database and replica id do not tell references apart; letter case does.
  auto other = Make(DESIGN_KIND_AGENT, "Nightly");
  other->Location.SetCString("Form\\Body");
  other->Server.SetCString("Srv");
  other->Database.SetCString("x.nsf");
  other->ReplicaId[0] = 7;
  // Adding a duplicate still returns 0, so the status does not tell a caller whether the list
  // grew.
  EXPECT_EQ(AddDesignReference(&list, std::move(other)), 0u);
  EXPECT_EQ(AddDesignReference(&list, Make(DESIGN_KIND_AGENT, "NIGHTLY")), 0u);
  auto elsewhere = Make(DESIGN_KIND_AGENT, "Nightly");
  elsewhere->Target.SetCString("other.nsf");
  EXPECT_EQ(AddDesignReference(&list, std::move(elsewhere)), 0u);
  // The three entries are "Nightly", "NIGHTLY" and the "Nightly" whose target is "other.nsf", in
  // the order they were added.
  ASSERT_EQ(list.GetCount(), 3u);
  EXPECT_STREQ(list.GetReference(1).Name, "NIGHTLY");
  EXPECT_STREQ(list.GetReference(2).Target, "other.nsf");
}

TEST_F(DesignReferences, ReferencesIntoTheScannedDatabase) {
  // Named by the referring database's own server and path: no target, so into any database.
  DesignReference own("CN=Srv/O=Org", "apps.nsf", onServer_, DESIGN_KIND_FORM, "Invoice", nullptr);
  EXPECT_TRUE(own.Target.IsEmpty());
  // Server holds the short name, while ContextServer keeps the full one. ContextServerPath ends in
  // "!!", ready for a file path to follow.
  EXPECT_STREQ(own.Server, "Srv");
  EXPECT_STREQ(own.ContextServer, "CN=Srv/O=Org");
  EXPECT_STREQ(own.ContextServerPath, "CN=Srv/O=Org!!");
  bool into = false;
  EXPECT_EQ(IsReferenceToDatabase(own, local_, &into), 0u);
  EXPECT_TRUE(into);

  auto plain = Make(DESIGN_KIND_VIEW, "All");
  // Without a target there is nothing to compare, so even a null database handle gives success and
  // true.
  EXPECT_EQ(IsReferenceToDatabase(*plain, NULLHANDLE, &into), 0u);
  EXPECT_TRUE(into);
  EXPECT_EQ(Shown(plain.get()), Label(DESIGN_KIND_VIEW) + " All");

  // Another database: its target, and not into the scanned one.
  DesignReference other("CN=Srv/O=Org", "sales.nsf", local_, DESIGN_KIND_FORM, "Invoice", nullptr);
  // The target joins the short server name and the path with "!!". The context server stays empty
  // because the referring database was opened without a server.
  EXPECT_STREQ(other.Target, "Srv!!sales.nsf");
  EXPECT_TRUE(other.ContextServer.IsEmpty());
  EXPECT_EQ(IsReferenceToDatabase(other, local_, &into), 0u);
  EXPECT_FALSE(into);
  // No "sales.nsf" is created, yet the check succeeds and answers false for both databases.
  EXPECT_EQ(IsReferenceToDatabase(other, onServer_, &into), 0u);
  EXPECT_FALSE(into);
  CKRVLocationPath path;
  path.Push(6, "Body");
  // An empty server leaves the bare path as the target, without "!!".
  DesignReference found("", "other.nsf", local_, DESIGN_KIND_FORM, "Invoice", &path);
  char location[LOCATION_TEXT_BUFFER] = {};
  path.Format(location);
  EXPECT_EQ(Shown(&found), Label(DESIGN_KIND_FORM) + " Invoice (db: other.nsf) (source: " + location + ")");
  EXPECT_EQ(Shown(&other), Label(DESIGN_KIND_FORM) + " Invoice (db: Srv!!sales.nsf)");
  // Formatting appends to the text it is given, after one space. With an empty text, as in Shown,
  // no space comes first.
  CKRVString text("Uses:");
  EXPECT_EQ(FormatDesignReference(&other, &text), 0u);
  EXPECT_EQ(std::string(text.GetText()), "Uses: " + Label(DESIGN_KIND_FORM) + " Invoice (db: Srv!!sales.nsf)");
}

TEST_F(DesignReferences, ReplicasResolveToTheirDatabase) {
  uint32_t onSrv[2] = {}, local[2] = {}, onMail[2] = {}, nowhere[2] = {0x1234, 0x5678};
  NewReplica("srv/ref.nsf", onSrv);
  NewReplica("lib.nsf", local);
  NewReplica("CN=Mail/O=Acme!!jo.nsf", onMail);

  std::unique_ptr<DesignReference> reference;
  ASSERT_EQ(CreateDesignReferenceEx(onServer_, DESIGN_KIND_SCRIPT_LIBRARY, onSrv, "Lib", nullptr, &reference), 0u);
  // Starts as true so that the expected false can only come from the call.
  bool into = true;
  EXPECT_EQ(IsReferenceToDatabase(*reference, onServer_, &into), 0u);
  EXPECT_FALSE(into);
  EXPECT_EQ(Shown(reference.get()), Label(DESIGN_KIND_SCRIPT_LIBRARY) + " Lib (db: Srv!!ref.nsf)");
  // Here the context server is the short name, unlike the full name kept by a reference built from
  // a server and path.
  EXPECT_STREQ(reference->ContextServer, "Srv");

  // With no kind and no name, only the database part is shown, without a leading space.
  ASSERT_EQ(CreateDesignReferenceEx(local_, DESIGN_KIND_NONE, local, "", nullptr, &reference), 0u);
  EXPECT_EQ(Shown(reference.get()), "(db: lib.nsf)");

  // A replica that is not local is looked for on the mail server.
  ASSERT_EQ(CreateDesignReferenceEx(local_, DESIGN_KIND_NONE, onMail, "", nullptr, &reference), 0u);
  // While no mail server is set the replica is not found, and formatting still succeeds with an
  // empty text.
  EXPECT_EQ(Shown(reference.get()), "");
  // Set only after the first formatting: the same reference then resolves, so a failed lookup is
  // not remembered.
  ASSERT_EQ(EnvironmentSetText("MAILSERVER", "CN=Mail/O=Acme"), NOERROR);
  EXPECT_EQ(Shown(reference.get()), "(db: Mail!!jo.nsf)");
  EXPECT_STREQ(reference->ContextServer, "Mail");

  // An id that resolves nowhere just drops the database part; the label and name are still shown.
  ASSERT_EQ(CreateDesignReferenceEx(onServer_, DESIGN_KIND_FORM, nowhere, "F", nullptr, &reference), 0u);
  EXPECT_EQ(Shown(reference.get()), Label(DESIGN_KIND_FORM) + " F");

  // The user's address book needs no lookup to be shown.
  const uint32_t book[2] = {REPLICA_USER_ADDRESS_BOOK, 0};
  ASSERT_EQ(CreateDesignReferenceEx(local_, DESIGN_KIND_VIEW, book, "People", nullptr, &reference), 0u);
  CKRVString bookText;
  // The address book's text is the message right after the one for the user's mail file.
  LoadMessageString(MSG_USER_MAIL_FILE + 1, &bookText);
  EXPECT_EQ(Shown(reference.get()), Label(DESIGN_KIND_VIEW) + " People (db: " + bookText.GetText() + ")");
}

// The references a rich-text value names, through its hotspots, fields and actions.
TEST(CompositeReferences, HotspotsFieldsAndActionsNameElements) {
  // Rich text inside a hotspot is read for the references its records name themselves.
  const std::string inner = WithType(TYPE_COMPOSITE, Records({HotspotBegin(19, 0, "Inner View"), HotspotEnd()}));
  // Flag 0x10 keeps "Skipped" out, and "Own" lacks the 0x0800 that makes "Shared" a shared field.
  // The first "Address" is given with an explicit length of 8 to keep its trailing zero byte, yet
  // it matches the last one and is listed once. Two action records give a single "$Actions", and
  // the link record gives nothing.
  const std::string value = WithType(
      TYPE_COMPOSITE,
      Records({HotspotBegin(14, 0, std::string("Address\0", 8)), HotspotEnd(), HotspotBegin(14, 0x10, "Skipped"),
               HotspotEnd(), HotspotBegin(27, 0, "Outline"), HotspotEnd(), Field("Shared", 0x0800), Field("Own"),
               HotspotBegin(21, 0, "Nav", 0xFF7E), HotspotEnd(), HotspotBegin(1, 0x80, inner), HotspotEnd(),
               WordRecord(0xFFBE, "action"), WordRecord(0xFFBE, "second"), WordRecord(0xFFF6, "link"),
               HotspotBegin(14, 0, "Address"), HotspotEnd()}));
  KRVSTATUS status = 0;
  CKRVItemComposite composite(value.data(), static_cast<uint32_t>(value.size()), &status);
  ASSERT_EQ(status, 0u);
  CKRVLocationPath path;
  path.Push(6, "Body");
  DesignReferenceList list;
  EXPECT_EQ(composite.CollectReferences(0, &path, NULLHANDLE, &list), 0u);
  std::vector<std::pair<int32_t, std::string>> found;
  for (size_t i = 0; i < list.GetCount(); ++i)
    found.emplace_back(list.GetReference(i).Kind, list.GetReference(i).Name.GetText());
  // The order is that of first appearance in the value. "Inner View", held in the nested rich
  // text, is not among them.
  EXPECT_EQ(found, (std::vector<std::pair<int32_t, std::string>>{{DESIGN_KIND_SUBFORM, "Address"},
                                                                 {DESIGN_KIND_OUTLINE, "Outline"},
                                                                 {DESIGN_KIND_SHARED_FIELD, "Shared"},
                                                                 {DESIGN_KIND_NAVIGATOR, "Nav"},
                                                                 {DESIGN_KIND_SHARED_ACTIONS, "$Actions"}}));
  EXPECT_FALSE(list.GetReference(0).Location.IsEmpty());
  // The collector must take off every entry it pushed, leaving the caller's path with only "Body".
  EXPECT_EQ(path.GetDepth(), 1u);
}
