// The client's run as the data directory keeps it: written and read back whole, a damaged
// run file taken for no run, and the parts merged in the order they were written, a part
// that cannot be read left out and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/LSProfileApp.h"
#include "common/ProfileResults.h"
#include "data_dir.h"
#include "HookFixture.h"
#include "hook/ClientRunStore.h"

namespace {

// Exercises the run store alone, without a queue or a hook application. The store and Folder()
// name the same directory, which lets the tests put damaged or foreign files beside those the
// store writes. One test covers the run file, the other the part files, which are found by run id
// and merged into a snapshot that is loaded again to check it. Both end by removing what was
// stored.
class ClientRunStoreTest : public rivov::testkit::PlatformTest {
 protected:
  std::string Folder() const { return data_dir_.File(CLIENT_RUN_FOLDER); }
  CClientRunStore store_{data_dir_.File(CLIENT_RUN_FOLDER)};
};

TEST_F(ClientRunStoreTest, ARunIsReadBackAsWrittenAndDamageIsNoRun) {
  EXPECT_FALSE(store_.Read());
  const ClientRun run{CClientRunStore::NewRunId(), 3, "C:\\data\\orders.nsf"};
  ASSERT_TRUE(store_.Write(run));
  EXPECT_EQ(store_.Read(), run);
  // Write refuses what could not be read back: the file has one field to a line, so a line break
  // within the path would shift the rest.
  EXPECT_FALSE(store_.Write(ClientRun{"not an id", 3, ""}));
  EXPECT_FALSE(store_.Write(ClientRun{run.id, 3, "two\nlines"}));
  // Four lines, each ended by a line feed: heading, run id, number, path. The cases below mostly
  // break one of these at a time.
  const std::string valid = "KORVANE SAMREL RUN 1\n" + run.id + "\n3\norders.nsf\n";
  const std::string damaged[] = {
      "",
      valid.substr(0, valid.size() - 1),                        // the last line cut
      "KORVANE SAMREL RUN 2\n" + run.id + "\n3\norders.nsf\n",  // another format
      "KORVANE SAMREL RUN 1\nXYZ\n3\norders.nsf\n",             // no id
      "KORVANE SAMREL RUN 1\n" + run.id + "\n99999999\norders.nsf\n",
      "KORVANE SAMREL RUN 1\n" + run.id + "\n-3\norders.nsf\n",
      "KORVANE SAMREL RUN 1\n" + run.id + "\n3\norders.nsf\nmore\n",
      std::string("KORVANE SAMREL RUN 1\n") + run.id + "\n3\nord\0ers.nsf\n",
      valid + std::string(5000, 'x') + "\n",
  };
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.substr(0, 40));
    // Opening the stream empties the file, so each case stands alone; the folder exists since the
    // Write above.
    std::ofstream(Folder() + "/" + CLIENT_RUN_FILE, std::ios::binary) << bytes;
    EXPECT_FALSE(store_.Read());
  }
  // The last damaged file is still there, so removal must work without a readable run.
  store_.RemoveRun();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/" + CLIENT_RUN_FILE));
}

TEST_F(ClientRunStoreTest, PartsAreMergedInOrderAndADamagedOneIsNamed) {
  const std::string id = CClientRunStore::NewRunId();
  ASSERT_TRUE(store_.Write(ClientRun{id, 3, "apps.nsf"}));
  // Two parts of one run, each with a single call: procedure 65 ('A') is written first, then 66
  // ('B').
  for (uint32_t procedure : {'A', 'B'}) {
    auto profile = hook_test::MakeProfile();
    auto module = std::make_unique<ProfiledModule>();
    module->key = {1, procedure};
    module->databasePath.AssignCString("apps.nsf");
    // The profile takes ownership here, so the module is filled in before.
    profile->data.AddModule(std::move(module));
    profile->filterDatabases.emplace_back("apps.nsf");
    profile->EnterFunction(1, procedure);
    profile->ExitFunction();
    ASSERT_TRUE(profile->WriteReport(store_.NewPartPath(id).c_str(), true));
  }
  // This part carries the run's own id, so the merge meets it and must report it; the next file
  // has a fresh id and must be passed over without an error.
  const std::string damaged = store_.NewPartPath(id);
  std::ofstream(damaged, std::ios::binary) << "QVFReport;)";
  std::ofstream(store_.NewPartPath(CClientRunStore::NewRunId()), std::ios::binary) << "another run's part";
  const std::string report = data_dir_.File("report.qvf");
  ASSERT_TRUE(store_.MergeParts(id, report.c_str(), 1000));
  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(report.c_str()).status, SnapshotStatus::Ok);
  ASSERT_EQ(results.GetCalls().size(), 2u);
  // The calls must follow the order of writing, A before B.
  EXPECT_EQ(results.GetCalls()[0].procedureId, uint32_t{'A'});
  EXPECT_EQ(results.GetCalls()[1].procedureId, uint32_t{'B'});
  EXPECT_EQ(results.GetFunctions().size(), 2u);
  // One error only: the damaged part is named, the other run's part is not.
  ASSERT_EQ(results.GetErrors().size(), 1u);
  EXPECT_EQ(std::string(results.GetErrors()[0]),
            "A part of the Samrel run could not be read and was left out: " +
                std::filesystem::path(damaged).filename().string());
  // Takes the other run's part as well, or the folder would not end up empty.
  store_.RemoveParts();
  store_.RemoveRun();
  EXPECT_TRUE(std::filesystem::is_empty(Folder()));
}

}  // namespace
