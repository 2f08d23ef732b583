// The fixture of the tests that compile RivovScript through the suite's script front end:
// a fresh database with the front end chosen, the object code compiled from an item, and
// the front end cleared afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace objectcode_test {

class ScriptCompileTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(EnvironmentSetText(LS_FRONTEND_VARIABLE, "krvscriptfront"), NOERROR);
    m_db = rivov::testkit::CreateDatabase("objectcode.nsf");
  }
  void TearDown() override {
    DbClose(m_db);
    EnvironmentSetText(LS_FRONTEND_VARIABLE, "");
  }

  // Compiles a note holding `item` (type `type`) and answers the joined object-code item.
  std::vector<uint8_t> Compile(const char* item, uint16_t type, const std::vector<uint8_t>& value,
                               const char* objectItem) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db, &note), NOERROR);
    EXPECT_EQ(ItemAppend(note, 0, item, static_cast<uint16_t>(std::strlen(item)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
    EXPECT_EQ(NSFNoteLSCompile(m_db, note, 0), NOERROR);
    std::vector<uint8_t> code;
    for (const auto& dump : rivov::testkit::DumpItems(note))
      if (dump.name == objectItem) code.insert(code.end(), dump.value.begin() + 2, dump.value.end());
    NoteClose(note);
    return code;
  }
  std::vector<uint8_t> CompileText(const char* item, const std::string& source, const char* objectItem) {
    return Compile(item, TYPE_TEXT, std::vector<uint8_t>(source.begin(), source.end()), objectItem);
  }

  DBHANDLE m_db = NULLHANDLE;
};

}  // namespace objectcode_test
