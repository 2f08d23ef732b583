// Two databases for the item and note tests, each with notes built in code: items are
// appended with their type, flags and value bytes, design notes get their class, title
// and "$Flags".
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/string/LmbcsText.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

// Test texts are written in UTF-8; notes hold LMBCS.
inline std::string Lmbcs(const std::string& utf8) {
  std::vector<uint8_t> bytes;
  TranslateText(utf8.data(), static_cast<uint32_t>(utf8.size()), TRANSLATE_UTF8_TO_LMBCS, bytes);
  return std::string(bytes.begin(), bytes.end());
}
// Little-endian words (or wider values) as bytes.
inline std::string Words(std::initializer_list<uint32_t> words, size_t width = 2) {
  std::string bytes;
  for (uint32_t word : words)
    for (size_t k = 0; k < width; ++k) bytes += static_cast<char>((word >> (8 * k)) & 0xFF);
  return bytes;
}

class ItemFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    m_left = rivov::testkit::CreateDatabase("left.nsf", "Left");
    m_right = rivov::testkit::CreateDatabase("right.nsf", "Right");
  }
  void TearDown() override {
    for (NOTEHANDLE note : m_notes) NoteClose(note);
    DbClose(m_left);
    DbClose(m_right);
  }

  // A new unsaved note of the class, closed at the end of the test.
  NOTEHANDLE NewNote(DBHANDLE db, uint16_t noteClass = NOTE_CLASS_FORM, const char* flags = "",
                     const std::string& title = "Ordres à traiter") {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    SetText(note, "$TITLE", Lmbcs(title));
    SetText(note, "$Flags", flags);
    m_notes.push_back(note);
    return note;
  }
  static void SetText(NOTEHANDLE note, const char* name, const std::string& text) {
    EXPECT_EQ(ItemSetText(note, name, text.data(), static_cast<uint16_t>(text.size())), NOERROR);
  }
  static void Append(NOTEHANDLE note, const char* name, uint16_t type, const std::string& bytes,
                     uint16_t flags = ITEM_SUMMARY) {
    EXPECT_EQ(ItemAppend(note, flags, name, static_cast<uint16_t>(std::strlen(name)), type, bytes.data(),
                         static_cast<uint32_t>(bytes.size())),
              NOERROR);
  }
  DBHANDLE m_left = NULLHANDLE;
  DBHANDLE m_right = NULLHANDLE;
  std::vector<NOTEHANDLE> m_notes;
};
