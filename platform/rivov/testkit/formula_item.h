// Formula items of fixture notes: a formula text compiled by the platform, as bytes or
// appended to a note; the running test fails when the platform refuses it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rivov/rivov.h"

namespace rivov::testkit {

// The compiled formula's bytes; empty when the platform refuses the text.
inline std::string CompiledFormula(const std::string& text) {
  DHANDLE formula = NULLHANDLE;
  uint16_t size = 0;
  const STATUS status = FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &formula, &size,
                                       nullptr, nullptr, nullptr);
  EXPECT_EQ(status, NOERROR) << text;
  if (status != NOERROR) return {};
  std::string bytes(static_cast<const char*>(MemLock(formula)), size);
  MemUnlock(formula);
  MemFree(formula);
  return bytes;
}

inline void AppendFormula(NOTEHANDLE note, const char* item, const std::string& text) {
  const std::string formula = CompiledFormula(text);
  ASSERT_FALSE(formula.empty());
  EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), TYPE_FORMULA, formula.data(),
                       static_cast<uint32_t>(formula.size())),
            NOERROR);
}

}  // namespace rivov::testkit
