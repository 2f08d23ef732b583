// Finding templates and the databases that inherit from them below a server's root and
// the local data directory.
#include <filesystem>

#include "HolbFixture.h"
#include "core/messages/FrameworkMessageIds.h"
#include "directory_fixture.h"
#include "engine/copy/TemplateSearch.h"

namespace {

// Builds a small set of databases on disk and checks the three inheritance searches against it.
// SetUp registers a server directory in an address book, fills that directory and the local data
// directory, and closes each handle it opens before the test runs. The test then passes the same
// m_roots to each search and compares both the status and the paths written to the output
// argument.
class TemplateSearchTest : public HolbFixture {
 protected:
  void SetUp() override {
    HolbFixture::SetUp();
    m_serverDir = data_dir_.File("srvdata");
    std::filesystem::create_directories(m_serverDir + "/deep");
    std::filesystem::create_directories(data_dir_.File("apps"));
    AddressBookFixture book;
    // Registered under the full name, while m_roots uses the short form "Srv/Org!!". Results are
    // relative to m_serverDir: srvdata/deep/srvlib.ntf is expected back as
    // Srv/Org!!deep/srvlib.ntf.
    book.AddServer("CN=Srv/O=Org", m_serverDir);
    Make("srvdata/deep/srvlib.ntf", "SrvLib", "");
    Make("apps/std.ntf", "StdLib", "");
    Make("apps/child.ntf", "ChildLib", "StdLib");
    Make("apps/copy.ntf", "", "StdLib");
    const DBHANDLE orders = MakeDatabase("apps/orders.nsf", "Orders", "");
    // The template name sits on a form here, not on the database, so orders.nsf must turn up in
    // the element search and not among the two databases found for StdLib.
    AddNote(orders, NOTE_CLASS_FORM, "Order", {{"$Class", "StdLib"}});
    DbClose(orders);
    const DBHANDLE other = MakeDatabase("other.nsf", "Other", "");
    // Names a different template, so a search that ignored the value of $Class would return two
    // paths instead of one.
    AddNote(other, NOTE_CLASS_FORM, "Order", {{"$Class", "Else"}});
    DbClose(other);
  }
  void Make(const std::string& path, const std::string& name, const std::string& inherits) {
    DbClose(MakeDatabase(path, path, name, inherits));
  }
  std::string m_serverDir;
  const HolbPathList m_roots{CKRVString("Srv/Org!!"), CKRVString("")};
};

TEST_F(TemplateSearchTest, TemplatesAndInheritingDatabases) {
  struct Case {
    const char* name;
    const char* templateName;
    KRVSTATUS status;
    const char* path;
  };
  const Case byName[] = {
      {"on the server", "SrvLib", NOERROR, "Srv/Org!!deep/srvlib.ntf"},
      {"local", "StdLib", NOERROR, "apps/std.ntf"},
      {"no such template", "None", MSG_ENTRY_NOT_FOUND, ""},
      {"names compare exactly", "stdlib", MSG_ENTRY_NOT_FOUND, ""},
  };
  for (const Case& c : byName) {
    SCOPED_TRACE(c.name);
    CKRVString path;
    EXPECT_EQ(FindTemplateByName(m_roots, CKRVString(c.templateName), &path), c.status);
    EXPECT_STREQ(path, c.path);
  }

  HolbPathList paths;
  EXPECT_EQ(FindInheritingDatabases(m_roots, CKRVString("StdLib"), &paths), NOERROR);
  EXPECT_EQ(paths.size(), 2u);
  // EXPECT_EQ lets the test go on after a wrong count, so the indexing needs its own guard.
  if (paths.size() == 2) {
    EXPECT_STREQ(paths[0], "apps/child.ntf");
    EXPECT_STREQ(paths[1], "apps/copy.ntf");
  }
  // The list is reused; without this the empty check below would see the paths of the search
  // before.
  paths.clear();
  EXPECT_EQ(FindInheritingDatabases(m_roots, CKRVString("None"), &paths), MSG_ENTRY_NOT_FOUND);
  EXPECT_TRUE(paths.empty());

  EXPECT_EQ(FindElementInheritingDatabases(m_roots, CKRVString("StdLib"), &paths), NOERROR);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_STREQ(paths[0], "apps/orders.nsf");
  paths.clear();
  EXPECT_EQ(FindElementInheritingDatabases(m_roots, CKRVString("None"), &paths), MSG_ENTRY_NOT_FOUND);
}

}  // namespace
