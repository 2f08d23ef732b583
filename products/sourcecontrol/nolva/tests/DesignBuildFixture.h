// The design-build exports as the Designer plug-in calls them in the loaded ndbnolva: a
// database of design notes in the test's data directory, the plug-in's queue created by
// the test, and the records read back (until QUIT for the background forms).
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/messages/MessageTable.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "libloaderapi.h"
#include "rivov/rivov.h"
#include "rivov/test_controls.h"

namespace design_build {

using SignProc = KRVSTATUS (*)(DBHANDLE, const void*, uint32_t, const TIMEDATE*, const char*, const char*);
using SignElementProc = KRVSTATUS (*)(DBHANDLE, const void*, uint32_t, const char*, const char*, const char*);
using RefreshProc = KRVSTATUS (*)(const char*, DBHANDLE, uint32_t);
using RefreshInBgProc = KRVSTATUS (*)(const char*, DBHANDLE, uint32_t, const char*);
using CompileProc = KRVSTATUS (*)(DBHANDLE, uint32_t, uint32_t, const char*, const char*, uint32_t);

template <typename Proc>
Proc BuildExport(const char* name) {
  static HMODULE module = LoadLibraryW(u"ndbnolva.dll");
  auto proc = reinterpret_cast<Proc>(GetProcAddress(module, name));
  EXPECT_NE(proc, nullptr) << name;
  return proc;
}

constexpr char kQueue[] = "MQ$DESIGNBUILD";
constexpr char kAnn[] = "CN=Ann/O=Acme";
constexpr char kBob[] = "CN=Bob/O=Acme";
// Whoever runs the plug-in, stamped into $UpdatedBy by ordinary saves.
constexpr char kCat[] = "CN=Cat/O=Acme";

// "%X" and "%.4X" of a note id, as the records write them.
inline std::string Hex(NOTEID id, int digits = 1) {
  char text[16];
  std::snprintf(text, sizeof text, "%.*X", digits, id);
  return text;
}

class DesignBuildFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    RivovTestSetUserName(kCat);
    ASSERT_EQ(QueueCreate(kQueue, 0, 0, nullptr, 0), NOERROR);
    ASSERT_EQ(QueueOpen(kQueue, 0, &m_queue), NOERROR);
  }
  void TearDown() override {
    if (m_db) DbClose(m_db);
    QueueClose(m_queue);
    RivovTestSetUserName(nullptr);
  }

  // A new database `path` as the one the jobs work on.
  void NewDatabase(const std::string& path) {
    if (m_db) DbClose(m_db);
    m_db = rivov::testkit::CreateDatabase(path, "Design");
  }

  // A design note with texts, saved internally so that $UpdatedBy stays as given.
  NOTEID AddNote(uint16_t noteClass, const std::string& title,
                 const std::vector<std::pair<std::string, std::string>>& texts = {}) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(m_db, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    EXPECT_EQ(ItemSetText(note, FIELD_TITLE, title.data(), static_cast<uint16_t>(title.size())), NOERROR);
    for (const auto& [name, value] : texts)
      EXPECT_EQ(ItemSetText(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size())), NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // The records waiting now on `queue` (the test's queue when 0), NUL left off.
  std::vector<std::string> Records(MQHANDLE queue = 0) {
    std::vector<std::string> records;
    char buffer[QUEUE_MESSAGE_MAX];
    QueueGet(
        queue ? queue : m_queue, buffer, sizeof buffer,
        [](const char* text, uint16_t length, void* out) -> STATUS {
          const uint16_t kept = length && !text[length - 1] ? length - 1 : length;
          static_cast<std::vector<std::string>*>(out)->push_back(Masked(std::string(text, kept)));
          return STATUS_QUEUE_GO_ON;
        },
        &records);
    return records;
  }
  // The records up to and with QUIT, read for at most ten seconds.
  std::vector<std::string> RecordsUntilQuit(MQHANDLE queue = 0) {
    std::vector<std::string> records;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (std::string& record : Records(queue)) records.push_back(std::move(record));
      if (!records.empty() && records.back().rfind("QUIT^|^", 0) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return records;
  }
  // Times written as "<time>", so that records compare whole.
  static std::string Masked(std::string record) {
    static const std::regex time("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    return std::regex_replace(record, time, "<time>");
  }

  DBHANDLE m_db = NULLHANDLE;
  MQHANDLE m_queue = 0;
};

}  // namespace design_build
