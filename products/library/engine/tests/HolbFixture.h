// Shared pieces of the library manager's engine tests: a data directory holding the log
// template, a host that records log and status lines and answers questions from a queue,
// library and target databases, design elements with items, and documents read back.
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "core/hostui/HostUICallback.h"
#include "core/items/ItemText.h"
#include "core/messages/MessageText.h"
#include "data_dir.h"
#include "engine/history/HolbHistory.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

using FixtureTexts = std::vector<std::pair<std::string, std::string>>;

// The value of a one-word text item as `rivov dump` prints it ("<none>" without the item).
inline std::string DumpedValue(const std::string& dump, const std::string& item) {
  const size_t at = dump.find("\n" + item + " ");
  if (at == std::string::npos) return "<none>";
  const std::string line = dump.substr(at + 1, dump.find('\n', at + 1) - at - 1);
  return line.substr(line.rfind(' ') + 1);
}

class HolbFixture : public rivov::testkit::PlatformTest {
 protected:
  // The hotspot type of a computed subform's reference.
  static constexpr uint16_t HOTSPOT_SUBFORM = 14;

  HolbFixture() : m_host(&HolbFixture::Host, this) {}
  void SetUp() override { std::filesystem::copy_file(REPORT_TEMPLATE_FILE, data_dir_.File(HOLB_HISTORY_TEMPLATE)); }

  // A database at `path` titled `title` whose information names it template `templateName`
  // (none when empty) and the template it inherits from.
  static DBHANDLE MakeDatabase(const std::string& path, const std::string& title, const std::string& templateName,
                               const std::string& inheritsFrom = "") {
    DBHANDLE db = rivov::testkit::CreateDatabase(path, title);
    const std::string info = title + "\n\n" + templateName + "\n" + inheritsFrom;
    EXPECT_EQ(DbInfoSet(db, info.c_str()), NOERROR);
    return db;
  }

  // A saved note of the class with "$TITLE" and the given text items.
  static NOTEID AddNote(DBHANDLE db, uint16_t noteClass, const std::string& title, const FixtureTexts& items = {}) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    WriteTextItem(note, FIELD_TITLE, CKRVString(title.c_str()));
    for (const auto& [name, value] : items) WriteTextItem(note, name.c_str(), CKRVString(value.c_str()));
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  // A subform reference in the note's "$Body" to each name.
  static void AddSubformReferences(DBHANDLE db, NOTEID id, const std::vector<std::string>& names) {
    std::vector<std::string> records{composite_test::Paragraph()};
    for (const std::string& name : names) {
      records.push_back(composite_test::HotspotBegin(HOTSPOT_SUBFORM, 0, name));
      records.push_back(composite_test::HotspotEnd());
    }
    const std::string bytes = composite_test::Records(records);
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    ASSERT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, bytes.data(), static_cast<uint32_t>(bytes.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  // A database that can take no new note: its note ids are used up (written to its file).
  void UseUpNoteIds(const char* path) {
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(data_dir_.File(path).c_str(), &file), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(file, "INSERT OR REPLACE INTO header(key, value) VALUES ('next_note_id', 2147483632)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(file);
  }

  // The ids of the notes of a class mask in the database, in search order.
  static std::vector<NOTEID> NotesOf(DBHANDLE db, uint16_t classMask) {
    std::vector<NOTEID> ids;
    DbSearch(
        db, NULLHANDLE, nullptr, 0, classMask, nullptr,
        [](void* out, const SEARCH_MATCH* match, const void*) -> STATUS {
          if (!(match->ID & 0x80000000u)) static_cast<std::vector<NOTEID>*>(out)->push_back(match->ID);
          return NOERROR;
        },
        &ids, nullptr);
    return ids;
  }

  // A text item of a note ("<none>" when the note lacks it).
  static std::string Text(DBHANDLE db, NOTEID id, const char* item) {
    NOTEHANDLE note = NULLHANDLE;
    if (NoteOpenById(db, id, 0, &note) != NOERROR) return "<no note>";
    std::string value = "<none>";
    CKRVString text;
    if (ReadTextItem(note, item, text) == NOERROR) value = text.GetText();
    NoteClose(note);
    return value;
  }

  bool Logged(KRVSTATUS id, int level = 0) const {
    CKRVString text;
    LoadMessageString(id, &text);
    const std::string head = std::string(text.GetText()).substr(0, std::string(text.GetText()).find('%'));
    for (const auto& [lineLevel, line] : m_lines)
      if ((level == 0 || lineLevel == level) && line.rfind(head, 0) == 0) return true;
    return false;
  }

  std::vector<std::pair<int, std::string>> m_lines;  // HUI_LOG lines
  std::vector<std::string> m_titles;                 // HUI_STATUS_TEXT texts
  std::vector<std::string> m_questions;              // message-box texts asked
  std::vector<HUIVALUE> m_boxes;                     // their box types
  std::deque<HUIVALUE> m_answers;                    // answers to them, then Yes

 private:
  static HUIVALUE Host(uint16_t kind, HUIVALUE a, HUIVALUE b, void* data) {
    auto* self = static_cast<HolbFixture*>(data);
    const char* text = reinterpret_cast<const char*>(kind == HUI_LOG ? b : a);
    if (kind == HUI_LOG) self->m_lines.emplace_back(static_cast<int>(a), text);
    if (kind == HUI_STATUS_TEXT) self->m_titles.emplace_back(text);
    if (kind != HUI_MESSAGE_BOX && kind != HUI_MESSAGE_BOX_ALL) return 0;
    self->m_questions.emplace_back(text);
    self->m_boxes.push_back(b);
    if (self->m_answers.empty()) return HUI_RESULT_YES;
    const HUIVALUE answer = self->m_answers.front();
    self->m_answers.pop_front();
    return answer;
  }
  CKRVHostUIScope m_host;
};
