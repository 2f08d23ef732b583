// Address-book fixtures: persons, groups, servers, connections and locations written into
// names.nsf (or another address book) through the platform's calls.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture_notes.h"

class AddressBookFixture {
 public:
  // Creates the book at `path`, or opens the existing one.
  explicit AddressBookFixture(const std::string& path = "names.nsf", bool create = true) {
    if (create) db_ = rivov::testkit::CreateDatabase(path, "Address book");
    else EXPECT_EQ(DbOpenByPath(path.c_str(), &db_), NOERROR);
  }
  ~AddressBookFixture() { DbClose(db_); }

  // A document of `form` whose items are text lists (one entry: a text item).
  NOTEID Add(const std::string& form, const std::vector<std::pair<std::string, std::vector<std::string>>>& items) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &note), NOERROR);
    EXPECT_EQ(ItemSetText(note, "Form", form.data(), static_cast<uint16_t>(form.size())), NOERROR);
    for (const auto& [name, values] : items) {
      if (values.size() == 1) {
        EXPECT_EQ(ItemSetText(note, name.c_str(), values[0].data(), static_cast<uint16_t>(values[0].size())), NOERROR);
        continue;
      }
      for (const std::string& value : values)
        EXPECT_EQ(ItemTextListAppend(note, name.c_str(), value.data(), static_cast<uint16_t>(value.size()), 1), NOERROR);
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }

  void AddPerson(const std::vector<std::string>& full_names) { Add("Person", {{"FullName", full_names}}); }
  void AddGroup(const std::string& name, const std::vector<std::string>& members) {
    Add("Group", {{"ListName", {name}}, {"Members", members}});
  }
  void AddServer(const std::string& name, const std::string& data_directory) {
    if (data_directory.empty()) Add("Server", {{"ServerName", {name}}});
    else Add("Server", {{"ServerName", {name}}, {"DataDirectory", {data_directory}}});
  }

 private:
  DBHANDLE db_ = NULLHANDLE;
};
