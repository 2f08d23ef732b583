// Procedure names and the procedure list of a hand-made module: a class Account with the
// property procedures of Value (its containers filled in by the fix-up after loading), a
// function Total, event subs in two spellings, and a procedure whose body is elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleBytes.h"
#include "data_dir.h"
#include "objectcode/module/ScriptModule.h"

namespace {

using namespace objectcode_test;

// Builds one small module by hand before each test and checks which procedures a collection takes
// from it, in what order, and how their names are formatted. `SetUp` lays out the string and
// symbol bytes, loads them and sets the module's origin; the tests then share `m_module` and the
// identifiers recorded on the way. `Collected` drives a collector through a symbol walker with
// chosen options, while the later tests go through `CollectProcedures`. The last test damages the
// loaded symbols, which does not reach the others because gtest gives each test a fresh fixture.
class ProcedureListTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    // The four leading symbol bytes keep offset 0 from being an entry, so a link or container of 0
    // can stand for none.
    Bytes strings, symbols(4), header(300);
    auto entry = [&](uint16_t kind, size_t size, const char* name, uint16_t flags) {
      const uint32_t at = AppendEntry(symbols, kind, size);
      PutWord(symbols, at + 2, flags);
      PutWord(symbols, at + 8, static_cast<uint16_t>(AppendString(strings, name)));
      return at;
    };
    auto link = [&](uint32_t from, uint32_t to) { PutWord(symbols, from + 4, static_cast<uint16_t>(to)); };
    // The offsets follow from the sizes: the class lies at 4, the Get at 4 + 92 = 96 and the Set
    // at 96 + 152 = 248.
    m_class = entry(11, 92, "Account", 0);
    m_get = entry(9, 152, "Value", 0x400);
    m_set = entry(9, 152, "Value", 0x600);  // the Get's partner, 152 bytes on
    m_total = entry(7, 152, "Total", 0);
    const uint32_t queryOpen = entry(8, 152, "QueryOpen", 0);
    const uint32_t upper = entry(8, 152, "QUERYOPEN", 0);
    m_remote = entry(8, 152, "Remote", 0x40);
    // Word 20 of the class heads the chain of its own procedures. The Set can be found from the
    // Get both by this chain and by its position, so a collection has to take care to list it
    // once.
    PutWord(symbols, m_class + 20, static_cast<uint16_t>(m_get));
    link(m_get, m_set);
    link(m_total, queryOpen);
    link(queryOpen, upper);
    link(upper, m_remote);
    PutDword(symbols, m_total + 84, 0x1234);
    PutDword(symbols, m_remote + 84, 0x5678);
    PutWord(header, 244, static_cast<uint16_t>(m_class));
    PutWord(header, 64, static_cast<uint16_t>(m_total));
    const Bytes value = HandMadeModule(header, strings, symbols);
    // A fatal failure in `SetUp` keeps gtest from running the test body, so the tests can count on
    // a loaded module.
    ASSERT_TRUE(m_module.Load(value.data(), static_cast<uint32_t>(value.size())).IsOk());
    m_module.SetOrigin(CKRVString("$ScriptLib_O"), CKRVString("Lib"), 0x20A, 3);
  }

  // The formatted names of what a collection with `options` and `filter` takes.
  std::vector<std::string> Collected(uint32_t options, const char* filter = "") {
    ProcedureList list;
    ProcedureCollector collector(m_module, CKRVString(filter), list, options);
    const CSymbolTableView view = m_module.GetSymbolView();
    SymbolWalker walker(view);
    walker.WalkAll(m_module.GetHeader(), [&](const SymbolVisit& entry) { return collector.Visit(entry); });
    std::vector<std::string> names;
    // Each name is formatted from the record's own fields, so a wrong container or wrong flags
    // show up as a wrong name.
    for (const ProcedureRecord& record : list)
      names.push_back(m_module.GetProcedureName(record.identifier, record.containerIdentifier, record.flags).GetText());
    return names;
  }

  CLSScriptModule m_module;
  uint32_t m_class = 0, m_get = 0, m_set = 0, m_total = 0, m_remote = 0;
};

TEST_F(ProcedureListTest, NamesCarryPropertyPrefixAndContainer) {
  EXPECT_STREQ(m_module.GetProcedureName(m_set, m_class, 0x600).GetText(), "SET_Account::Value");
  EXPECT_STREQ(m_module.GetProcedureName(m_get, m_class, 0x400).GetText(), "GET_Account::Value");
  EXPECT_STREQ(m_module.GetProcedureName(m_total, 0, 0).GetText(), "Total");
}

TEST_F(ProcedureListTest, CollectionsByOption) {
  // The expected order is the module-level chain first, then the procedures of the class. The
  // filter is compared with the stored name: "Value" finds both property procedures although their
  // formatted names are longer.
  const struct {
    const char* name;
    uint32_t options;
    const char* filter;
    std::vector<std::string> expected;
  } kCases[] = {
      {"reference scan: events taken, the foreign procedure left out, the Set listed once",
       COLLECT_REFERENCE_SCAN, "", {"Total", "QueryOpen", "QUERYOPEN", "GET_Account::Value", "SET_Account::Value"}},
      {"events left out in either spelling", COLLECT_REFERENCE_SCAN & ~COLLECT_EVENTS, "",
       {"Total", "GET_Account::Value", "SET_Account::Value"}},
      {"foreign taken", 0xFF, "",
       {"Total", "QueryOpen", "QUERYOPEN", "Remote", "GET_Account::Value", "SET_Account::Value"}},
      {"module level only", COLLECT_REFERENCE_SCAN & ~COLLECT_CONTAINED, "", {"Total", "QueryOpen", "QUERYOPEN"}},
      {"subs only", COLLECT_SUBS | COLLECT_EVENTS | COLLECT_REGULAR, "", {"QueryOpen", "QUERYOPEN"}},
      {"without the regular option", COLLECT_REFERENCE_SCAN & ~COLLECT_REGULAR, "", {}},
      {"by name", COLLECT_REFERENCE_SCAN, "Value", {"GET_Account::Value", "SET_Account::Value"}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Collected(c.options, c.filter), c.expected) << c.name;
}

TEST_F(ProcedureListTest, RecordsCarryTheirModuleAndStart) {
  ProcedureList list;
  ASSERT_TRUE(m_module.CollectProcedures(list).IsOk());
  // Checked fatally because the lines below index the list. Five of the six procedures are
  // expected, as Remote is left out by default.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[3].containerIdentifier, m_class);
  EXPECT_EQ(list[0].identifier, m_total);
  EXPECT_EQ(list[0].startOffset, 0x1234u);
  EXPECT_STREQ(list[0].moduleName.GetText(), "$ScriptLib_O");
  EXPECT_STREQ(list[0].moduleTitle.GetText(), "Lib");
  EXPECT_FALSE(m_module.IsUnreadable());
}

TEST_F(ProcedureListTest, BrokenChainMarksTheModuleUnreadable) {
  CSymbolTableView view = m_module.GetSymbolView();
  // Remote was the end of the chain; linking it back to Total closes a loop. `SetUp` has already
  // loaded the module, so the fault comes from the collection's own walk.
  ASSERT_TRUE(view.SetWord(m_remote, 4, static_cast<uint16_t>(m_total)));
  ProcedureList list;
  EXPECT_EQ(m_module.CollectProcedures(list).GetFault(), ObjectCodeFault::kSymbolChainBroken);
  EXPECT_TRUE(m_module.IsUnreadable());
}

}  // namespace
