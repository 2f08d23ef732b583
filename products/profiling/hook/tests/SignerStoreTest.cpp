// The store of signer passwords and its command: what it reads back, which files it
// refuses (readable by others, another user's, a link, damaged), and the command's verbs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "common/SignerCredentials.h"
#include "data_dir.h"
#include "tool_run.h"

namespace {

// Exercises CSignerCredentials in two ways: directly, through Save and Load on one path under the
// test's data directory, and through the samrelsigners program started as a child process. Each
// test begins with the folder but no store in it, then makes its own by saving, by writing raw
// text or by running the command. The direct tests cover the round trip, the refusals and the
// path's derivation; the command's test ends by loading the file the program left.
constexpr char kFirst[] = "0123456789ABCDEF0123456789ABCDEF";
// Lower case on purpose: the command lists this id in upper case, so an id's letter case must not
// matter.
constexpr char kSecond[] = "fedcba9876543210fedcba9876543210";

class SignerStoreTest : public rivov::testkit::PlatformTest {
 protected:
  std::string Store() { return data_dir_.File("Korvane/ProfilerConfig.signers"); }
  // Makes the folder only. The "missing" case and the command's first "list" rely on there being
  // no store yet.
  void SetUp() override { std::filesystem::create_directories(data_dir_.File("Korvane")); }
  // A failed ASSERT here returns from this helper only; the calling test goes on with whatever
  // store there is.
  void SaveBoth() {
    CSignerCredentials store;
    // The space, the line break and the two-byte character would upset a store that wrote
    // passwords raw, one entry to a line.
    store.Set(kFirst, "pass word\nwith a break \xC3\xA9");
    store.Set(kSecond, "");
    ASSERT_EQ(store.Save(Store()), CredentialStatus::Ok);
  }
  // Sets mode 0600 after writing, so a refusal of this file comes from its text and not from its
  // permissions. The temporary stream is closed before chmod runs.
  void Write(const std::string& text) {
    std::ofstream(Store(), std::ios::trunc) << text;
    chmod(Store().c_str(), 0600);
  }
};

TEST_F(SignerStoreTest, ItReadsBackWhatItSavedForItsOwnerOnly) {
  SaveBoth();
  struct stat info {};
  ASSERT_EQ(stat(Store().c_str(), &info), 0);
  // The mask drops the file type bits, leaving read and write for the owner and nothing for group
  // or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  CSignerCredentials store;
  ASSERT_EQ(store.Load(Store()), CredentialStatus::Ok);
  std::string password;
  // Saved under the upper case spelling and looked up in lower case.
  ASSERT_TRUE(store.Find("0123456789abcdef0123456789abcdef", &password));
  EXPECT_EQ(password, "pass word\nwith a break \xC3\xA9");
  // An empty password is still an entry: Find returns true for it, and false only once it has been
  // removed.
  ASSERT_TRUE(store.Find(kSecond, &password));
  EXPECT_EQ(password, "");
  EXPECT_TRUE(store.Remove(kSecond));
  EXPECT_FALSE(store.Find(kSecond, &password));
}

TEST_F(SignerStoreTest, UnsafeOrDamagedStoresAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> make;
    CredentialStatus status;
  };
  // The password part is four hex digits. The "odd hex" case has three, which cannot form whole
  // bytes.
  const std::string first = std::string(kFirst) + " 7077\n";
  const Case cases[] = {
      {"missing", [] {}, CredentialStatus::Missing},
      {"readable by the group",
       [&] {
         SaveBoth();
         chmod(Store().c_str(), 0640);
       },
       CredentialStatus::NotPrivate},
      {"writable by others",
       [&] {
         SaveBoth();
         // Write permission without read is enough for a refusal, so the check cannot look at read
         // bits alone.
         chmod(Store().c_str(), 0602);
       },
       CredentialStatus::NotPrivate},
      {"a link",
       [&] {
         SaveBoth();
         // The link's target is the file just saved, still the user's own and with mode 0600, so
         // it is the link itself that gets refused.
         std::filesystem::rename(Store(), Store() + ".real");
         std::filesystem::create_symlink(Store() + ".real", Store());
       },
       CredentialStatus::NotPrivate},
      {"a folder", [&] { std::filesystem::create_directory(Store()); }, CredentialStatus::NotPrivate},
      {"no header", [&] { Write(first); }, CredentialStatus::Damaged},
      {"a short id", [&] { Write("RIVOVSIGNERS 1\n0123 7077\n"); }, CredentialStatus::Damaged},
      {"odd hex", [&] { Write("RIVOVSIGNERS 1\n" + std::string(kFirst) + " 707\n"); }, CredentialStatus::Damaged},
      {"no password", [&] { Write("RIVOVSIGNERS 1\n" + std::string(kFirst) + "\n"); }, CredentialStatus::Damaged},
      {"well formed", [&] { Write("RIVOVSIGNERS 1\n" + first); }, CredentialStatus::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a file, a link or a folder here. Removing a link leaves its
    // target in place, hence the separate removal of the ".real" file.
    std::filesystem::remove_all(Store());
    std::filesystem::remove(Store() + ".real");
    c.make();
    CSignerCredentials store;
    EXPECT_EQ(store.Load(Store()), c.status);
    // A refused store must also come back empty, not with the entries read before the damage was
    // met.
    EXPECT_EQ(store.Entries().size(), c.status == CredentialStatus::Ok ? 1u : 0u);
  }
  if (geteuid() == 0) {  // only root can give the file away
    SaveBoth();
    // The ids need only differ from the running user's. The mode stays 0600, so ownership alone
    // decides the result.
    ASSERT_EQ(chown(Store().c_str(), 4242, 4242), 0);
    CSignerCredentials store;
    EXPECT_EQ(store.Load(Store()), CredentialStatus::NotPrivate);
  }
}

TEST_F(SignerStoreTest, ItsPathIsTheConfigurationDatabasesWithAnotherExtension) {
  EXPECT_EQ(CSignerCredentials::PathFor("/data/Korvane/ProfilerConfig.nsf"), "/data/Korvane/ProfilerConfig.signers");
  // The dot in "v1.2" belongs to a folder. Cutting at the path's last dot would give
  // "/data/v1.signers".
  EXPECT_EQ(CSignerCredentials::PathFor("/data/v1.2/config"), "/data/v1.2/config.signers");
}

TEST_F(SignerStoreTest, TheCommandSetsListsAndRemovesPasswords) {
  // The command is expected in the same folder as the running test program, which Linux names
  // through this link.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/samrelsigners";
  const std::string err = data_dir_.File("err.txt");
  const std::string input = data_dir_.File("input.txt");
  // Feeds `text` to the command as standard input through a file; the quotes keep paths with
  // spaces whole.
  auto run = [&](const std::string& arguments, const std::string& text) {
    std::ofstream(input, std::ios::trunc) << text;
    return RunTool("'" + program + "' " + arguments + " <'" + input + "'", data_dir_.path(), err);
  };
  struct Case {
    std::string arguments;
    std::string input;
    int code;
    std::string printed;
  };
  // The order matters, as each case works on the store the earlier ones left: the second removal
  // of one id fails because the first succeeded. Exit code 1 goes with a missing store or entry, 2
  // with wrong arguments.
  const Case cases[] = {
      {"list", "", 1, "samrelsigners: the signer store does not exist\n"},
      {"set " + std::string(kFirst), "secret\n", 0, ""},
      {"set " + std::string(kSecond), "other\n", 0, ""},
      {"list", "", 0, std::string(kFirst) + "\nFEDCBA9876543210FEDCBA9876543210\n"},
      {"remove " + std::string(kSecond), "", 0, ""},
      {"remove " + std::string(kSecond), "", 1, "samrelsigners: no password is stored for that document\n"},
      {"list", "", 0, std::string(kFirst) + "\n"},
      {"set 0123", "", 2,
       "samrelsigners: not a document id: 0123\nusage: samrelsigners set DOCUMENT-ID | remove DOCUMENT-ID | list\n"},
      {"", "", 2, "usage: samrelsigners set DOCUMENT-ID | remove DOCUMENT-ID | list\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun result = run(c.arguments, c.input);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.Printed(), c.printed);
  }
  CSignerCredentials store;
  ASSERT_EQ(store.Load(Store()), CredentialStatus::Ok);
  std::string password;
  ASSERT_TRUE(store.Find(kFirst, &password));
  // The input was "secret" and a line break; the break is not part of the password.
  EXPECT_EQ(password, "secret");
}

}  // namespace
