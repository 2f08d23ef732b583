// The result model: aggregates of every procedure over the call tree of a loaded snapshot,
// and times in either display unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SamrelFixture.h"
#include "common/ProfileResults.h"
#include "common/SnapshotFile.h"
#include "data_dir.h"

namespace {

using samrel_test::Call;
using samrel_test::Owned;
using samrel_test::Module;

// The module id is 1 throughout, so a letter alone names a procedure in the lookups.
constexpr FunctionKey Key(char procedure) { return {1, static_cast<uint32_t>(procedure)}; }

class ProfileResults : public rivov::testkit::PlatformTest {
 protected:
  // Writes the records and calls as a snapshot of `frequency` and loads it.
  void Load(std::vector<std::unique_ptr<ProfiledModule>> modules, const FunctionCallList& calls,
            int64_t frequency = 1000) {
    // Borrowed pointers for the encoder; `modules` keeps the records alive until Load returns.
    std::vector<const ProfiledModule*> written;
    for (const auto& module : modules) written.push_back(module.get());
    const std::string path = data_dir_.File("run.qvf");
    // The calls go through a real file, so the tests see what survives encoding and decoding and
    // not the objects they built. The ASSERT macros return without a value, which is why Load is
    // void.
    ASSERT_TRUE(WriteSnapshotBytes(path.c_str(), EncodeSnapshot(frequency, written, calls, {})));
    ASSERT_EQ(results_.LoadSnapshotFile(path.c_str()).status, SnapshotStatus::Ok);
  }
  // Null when the key has no aggregate; otherwise the pointer belongs to results_.
  const CAggregateTimes* Aggregate(char procedure) const {
    const auto found = results_.GetAggregates().find(Key(procedure));
    return found == results_.GetAggregates().end() ? nullptr : found->second.get();
  }

  CProfileResults results_;
};

TEST_F(ProfileResults, AggregatesFoldDirectRecursionOnly) {
  // A (1000 ticks) calls itself three times and B; B calls A again through itself.
  Load(Owned(Module('A'), Module('B'), Module('N')),
       Owned(Call('A', 1000,
                  Owned(Call('A', 100), Call('A', 100, {}, {{7, {1, 60}}}), Call('A', 100),
                        Call('B', 300, Owned(Call('A', 200, {}, {{7, {2, 150}}})))),
                  {{7, {1, 900}}}),
             Call('Z', 500)));
  struct Case {
    char procedure;
    int32_t calls;
    size_t instances;
    double selfTime, childrenTime;
  };
  // A's outer call keeps the 3 x 100 ticks of its direct self-calls in its own time: 1000 - 300
  // for B gives 700, and the call through B adds 200, so 0.9 s. All five calls are counted, but
  // only two are instances.
  const Case cases[] = {
      {'A', 5, 2, (1000 - 300 + 200) / 1000.0, 300 / 1000.0},  // the outer call and the one through B
      {'B', 1, 1, 100 / 1000.0, 200 / 1000.0},
      {'N', 0, 0, 0, 0},  // a record without calls
  };
  for (const Case& c : cases) {
    const CAggregateTimes* aggregate = Aggregate(c.procedure);
    ASSERT_NE(aggregate, nullptr) << c.procedure;
    EXPECT_EQ(aggregate->calls, c.calls) << c.procedure;
    EXPECT_EQ(aggregate->instances.size(), c.instances) << c.procedure;
    EXPECT_DOUBLE_EQ(aggregate->selfTime, c.selfTime) << c.procedure;
    EXPECT_DOUBLE_EQ(aggregate->childrenTime, c.childrenTime) << c.procedure;
    const double total = c.selfTime + c.childrenTime;
    EXPECT_DOUBLE_EQ(aggregate->averageWithChildren, c.calls ? total / c.calls : 0) << c.procedure;
    // 1.5 is the run's time in seconds, the roots A and Z with 1000 + 500 ticks; A has 1.2 of it,
    // 80%.
    EXPECT_DOUBLE_EQ(aggregate->percentOfParent, total / 1.5 * 100) << c.procedure;
  }
  EXPECT_EQ(Aggregate('Z'), nullptr) << "a call without record has no aggregate";
  EXPECT_EQ(results_.GetTotalTicks(), 1500) << "but counts in the run's time";
  // Lines of the counted instances only: the outer call and the one through B.
  const LineStatistics& line = Aggregate('A')->lines.at(7);
  // 1 + 2 entries and 900 + 150 ticks; the one entry and 60 ticks of the direct self-call stay
  // out.
  EXPECT_EQ(line.count, 3);
  EXPECT_EQ(line.ticks, 1050);
  EXPECT_DOUBLE_EQ(line.average, 1.05 / 3);
  // The share is of A's own total of 1.2 s, not of the run: 87.5%.
  EXPECT_DOUBLE_EQ(line.percent, 1.05 / 1.2 * 100);
}

TEST_F(ProfileResults, TheLastRecordOfAKeyIsShown) {
  Load(Owned(Module('A', "apps.nsf", "first"), Module('A', "apps.nsf", "second")), Owned(Call('A', 10)));
  ASSERT_EQ(results_.GetFunctions().size(), 1u);
  EXPECT_STREQ(Aggregate('A')->procedure->procedureName, "second");
}

TEST_F(ProfileResults, SwitchingUnitsKeepsExactTimes) {
  // A frequency that does not divide the ticks evenly gives times that doubles cannot hold
  // exactly, so converting from the displayed values could drift over the rounds below.
  Load(Owned(Module('A'), Module('B')), Owned(Call('A', 7000000, Owned(Call('B', 1234567)))), 3579545);
  auto times = [&] {
    std::vector<double> all;
    for (const auto& [key, aggregate] : results_.GetAggregates())
      all.insert(all.end(), {aggregate->selfTime, aggregate->childrenTime, aggregate->average,
                             aggregate->averageWithChildren, aggregate->percentOfParent});
    return all;
  };
  const std::vector<double> seconds = times();
  EXPECT_DOUBLE_EQ(Aggregate('B')->selfTime, 1234567 / 3579545.0);
  results_.SetDisplayUnit(PROFILE_UNIT_MILLISECONDS);
  const std::vector<double> milliseconds = times();
  EXPECT_DOUBLE_EQ(Aggregate('B')->selfTime, 1234567 / 3579.545);
  for (int round = 0; round < 5; ++round) {
    results_.SetDisplayUnit(PROFILE_UNIT_SECONDS);
    // EXPECT_EQ on doubles allows no difference, so a rounding error carried from one switch to
    // the next would show.
    EXPECT_EQ(times(), seconds) << round;
    results_.SetDisplayUnit(PROFILE_UNIT_MILLISECONDS);
    EXPECT_EQ(times(), milliseconds) << round;
  }
  EXPECT_EQ(results_.GetFrequency(), 3579545);
}

}  // namespace
