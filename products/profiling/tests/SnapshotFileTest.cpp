// The snapshot file: what the hook writes, that the viewer reads it back as written, and
// that damaged or foreign files are refused without reading past their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "SamrelFixture.h"
#include "common/LSProfileApp.h"
#include "common/ProfileResults.h"
#include "common/SamrelMessageIds.h"
#include "common/SnapshotContents.h"
#include "common/SnapshotFile.h"
#include "common/SnapshotRecords.h"
#include "damage_mutator.h"
#include "data_dir.h"
#include "tool_run.h"

namespace {

using samrel_test::Clock;
using samrel_test::Module;
using samrel_test::Picture;

// Writes profiling runs to disk, loads them into the viewer's model and compares both sides, then
// alters the stored bytes and expects a particular refusal. Tests of whole runs start from
// SmallRun or a run built in place, write it with WriteReport and read it with
// CProfileResults::LoadSnapshotFile. Bytes and Store carry the raw content out and back for
// damage. Trees with impossible times are encoded directly with EncodeSnapshot. The offsets, sizes
// and pictures spelled out here tie the tests to the present layout and the fixture's clock.
class SnapshotFile : public rivov::testkit::PlatformTest {
 protected:
  std::string Path(const char* name = "run.qvf") const { return data_dir_.File(name); }

  damage::Bytes Bytes(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return damage::Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void Store(const std::string& path, const damage::Bytes& bytes) const {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before a caller opens the file again.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  // A run of two procedures with lines, a nested call and one message.
  std::unique_ptr<CLSProfileApp> SmallRun() const {
    auto profile = std::make_unique<CLSProfileApp>("nhksamrel", "", 0, Clock());
    profile->data.AddModule(Module('A'));
    profile->data.AddModule(Module('B'));
    // Only modules of a filtered database are written, apart from the design caches, so without
    // this entry A and B would be missing from the file.
    profile->filterDatabases.emplace_back("apps.nsf");
    profile->EnterFunction(1, 'A');
    profile->LineEvent(1, 'A', 3);
    profile->EnterFunction(1, 'B');
    profile->ExitFunction();
    profile->ExitFunction();
    profile->messages.emplace_back("Could not instrument Initialize");
    return profile;
  }
};

// The fixed part of the layout, without modules, calls or messages. The fields that
// RefusedFilesLeaveAnEmptyModel overwrites at 12, 16 and 24 lie inside these 36 bytes, so a change
// of layout concerns both tests.
TEST_F(SnapshotFile, AnEmptyRunIsThirtySixBytes) {
  CLSProfileApp profile("nhksamrel", "", 0, Clock());
  ASSERT_TRUE(profile.WriteReport(Path().c_str(), true));
  EXPECT_EQ(std::filesystem::file_size(Path()), 36u);
}

TEST_F(SnapshotFile, WrittenRunReadsBackAsWritten) {
  auto profile = SmallRun();
  profile->data.AddModule(Module('A', "apps.nsf", "second registration"));
  profile->EnterFunction(1, 'B');  // still open when written
  // 300 characters are more than an eight-bit length can hold; a length cut to one byte would come
  // back as 44.
  profile->messages.emplace_back(std::string(300, 'm').c_str());
  ASSERT_TRUE(profile->WriteReport(Path().c_str(), true));

  CProfileResults results;
  ASSERT_EQ(results.LoadSnapshotFile(Path().c_str()).status, SnapshotStatus::Ok);
  EXPECT_EQ(results.GetFrequency(), 1000);
  EXPECT_EQ(Picture(results.GetCalls()), Picture(profile->data.GetRootCalls()));
  // Two equally wrong trees would also match above, so the tree is spelled out too. The second B
  // was entered after A had ended, which makes it a root call, and its time is 0 because it was
  // not left.
  EXPECT_EQ(Picture(results.GetCalls()), "^A#50{3:1/30}(B#10) ^B#0");
  ASSERT_EQ(results.GetErrors().size(), 2u);
  EXPECT_STREQ(results.GetErrors()[0], "Could not instrument Initialize");
  EXPECT_EQ(results.GetErrors()[1].GetLength(), 300u);
  ASSERT_EQ(results.GetFunctions().size(), 2u);
  const ProfiledModule& read = *results.GetFunctions().begin()->second;
  const auto expected = Module('A');
  const ProfiledModule& written = *expected;
  EXPECT_STREQ(read.procedureName, "A") << "the first registration is kept";
  EXPECT_STREQ(read.databasePath, written.databasePath);
  EXPECT_STREQ(read.itemName, written.itemName);
  EXPECT_STREQ(read.noteTitle, written.noteTitle);
  EXPECT_STREQ(read.moduleName, written.moduleName);
  EXPECT_EQ(read.noteId, written.noteId);
  EXPECT_EQ(read.recordIndex, written.recordIndex);
  EXPECT_EQ(read.procedureFlags, written.procedureFlags);
  EXPECT_EQ(0, std::memcmp(read.databaseId, written.databaseId, sizeof read.databaseId));
  EXPECT_EQ(0, std::memcmp(read.noteTime, written.noteTime, sizeof read.noteTime));
}

TEST_F(SnapshotFile, OnlyFilterAndDesignCacheDatabasesAreWritten) {
  struct Case {
    const char* database;
    const char* server;
    bool written;
  };
  // The filter entry matches whatever the case of the letters, while the design cache names match
  // only in lower case. On a server the module's database has to carry the server's name: with
  // "Srv", "Srv!!apps.nsf" matches the entry "apps.nsf" and plain "apps.nsf" does not.
  const Case cases[] = {
      {"apps.nsf", "", true},          {"APPS.NSF", "", true},    {"other.nsf", "", false},
      {"cache.dsk", "", true},         {"cache.ndk", "", true},   {"CACHE.DSK", "", false},
      {"Srv!!apps.nsf", "Srv", true},  {"apps.nsf", "Srv", false},
  };
  for (const Case& c : cases) {
    CLSProfileApp profile("nhksamrel", c.server, 0, Clock());
    profile.filterDatabases.emplace_back("apps.nsf");
    profile.data.AddModule(Module('A', c.database));
    ASSERT_TRUE(profile.WriteReport(Path().c_str(), true));
    CProfileResults results;
    ASSERT_EQ(results.LoadSnapshotFile(Path().c_str()).status, SnapshotStatus::Ok);
    EXPECT_EQ(results.GetFunctions().size(), c.written ? 1u : 0u) << c.database << " on " << c.server;
  }
}

TEST_F(SnapshotFile, FailedWriteAnswersFalseAndLeavesNoFile) {
  auto profile = SmallRun();
  EXPECT_FALSE(profile->WriteReport(data_dir_.File("missing/run.qvf").c_str(), true));
  // A folder under the target name makes the write fail in a directory that can itself be written,
  // so a temporary file could be left beside it.
  std::filesystem::create_directory(Path("target"));
  EXPECT_FALSE(profile->WriteReport(Path("target").c_str(), true)) << "a folder is not replaced";
  EXPECT_TRUE(std::filesystem::is_directory(Path("target")));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir_.path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".tmp"); }), 0);
}

TEST_F(SnapshotFile, RefusedFilesLeaveAnEmptyModel) {
  ASSERT_TRUE(SmallRun()->WriteReport(Path().c_str(), true));
  const damage::Bytes valid = Bytes(Path());
  // Works on a fresh copy and keeps its length, so one case does not carry over to the next. The
  // offset plus the bytes must lie inside the valid file.
  auto changed = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    damage::Bytes copy = valid;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
    return copy;
  };
  damage::Bytes trailing = valid;
  trailing.push_back(0);
  // After the header: the module count at 24, the first module's database path at 36.
  struct Case {
    const char* name;
    damage::Bytes bytes;
    SnapshotStatus status;
    KRVSTATUS message;
  };
  // Numbers are stored low byte first: {0, 0, 1, 0} is a count of 65536, four times 0xFF is -1,
  // and {0x01, 0x04} is a length of 1025. Versions 1 and 3 are both refused, so the version must
  // match and not merely be high enough.
  const Case cases[] = {
      {"bad magic", changed(0, {'q'}), SnapshotStatus::NotASnapshot, MSG_SAMREL_NOT_A_SNAPSHOT},
      {"version 1", changed(12, {1}), SnapshotStatus::OtherVersion, MSG_SAMREL_OTHER_VERSION},
      {"version 3", changed(12, {3}), SnapshotStatus::OtherVersion, MSG_SAMREL_OTHER_VERSION},
      {"frequency 0", changed(16, {0, 0, 0, 0, 0, 0, 0, 0}), SnapshotStatus::BadFrequency, MSG_SAMREL_NOT_A_SNAPSHOT},
      {"negative count", changed(24, {0xFF, 0xFF, 0xFF, 0xFF}), SnapshotStatus::CountTooLarge,
       MSG_SAMREL_NOT_A_SNAPSHOT},
      {"count beyond the file", changed(24, {0, 0, 1, 0}), SnapshotStatus::CountTooLarge, MSG_SAMREL_NOT_A_SNAPSHOT},
      {"text without its NUL", changed(36, {0, 0}), SnapshotStatus::BadText, MSG_SAMREL_NOT_A_SNAPSHOT},
      {"text of 1025 bytes", changed(36, {0x01, 0x04}), SnapshotStatus::TextTooLong, MSG_SAMREL_NOT_A_SNAPSHOT},
      {"bytes after the messages", trailing, SnapshotStatus::TrailingBytes, MSG_SAMREL_NOT_A_SNAPSHOT},
  };
  for (const Case& c : cases) {
    Store(Path("bad.qvf"), c.bytes);
    CProfileResults results;
    // Loads a good snapshot first, so the emptiness checked below shows that a refusal clears the
    // earlier results and not merely that nothing was added.
    ASSERT_EQ(results.LoadSnapshotFile(Path().c_str()).status, SnapshotStatus::Ok);
    const SnapshotLoadResult result = results.LoadSnapshotFile(Path("bad.qvf").c_str());
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(result.messageId, c.message) << c.name;
    EXPECT_TRUE(results.GetCalls().empty() && results.GetFunctions().empty() && results.GetErrors().empty() &&
                results.GetAggregates().empty() && results.GetTotalTicks() == 0)
        << c.name;
  }
}

// Times a damaged file could hold: none below 0, no callees longer than their caller (a self
// time below 0), and none whose sum the viewer makes could pass 64 bits; counts of many
// calls add up past 32 bits.
TEST_F(SnapshotFile, NegativeTimesAndTimesPastSixtyFourBitsAreDamage) {
  using samrel_test::Call;
  using samrel_test::Owned;
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  constexpr int32_t kMostCount = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* name;
    std::function<FunctionCallList()> calls;
    SnapshotStatus status;
  };
  // The numbers sit at the limits. Under a caller of 10, callees of 6 + 4 pass and 6 + 5 are
  // refused. kMost - 1 for A plus 1 for B reaches exactly the largest 64-bit value and passes,
  // while root calls of kMost and 1 go one past it. The overflowing callees hang under an open
  // caller (0), so the rule on callees longer than their caller does not catch them.
  const Case cases[] = {
      {"negative elapsed", [] { return Owned(Call('A', 10, Owned(Call('B', -1)))); }, SnapshotStatus::NegativeTime},
      {"negative line ticks", [] { return Owned(Call('A', 10, {}, {{3, {1, -5}}})); }, SnapshotStatus::NegativeTime},
      {"negative line count", [] { return Owned(Call('A', 10, {}, {{3, {-1, 5}}})); }, SnapshotStatus::NegativeTime},
      {"root calls past 64 bits", [] { return Owned(Call('A', kMost), Call('A', 1)); }, SnapshotStatus::TimesTooLarge},
      {"callees past 64 bits", [] { return Owned(Call('A', 0, Owned(Call('B', kMost), Call('B', kMost)))); },
       SnapshotStatus::TimesTooLarge},
      {"line ticks past 64 bits",
       [] { return Owned(Call('A', 1, {}, {{3, {1, kMost}}}), Call('A', 1, {}, {{3, {1, 1}}})); },
       SnapshotStatus::TimesTooLarge},
      {"the largest times", [] { return Owned(Call('A', kMost - 1, Owned(Call('B', 1)))); }, SnapshotStatus::Ok},
      // A callee cannot outlast its caller; a caller still open when written (0) lasted its callees.
      {"a callee longer than its caller", [] { return Owned(Call('A', 10, Owned(Call('B', 137)))); },
       SnapshotStatus::CalleesTooLong},
      {"callees together longer", [] { return Owned(Call('A', 10, Owned(Call('B', 6), Call('B', 5)))); },
       SnapshotStatus::CalleesTooLong},
      {"deep down", [] { return Owned(Call('A', 10, Owned(Call('B', 9, Owned(Call('B', 10)))))); },
       SnapshotStatus::CalleesTooLong},
      {"callees as long as their caller", [] { return Owned(Call('A', 10, Owned(Call('B', 6), Call('B', 4)))); },
       SnapshotStatus::Ok},
      {"an open caller", [] { return Owned(Call('A', 0, Owned(Call('A', 0, Owned(Call('B', 8))), Call('B', 5)))); },
       SnapshotStatus::Ok},
      {"line counts past 32 bits",
       [] { return Owned(Call('A', 1, {}, {{3, {kMostCount, 1}}}), Call('A', 1, {}, {{3, {kMostCount, 1}}})); },
       SnapshotStatus::Ok},
  };
  const auto a = Module('A'), b = Module('B');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Goes around CLSProfileApp to store times that a recorded run would not give. Encoding and
    // writing succeed even for impossible trees; the refusal belongs to loading.
    ASSERT_TRUE(WriteSnapshotBytes(Path().c_str(), EncodeSnapshot(1000, {a.get(), b.get()}, c.calls(), {})));
    CProfileResults results;
    const SnapshotLoadResult loaded = results.LoadSnapshotFile(Path().c_str());
    EXPECT_EQ(loaded.status, c.status);
    if (c.status != SnapshotStatus::Ok) {
      EXPECT_EQ(loaded.messageId, MSG_SAMREL_NOT_A_SNAPSHOT);
      EXPECT_TRUE(results.GetCalls().empty() && results.GetAggregates().empty() && results.GetTotalTicks() == 0);
      continue;
    }
    // Self time is what remains of a call after its callees. An open caller is stored as 0, and
    // subtracting from that as it stands would give a negative value, 0 - 8 for the inner A of "an
    // open caller".
    for (const auto& [key, aggregate] : results.GetAggregates()) EXPECT_GE(aggregate->selfTime, 0) << key.second;
    const CAggregateTimes& first = *results.GetAggregates().at({1, 'A'});
    if (first.lines.count(3)) {
      // Two calls with 2147483647 each add up to 4294967294. The factor is widened first because
      // the product would overflow an int.
      EXPECT_EQ(first.lines.at(3).count, 2 * int64_t{kMostCount});
    }
  }
}

TEST_F(SnapshotFile, MessagesNameWhatWasRefused) {
  SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
  CProfileResults results;
  const SnapshotLoadResult missing = results.LoadSnapshotFile(Path("none.qvf").c_str());
  EXPECT_EQ(missing.messageId, MSG_SAMREL_CANNOT_OPEN_RESULTS);
  EXPECT_EQ(std::string(missing.message), "Error (0x2): Could not open results file '" + Path("none.qvf") + "'");
  Store(Path(), damage::Bytes(20, 'x'));
  EXPECT_STREQ(results.LoadSnapshotFile(Path().c_str()).message,
               "Error ( 1281B ): The file selected is not a valid Korvane Samrel Snapshot.");
}

// The printer of the main job says why it refused a file, in the texts the viewer shows.
TEST_F(SnapshotFile, ThePrinterNamesWhatItRefused) {
  ASSERT_TRUE(SmallRun()->WriteReport(Path().c_str(), true));
  const damage::Bytes valid = Bytes(Path());
  Store(Path("cut.qvf"), damage::Bytes(valid.begin(), valid.end() - 30));
  const struct {
    const char* file;
    std::string printed;
  } cases[] = {
      {"cut.qvf", "Error ( 1281B ): The file selected is not a valid Korvane Samrel Snapshot."},
      {"none.qvf", "Error (0x2): Could not open results file '" + Path("none.qvf") + "'"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool("./samrelsnapshot '" + Path(c.file) + "'", data_dir_.path(), Path("err.txt"));
    EXPECT_EQ(run.code, 1) << c.file;
    // Compares the whole error output, so a further line or warning from the tool fails the test.
    EXPECT_EQ(run.err, "samrelsnapshot: " + Path(c.file) + ": " + c.printed + "\n");
  }
  const ToolRun printed = RunTool("./samrelsnapshot '" + Path() + "'", data_dir_.path(), Path("err.txt"));
  EXPECT_EQ(printed.code, 0) << printed.err;
  EXPECT_NE(printed.out.find("Library: A"), std::string::npos) << printed.out;
}

TEST_F(SnapshotFile, DamageNeverReadsPastTheFile) {
  ASSERT_TRUE(SmallRun()->WriteReport(Path().c_str(), true));
  const damage::Bytes valid = Bytes(Path());
  // No shortened copy may pass, since a complete snapshot has no optional end. A refusal also has
  // to leave the contents empty, so that no half-read tree remains.
  damage::ForEachTruncation(valid, [](const damage::Bytes& bytes) {
    SnapshotContents contents;
    EXPECT_NE(DecodeSnapshot(bytes.data(), bytes.size(), &contents), SnapshotStatus::Ok) << bytes.size();
    EXPECT_TRUE(contents.calls.empty() && contents.modules.empty() && contents.messages.empty());
  });
  // A changed byte can still give a valid snapshot, for instance another letter in a message, so
  // Ok is accepted here and only refused copies are checked for emptiness.
  damage::ForEachMutation(valid, [](const damage::Bytes& bytes) {
    SnapshotContents contents;
    if (DecodeSnapshot(bytes.data(), bytes.size(), &contents) == SnapshotStatus::Ok) return;
    EXPECT_TRUE(contents.calls.empty() && contents.modules.empty() && contents.messages.empty());
  });
  // Through the file: a cut in the middle of the call tree.
  Store(Path("cut.qvf"), damage::Bytes(valid.begin(), valid.end() - 30));
  CProfileResults results;
  EXPECT_EQ(results.LoadSnapshotFile(Path("cut.qvf").c_str()).messageId, MSG_SAMREL_NOT_A_SNAPSHOT);
}

TEST(SnapshotLines, ReadLinesAreOrderedAndTheLastOfALineStays) {
  FunctionCallList calls;
  calls.emplace_back(1, 'A');
  calls[0].lines.Assign({{5, {1, 10}}, {3, {1, 20}}, {5, {2, 30}}, {4, {1, 40}}});
  EXPECT_EQ(Picture(calls), "A#0{3:1/20,4:1/40,5:2/30}");
}

TEST_F(SnapshotFile, DeepCallTreesAreBoundedNotRecursed) {
  struct Case {
    uint32_t depth;
    SnapshotStatus status;
  };
  // The second depth is one past the limit, which has to stay at 50000 or more for the first case
  // to pass.
  for (const Case& c : {Case{50000, SnapshotStatus::Ok}, Case{SNAPSHOT_MAX_NESTING + 1, SnapshotStatus::TooDeep}}) {
    CLSProfileApp profile("nhksamrel", "", 0, Clock());
    // No call is left, so each becomes the callee of the one before and the tree is a single
    // chain. The limit applies on reading; writing the deeper chain has to succeed.
    for (uint32_t level = 0; level < c.depth; ++level) profile.EnterFunction(1, 'A');
    ASSERT_TRUE(profile.WriteReport(Path().c_str(), true));
    CProfileResults results;
    EXPECT_EQ(results.LoadSnapshotFile(Path().c_str()).status, c.status) << c.depth;
    uint32_t depth = 0;
    // Follows the first child by pointer instead of recursing, as a chain this deep could exhaust
    // the stack. After a refusal the root list is empty and the depth stays 0.
    for (const FunctionCallList* level = &results.GetCalls(); !level->empty(); level = &(*level)[0].children)
      ++depth;
    EXPECT_EQ(depth, c.status == SnapshotStatus::Ok ? c.depth : 0u);
  }
}

}  // namespace
