// Damaged view notes: the selection formula and column format a view note stores, cut at
// every length and with bytes changed, saved back into the view note, then the view opened
// and read whole with its summary values. Opening answers a status or the view indexes and
// reads within the damaged bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "damage_mutator.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "formula_test_support.h"
#include "rivov/collection.h"
#include "rivov/rivov.h"
#include "view_format_builder.h"

namespace {

using damage::Bytes;
using view_fixture::Column;

class ViewDamageTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    db_ = rivov::testkit::CreateDatabase("views.nsf");
    for (const char* subject : {"Apple", "Pear", "Cherry"}) {
      NOTEHANDLE note = NULLHANDLE;
      ASSERT_EQ(NoteCreate(db_, &note), NOERROR);
      ItemSetText(note, "Form", "Doc", 3);
      ItemSetText(note, "Subject", subject, static_cast<uint16_t>(strlen(subject)));
      ItemSetNumber(note, "Number", static_cast<double>(strlen(subject)));
      ItemTextListCreate(note, "Category", "Fruit", 5);
      ASSERT_EQ(NoteSave(note, 0), NOERROR);
      NoteClose(note);
    }
    selection_ = formula_test::MustCompile("SELECT Form = \"Doc\" & Number < 10");
    format_ = view_fixture::ViewFormat({{"Category", view_fixture::kSorted | view_fixture::kCategorized, {}},
                                        {"Subject", view_fixture::kSorted, {}},
                                        {"Doubled", 0, formula_test::MustCompile("Number * 2")}});
    NOTEHANDLE view = NULLHANDLE;
    ASSERT_EQ(NoteCreate(db_, &view), NOERROR);
    const uint16_t view_class = NOTE_CLASS_VIEW;
    ASSERT_EQ(NoteHeaderSet(view, NOTE_FIELD_CLASS, &view_class), NOERROR);
    ItemSetText(view, "$TITLE", "Fruit", 5);
    ASSERT_EQ(NoteSave(view, 0), NOERROR);
    NoteHeaderGet(view, NOTE_FIELD_ID, &view_);
    NoteClose(view);
    StoreDesign(selection_, format_);
    ASSERT_EQ(ReadView(), 4u);  // the category and its three documents
  }
  void TearDown() override { DbClose(db_); }

  // Saves the view note with these selection and format values.
  void StoreDesign(const Bytes& selection, const Bytes& format) {
    NOTEHANDLE view = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db_, view_, 0, &view), NOERROR);
    ItemDelete(view, "$Formula", 8);
    ItemDelete(view, "$ViewFormat", 11);
    ASSERT_EQ(ItemAppend(view, 0, "$Formula", 8, TYPE_FORMULA, selection.data(),
                         static_cast<uint32_t>(selection.size())),
              NOERROR);
    ASSERT_EQ(ItemAppend(view, ITEM_SUMMARY, "$ViewFormat", 11, TYPE_VIEW_FORMAT, format.data(),
                         static_cast<uint32_t>(format.size())),
              NOERROR);
    ASSERT_EQ(NoteSave(view, 0), NOERROR);
    NoteClose(view);
  }

  // Opens the view and reads every entry with its values; the number of entries.
  uint32_t ReadView() {
    HCOLLECTION collection = 0;
    if (CollectionOpen(db_, db_, view_, 0, NULLHANDLE, &collection, nullptr, nullptr, nullptr, nullptr) != NOERROR)
      return 0;
    COLLECTIONPOSITION position{};
    DHANDLE buffer = NULLHANDLE;
    uint32_t length = 0, returned = 0;
    const uint32_t mask = READ_MASK_NOTEID | READ_MASK_INDENTLEVELS | READ_MASK_SUMMARYVALUES | READ_MASK_SUMMARY;
    if (CollectionRead(collection, &position, NAVIGATE_NEXT, 0, NAVIGATE_NEXT, COLLECTION_ALL, mask, &buffer,
                       &length, nullptr, &returned, nullptr) == NOERROR &&
        buffer) {
      EXPECT_LE(length, MemSize(buffer));
      MemFree(buffer);
    }
    CollectionFindByName(collection, "Fruit", 0, &position, nullptr);
    CollectionClose(collection);
    return returned;
  }

  DBHANDLE db_ = NULLHANDLE;
  NOTEID view_ = 0;
  Bytes selection_, format_;
};

TEST_F(ViewDamageTest, DamagedColumnFormatsOpenOrAnswerAStatus) {
  damage::ForEachDamage(format_, [&](const Bytes& format) {
    StoreDesign(selection_, format);
    ReadView();
  }, 400);
}

TEST_F(ViewDamageTest, DamagedSelectionsOpenOrAnswerAStatus) {
  damage::ForEachDamage(selection_, [&](const Bytes& selection) {
    StoreDesign(selection, format_);
    ReadView();
  }, 400);
}

}  // namespace
