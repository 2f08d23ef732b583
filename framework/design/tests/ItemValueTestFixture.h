// Shared pieces of the item-value tests: a note in a fresh database of the test's own data
// directory, items appended by hand, and text callbacks that record or replace what they see.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/rivov.h"

class ItemValueTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("items.nsf");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
  }

  void Append(const char* name, uint16_t type, const std::string& value, uint16_t flags = 0) {
    ASSERT_EQ(ItemAppend(note_, flags, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }
  // Every instance of the note as (name, flags, type word and value).
  std::vector<rivov::testkit::ItemDump> Items() const { return rivov::testkit::DumpItems(note_); }
  // The values (after the type word) of every instance of one name, in note order.
  std::vector<std::string> Values(const char* name) const {
    std::vector<std::string> values;
    for (const auto& item : Items())
      if (item.name == name) values.emplace_back(item.value.begin() + 2, item.value.end());
    return values;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : Items()) names.push_back(item.name);
    return names;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;
};

// What a callback saw, and what it puts in place of each part (the part itself when empty).
struct SeenParts {
  std::vector<int32_t> kinds;
  std::vector<std::string> texts;
  std::vector<uint32_t> flags;
  std::string replacement;
  bool replace = false;
};

inline KRVSTATUS RecordPart(int32_t kind, const void* text, uint16_t length, uint32_t flags, CKRVGrowBuffer* out,
                            CKRVLocationPath*, void* userData) {
  auto* seen = static_cast<SeenParts*>(userData);
  const std::string part = text ? std::string(static_cast<const char*>(text), length) : std::string();
  seen->kinds.push_back(kind);
  seen->texts.push_back(part);
  seen->flags.push_back(flags);
  const std::string& put = seen->replace ? seen->replacement : part;
  return out->AppendBytes(put.data(), static_cast<uint32_t>(put.size()));
}

// A packed text list: count, lengths, entries.
inline std::string TextList(const std::vector<std::string>& entries) {
  std::string bytes;
  auto word = [&](size_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
  };
  word(entries.size());
  for (const auto& entry : entries) word(entry.size());
  for (const auto& entry : entries) bytes += entry;
  return bytes;
}
