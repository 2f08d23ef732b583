// Shared pieces of the configuration tests: a data directory with a configuration database
// made from the configuration template, the setting that names it for the current
// location, a database to configure, and configuration documents written item by item.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "core/settings/SuiteSettings.h"
#include "data_dir.h"
#include "engine/config/ConfigLocation.h"
#include "engine/config/NOLVAConfigInfo.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

// An item of a fixture document: a text, a text list or a number.
using FixtureValue = std::variant<std::string, std::vector<std::string>, double>;
using FixtureItems = std::vector<std::pair<std::string, FixtureValue>>;

class NolvaConfigFixture : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(NOLVA_CONFIG_TEMPLATE_FILE, data_dir_.File("NOLVAConfig.ntf"));
    m_config = MakeConfigDatabase("config.nsf");
    m_orders = rivov::testkit::CreateDatabase("orders.nsf", "Orders");
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_CONFIG_DB, CKRVString("config.nsf"));
  }
  void TearDown() override {
    if (m_config) DbClose(m_config);
    if (m_orders) DbClose(m_orders);
  }

  static DBHANDLE MakeConfigDatabase(const std::string& path) {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbCreateFromTemplate("NOLVAConfig.ntf", path.c_str(), NOTE_CLASS_ALLNONDATA, 0, 0, &db), NOERROR);
    return db;
  }

  // A saved note (a document unless another class is given) holding exactly these items.
  static NOTEID AddDocument(DBHANDLE db, const FixtureItems& items, uint16_t noteClass = NOTE_CLASS_DOCUMENT) {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db, &note), NOERROR);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    SetItems(note, items);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
  static void UpdateDocument(DBHANDLE db, NOTEID id, const FixtureItems& items) {
    NOTEHANDLE note = NULLHANDLE;
    ASSERT_EQ(NoteOpenById(db, id, 0, &note), NOERROR);
    SetItems(note, items);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
  }
  static void SetItems(NOTEHANDLE note, const FixtureItems& items) {
    for (const auto& [name, value] : items) {
      if (const auto* text = std::get_if<std::string>(&value)) {
        EXPECT_EQ(ItemSetText(note, name.c_str(), text->data(), static_cast<uint16_t>(text->size())), NOERROR);
      } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        ItemDelete(note, name.c_str(), static_cast<uint16_t>(name.size()));
        for (const std::string& entry : *list)
          EXPECT_EQ(ItemTextListAppend(note, name.c_str(), entry.data(), static_cast<uint16_t>(entry.size()), 1),
                    NOERROR);
      } else {
        EXPECT_EQ(ItemSetNumber(note, name.c_str(), std::get<double>(value)), NOERROR);
      }
    }
  }

  // The items of a configuration document for the database at `server`!!`path`.
  static FixtureItems ConfigItems(const std::string& path, const std::string& server = "") {
    return {{NOLVA_ITEM_FORM, std::string(NOLVA_CONFIG_FORM)},
            {NOLVA_ITEM_DBID, std::string("0123456789ABCDEF")},
            {NOLVA_ITEM_DATABASE_SERVER, server},
            {NOLVA_ITEM_DATABASE_PATH, path},
            {NOLVA_ITEM_PROJECT, std::string("Orders")}};
  }

  DBHANDLE m_config = NULLHANDLE;
  DBHANDLE m_orders = NULLHANDLE;  // a database to put under source control
};
