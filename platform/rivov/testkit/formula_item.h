// Formula items of fixture notes: a formula text compiled by the platform and appended to
// a note; the running test fails when the platform refuses it.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rivov/rivov.h"

namespace rivov::testkit {

inline void AppendFormula(NOTEHANDLE note, const char* item, const std::string& text) {
  DHANDLE formula = NULLHANDLE;
  uint16_t size = 0;
  ASSERT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &formula, &size, nullptr,
                           nullptr, nullptr),
            NOERROR);
  EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), TYPE_FORMULA, MemLock(formula), size),
            NOERROR);
  MemUnlock(formula);
  MemFree(formula);
}

}  // namespace rivov::testkit
