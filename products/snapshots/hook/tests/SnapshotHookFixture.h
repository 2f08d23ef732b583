// The snapshot hook as the platform loads it: a data directory with the snapshot template,
// the suite's settings of the test, "nhktolmek" named in rivov.ini, and helpers that change
// notes of a design database and read back the snapshots the hook kept.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace tolmek_test {

// Design notes of the fixture database "design.ntf".
constexpr char kDesignDb[] = "design.ntf";

// A new form, open and not yet saved; saving a new note and closing it, its id.
NOTEHANDLE NewForm(DBHANDLE db, const std::string& title, const std::string& fields);
NOTEID SaveNew(NOTEHANDLE note, uint16_t flags = 0);

// A note's items but those named in `leaveOut`, in name order (the instances of a name in
// their own order): two notes compare item by item whatever order names were appended in.
std::vector<rivov::testkit::ItemDump> ItemsByName(std::vector<rivov::testkit::ItemDump> items,
                                                  const std::set<std::string>& leaveOut = {});

// Attachments. Attach: a file holding `bytes`, attached to the open note as `name`.
// Extracted: what the note's attachment `name` extracts to ("<none>" without it, "<status
// N>" when extraction fails). AttachmentObject: the object it names (0 without it).
void Attach(NOTEHANDLE note, const std::string& name, const std::string& bytes);
// Removes the open note's attachment `name` (its contents go when the note is saved).
void Detach(NOTEHANDLE note, const std::string& name);
// `size` bytes of a file whose every byte value occurs (a file of several MB is no run of one
// byte repeated).
std::string PatternBytes(size_t size);
std::string Extracted(DBHANDLE db, NOTEID id, const std::string& name);
uint32_t AttachmentObject(DBHANDLE db, NOTEID id, const std::string& name);
// The items with their attachments' object ids cleared: two versions of a note compare
// equal when they hold the same files, wherever the files' contents are kept.
std::vector<rivov::testkit::ItemDump> WithoutObjectIds(std::vector<rivov::testkit::ItemDump> items);

class SnapshotHookTest : public rivov::testkit::PlatformTest {
 protected:
  void TearDown() override;

  // Writes `tolmekSection` as the suite's "Tolmek" section, sets "KitType" and starts the
  // platform with the hook; the design database is made and left open in `design_`.
  void Start(const std::string& tolmekSection = "", int kitType = 1);

  // A new form titled `title` with "$Fields" holding `fields`, saved once (in the design
  // database unless `db` is given).
  NOTEID AddForm(const std::string& title, const std::string& fields, DBHANDLE db = NULLHANDLE);
  // Opens the note, sets the text item, saves with flags 0; the save's status.
  STATUS SaveText(NOTEID id, const char* item, const std::string& text, DBHANDLE db = NULLHANDLE);

  // The snapshot documents in the order they were saved (none when the snapshot database
  // does not exist).
  std::vector<NOTEID> Snapshots() const;
  // An item of a snapshot as the platform's text, list entries joined by "|" ("<missing>"
  // when it has none), and whether it has the item.
  std::string SnapshotText(NOTEID snapshot, const char* item) const;
  bool SnapshotHas(NOTEID snapshot, const char* item) const;
  // The snapshot database, opened on first use (NULLHANDLE while it does not exist).
  DBHANDLE Log() const;

  // Makes the snapshot as earlier hooks made a form's: the placeholder items named by the
  // entries ("name;flags;type") set aside and listed in "$SnapPlaceholders".
  void SetPlaceholdersAside(NOTEID snapshot, const std::vector<std::string>& entries);
  // Replaces a snapshot item's value by `text`, or removes the item (an empty text).
  void DamageSnapshot(NOTEID snapshot, const char* item, const std::string& text);
  // Makes the snapshot as hooks made it before snapshots kept attachments: its attachments
  // name the objects of the note's database given by file name, and "$SnapAttachments" goes.
  void AsBeforeAttachmentsWereKept(NOTEID snapshot, const std::map<std::string, uint32_t>& objects);

  DBHANDLE design_ = NULLHANDLE;

 private:
  mutable DBHANDLE log_ = NULLHANDLE;
};

}  // namespace tolmek_test
