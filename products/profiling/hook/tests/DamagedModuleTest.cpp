// Damaged object code: truncated and byte-changed copies of compiled modules, and a symbol
// chain made to loop, are instrumented without a crash; whatever an operation refuses is
// left exactly as it was, with a profile message naming the failure.
#include <functional>
#include <string>

#include "HookFixture.h"
#include "damage_mutator.h"
#include "hook/ModuleInstrumenter.h"
#include "hook/ModuleLayout.h"

namespace {

using namespace hook_test;

const char kSource[] =
    "Class Account\n"
    "  Sub Deposit\n"
    "    Call Work\n"
    "  End Sub\n"
    "End Class\n"
    "Sub Initialize\n"
    "  Call Work\n"
    "End Sub\n"
    "Sub Work\n"
    "End Sub\n";

// Runs the whole instrumentation over `module`: each refused step leaves the module's
// bytes as they were before it and adds one message. Answers the steps refused.
int InstrumentChecked(CLSScriptModule& module) {
  int refused = 0;
  auto profile = MakeProfile();
  CModuleInstrumenter instrumenter(*profile, module);
  auto step = [&](const std::function<uint32_t()>& run) {
    const Bytes before = SerializeModule(module);
    const size_t messages = profile->messages.size();
    if (run() == 0) return true;
    EXPECT_EQ(SerializeModule(module), before);
    EXPECT_EQ(profile->messages.size(), messages + 1);
    ++refused;
    return false;
  };
  if (!step([&] { return instrumenter.CreateTimerClass(INSTRUMENT_AGENT); })) return refused;
  ProcedureList procedures;
  module.CollectProcedures(procedures);
  for (const ProcedureRecord& procedure : procedures) {
    if (!instrumenter.ShouldInstrumentProcedure(procedure)) continue;
    step([&] { return instrumenter.InstrumentLines(procedure); });
    step([&] { return instrumenter.InstrumentProcedureEntry(procedure); });
  }
  return refused;
}

class DamagedModuleTest : public HookTest {};

TEST_F(DamagedModuleTest, DamagedCopiesAreEditedWholeOrNotAtAll) {
  const Bytes code = CompileLibrary(kSource);
  ASSERT_GT(code.size(), OBJECT_MIN_LENGTH);
  int loaded = 0, refused = 0;
  damage::ForEachDamage(code, [&](const Bytes& damaged) {
    CLSScriptModule module;
    if (!module.Load(damaged.data(), static_cast<uint32_t>(damaged.size())).IsOk()) return;
    ++loaded;
    refused += InstrumentChecked(module);
  });
  EXPECT_GT(loaded, 100);
  EXPECT_GT(refused, 10);
}

TEST_F(DamagedModuleTest, LoopingChainLeavesTheModuleUnedited) {
  auto module = LoadModule(CompileLibrary(kSource));
  const uint16_t head = module->GetHeader().GetWord(HEADER_PROCEDURE_CHAIN);
  CModuleEditor editor(*module);
  const uint16_t second = editor.Word(head, SYMBOL_FIELD_NEXT);
  ASSERT_NE(second, 0);
  ASSERT_TRUE(editor.SetWord(second, SYMBOL_FIELD_NEXT, head));
  const Bytes before = SerializeModule(*module);
  auto profile = MakeProfile();
  CModuleInstrumenter instrumenter(*profile, *module);
  EXPECT_EQ(instrumenter.CreateTimerClass(0), 75528u);
  EXPECT_EQ(SerializeModule(*module), before);
  ASSERT_EQ(profile->messages.size(), 1u);
  EXPECT_STREQ(profile->messages[0].GetText(), "Instrument failed: Could not create declarations. Module:'fixture'.");
}

}  // namespace
