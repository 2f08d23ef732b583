// Shared pieces of the description tests: an analysis note in a fresh database, record
// lists and compiled formulas built by hand, and the written items read back through the
// platform's record walk as sections (title, lines).
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"
#include "scoped_data_dir.h"

namespace description_test {

struct Section {
  std::string title;
  std::vector<std::string> lines;
  bool operator==(const Section&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Section& section) {
  out << "[" << section.title << "]";
  for (const std::string& line : section.lines) out << " |" << line << "|";
  return out;
}
using Instance = std::vector<Section>;

// An item value: its type word, then every record padded to even length.
inline std::string RecordList(uint16_t type, const std::vector<std::string>& records) {
  std::string value = WordBytes(type);
  for (const std::string& record : records) value += record + std::string(record.size() % 2, '\0');
  return value;
}

inline std::string CompiledFormula(const std::string& text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  if (FormulaCompile(text.c_str(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, nullptr, nullptr,
                     nullptr) != NOERROR)
    return {};
  std::string bytes(static_cast<const char*>(MemLock(handle)), length);
  MemUnlock(handle);
  MemFree(handle);
  return bytes;
}

// A platform text list without prefix: the count, the lengths, the texts.
inline std::string TextList(const std::vector<std::string>& entries) {
  std::string list = WordBytes(static_cast<uint16_t>(entries.size()));
  for (const std::string& entry : entries) list += WordBytes(static_cast<uint16_t>(entry.size()));
  for (const std::string& entry : entries) list += entry;
  return list;
}

// A field condition: its length, operator, name and value lengths, value type; name, value.
inline std::string Condition(uint16_t op, const std::string& name, uint16_t type, const std::string& value) {
  RecordBody entry;
  entry.Word(static_cast<uint16_t>(12 + name.size() + value.size())).Word(op);
  entry.Word(static_cast<uint16_t>(name.size())).Word(static_cast<uint16_t>(value.size())).Word(type).Word(0);
  return entry.Text(name).Text(value).AsText();
}

class DescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("descriptions.nsf", "Descriptions");
    ASSERT_NE(db_, NULLHANDLE);
    ASSERT_EQ(NoteCreate(db_, &note_), NOERROR);
  }
  void TearDown() override {
    if (note_) NoteClose(note_);
    if (db_) DbClose(db_);
  }

  // Every instance of the item, its sections in order.
  std::vector<Instance> Instances(const char* name) const {
    std::vector<Instance> instances;
    for (const SectionReader& reader : Scan(name)) instances.push_back(reader.sections);
    return instances;
  }
  // The text of every text record of the item's instances, run together.
  std::string ItemText(const char* name) const {
    std::string text;
    for (const SectionReader& reader : Scan(name)) text += reader.text;
    return text;
  }

  rivov::testkit::ScopedDataDir dataDir_;
  DBHANDLE db_ = NULLHANDLE;
  NOTEHANDLE note_ = NULLHANDLE;

 private:
  // Sections from the records: a title bar opens one, its body starts at the next
  // paragraph, each later paragraph ends a line that text records filled, the hotspot's
  // end closes it.
  struct SectionReader {
    enum class State { Outside, Title, Body } state = State::Outside;
    std::vector<Section> sections;
    std::string line;
    bool lineOpen = false;
    std::string text;

    static STATUS Visit(const uint8_t* record, uint16_t signature, uint32_t length, void* context) {
      auto* reader = static_cast<SectionReader*>(context);
      const std::string bytes(reinterpret_cast<const char*>(record), length);
      reader->Take(signature, bytes);
      return NOERROR;
    }
    void Take(uint16_t signature, const std::string& bytes) {
      constexpr size_t kBarFixed = 12, kTextFixed = 8, kTitlePrefix = 2;
      if (signature == RECSIG_SECTION_BAR) {
        std::string title = bytes.size() > kBarFixed + kTitlePrefix ? bytes.substr(kBarFixed + kTitlePrefix) : "";
        title = title.substr(0, title.find('\0'));
        sections.push_back({title, {}});
        state = State::Title;
      } else if (signature == RECSIG_PARAGRAPH && state != State::Outside) {
        if (state == State::Body && lineOpen && !sections.empty()) sections.back().lines.push_back(line);
        state = State::Body;
        line.clear();
        lineOpen = false;
      } else if (signature == RECSIG_TEXT) {
        text += bytes.substr(kTextFixed);
        if (state != State::Body) return;
        line += bytes.substr(kTextFixed);
        lineOpen = true;
      } else if (signature == RECSIG_HOTSPOT_END) {
        state = State::Outside;
      }
    }
  };

  std::vector<SectionReader> Scan(const char* name) const {
    std::vector<SectionReader> readers;
    BLOCKID item;
    uint16_t type = 0;
    DHANDLE value = NULLHANDLE;
    uint32_t length = 0;
    const uint16_t nameLength = static_cast<uint16_t>(std::strlen(name));
    for (STATUS found = ItemInfo(note_, name, nameLength, &item, &type, &value, &length); found == NOERROR;
         found = ItemInfoNext(note_, item, name, nameLength, &item, &type, &value, &length)) {
      readers.emplace_back();
      EXPECT_EQ(ItemValueScan(value, 0, length, SectionReader::Visit, &readers.back()), NOERROR);
    }
    return readers;
  }
};

}  // namespace description_test
