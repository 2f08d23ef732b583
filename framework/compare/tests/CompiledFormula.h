// The compiled form of a formula text, for tests that store formulas in records or items.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "rivov/rivov.h"

// Compiled by the platform, hidden when asked.
inline std::vector<uint8_t> CompiledFormula(const char* text, bool hide = false) {
  DHANDLE formula = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text, static_cast<uint16_t>(std::strlen(text)), nullptr, 0, &formula, &length, nullptr,
                           nullptr, nullptr),
            NOERROR);
  if (hide) EXPECT_EQ(FormulaHide(formula), NOERROR);
  FormulaSizeGet(formula, &length);
  const auto* bytes = static_cast<const uint8_t*>(MemLock(formula));
  std::vector<uint8_t> compiled(bytes, bytes + length);
  MemUnlock(formula);
  MemFree(formula);
  return compiled;
}
