// Design notes for the source lookup: script items and rich-text records with RivovScript,
// compiled through the platform and saved, and the sequence time a profile would record.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace samrel_test {

// A module of source: its header line and its lines.
inline std::string ScriptModule(const std::string& name, int lineBase, const std::string& lines) {
  return "'++RivovScript Development Environment:2:5:" + name + ":" + std::to_string(lineBase) + ":8\n" + lines;
}

// Records holding script: a hotspot (script flag 0x100), a navigator action of `type`, a
// bar action of `type` with a title, an agent action, an event; the object-code record.
inline std::string ScriptHotspot(const std::string& script) {
  return WordRecord(0xFFAD, WordBytes(3) + LongBytes(0x100) + WordBytes(static_cast<uint16_t>(script.size())) + script);
}
inline std::string NavigatorAction(uint16_t type, const std::string& text, uint16_t storedLength) {
  std::string body(68, '\0');
  PutWord(body, 8, type);
  PutWord(body, 10, storedLength);
  return WordRecord(0xFFBA, body + text);
}
inline std::string BarAction(uint16_t type, const std::string& title, const std::string& script) {
  std::string body(16, '\0');
  PutWord(body, 0, type);
  PutWord(body, 8, static_cast<uint16_t>(title.size()));
  return LongRecord(0xFFBE, body + title + script);
}
inline std::string AgentAction(const std::string& script) {
  return ByteRecord(0x81) + WordRecord(0xFF85, LongBytes(0) + LongBytes(static_cast<uint32_t>(script.size())) + script);
}
inline std::string ScriptEvent(const std::string& script, uint32_t storedLength) {
  std::string body(28, '\0');
  PutWord(body, 4, 1);  // the event
  PutWord(body, 6, 3);  // its action is script
  body.replace(8, 4, LongBytes(storedLength));
  return WordRecord(0xFFF9, body + script);
}
inline std::string ObjectCodeRecord() { return WordRecord(0xFFB1, std::string(8, '\0')); }
inline std::string Paragraph() { return ByteRecord(0x81); }

// Records padded to even length, one after the other.
inline std::string Records(std::initializer_list<std::string> records) {
  std::string bytes;
  for (const std::string& record : records) bytes += record + (record.size() % 2 ? std::string(1, '\0') : "");
  return bytes;
}

class SourceNotes : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { db_ = rivov::testkit::CreateDatabase("design.nsf"); }
  void TearDown() override { DbClose(db_); }

  // A saved note filled by `fill`, compiled unless told otherwise.
  NOTEID AddNote(const std::function<void(NOTEHANDLE)>& fill, bool compile = true) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    fill(note);
    if (compile) {
      EXPECT_EQ(NSFNoteLSCompile(db_, note, 0), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  // The sequence time as a profile of the note records it.
  std::array<uint8_t, 8> ProfiledTime(NOTEID id) {
    ORIGINATORID oid{};
    EXPECT_EQ(NoteInfoById(db_, id, &oid, nullptr, nullptr), NOERROR);
    std::array<uint8_t, 8> time{};
    std::memcpy(time.data(), &oid.SequenceTime, time.size());
    return time;
  }
  void SaveAgain(NOTEID id) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, id, 0, &note), NOERROR);
    ASSERT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }

  DBHANDLE db_ = 0;
};

inline void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
  ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(std::strlen(name)), TYPE_TEXT, text.data(),
                       static_cast<uint32_t>(text.size())),
            NOERROR);
}
inline void SetRecords(NOTEHANDLE note, const char* name, uint16_t type, const std::string& records) {
  ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(std::strlen(name)), type, records.data(),
                       static_cast<uint32_t>(records.size())),
            NOERROR);
}

}  // namespace samrel_test
