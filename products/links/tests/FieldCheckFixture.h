// What the field and keyword check tests share: field records with their formulas and text
// values, subform hotspots, design notes made of them, documents made of typed items, and
// the checks of one note run on a context.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "LinkReportFixture.h"
#include "form_field_builder.h"
#include "records/LinkCheckRun.h"
#include "records/NoteCheckContext.h"

namespace field_fixture {

// A field record: data type, field flags, default formula and text value bytes.
struct FieldSpec {
  FieldSpec(std::string name, uint16_t type = TYPE_TEXT, uint16_t flags = 0, std::string defaultFormula = "",
            std::string textValue = "")
      : name(std::move(name)),
        type(type),
        flags(flags),
        defaultFormula(std::move(defaultFormula)),
        textValue(std::move(textValue)) {}
  std::string name;
  uint16_t type;
  uint16_t flags;
  std::string defaultFormula;
  std::string textValue;
};

inline std::string Compiled(const std::string& text) {
  if (text.empty()) return {};
  const std::vector<uint8_t> bytes = formula_test::MustCompile(text);
  return std::string(bytes.begin(), bytes.end());
}

inline std::string FieldRecord(const FieldSpec& field) {
  const std::string dv = Compiled(field.defaultFormula);
  std::string body;
  body += WordBytes(field.flags);
  body += WordBytes(field.type);
  body.resize(18, '\0');  // list delimiter, number and time formats, font id
  body += WordBytes(static_cast<uint16_t>(dv.size()));
  body += WordBytes(0);  // input translation
  body += WordBytes(0);  // tab order
  body += WordBytes(0);  // input validation
  body += WordBytes(static_cast<uint16_t>(field.name.size()));
  body += WordBytes(0);  // description
  body += WordBytes(static_cast<uint16_t>(field.textValue.size()));
  return WordRecord(0xFF8A, body + dv + field.name + field.textValue);
}

// A text list without prefix: count, lengths, texts.
inline std::string TextList(const std::vector<std::string>& entries) {
  std::string bytes = WordBytes(static_cast<uint16_t>(entries.size()));
  for (const auto& entry : entries) bytes += WordBytes(static_cast<uint16_t>(entry.size()));
  for (const auto& entry : entries) bytes += entry;
  return bytes;
}
// A keyword field's text value holding a formula.
inline std::string FormulaValue(const std::string& formula) { return WordBytes(0) + Compiled(formula); }

inline std::string SubformHotspot(const std::string& name) { return composite_test::HotspotBegin(14, 0, name); }
inline std::string SubformFormulaHotspot(const std::string& formula) {
  return composite_test::HotspotBegin(14, 0x10, Compiled(formula));
}

// One item of a document: name, type, value bytes, item flags.
struct Item {
  std::string name;
  uint16_t type;
  std::string value;
  uint16_t flags = ITEM_SUMMARY;
};
inline Item Text(const std::string& name, const std::string& text) { return {name, TYPE_TEXT, text}; }
inline Item List(const std::string& name, const std::vector<std::string>& entries) {
  return {name, TYPE_TEXT_LIST, TextList(entries)};
}
inline Item Number(const std::string& name) { return {name, TYPE_NUMBER, std::string(8, '\0')}; }
inline Item Time(const std::string& name) { return {name, TYPE_TIME, std::string(8, '\x01')}; }

}  // namespace field_fixture

class FieldCheckFixture : public LinkReportFixture {
 protected:
  NOTEID AddDesign(const std::string& title, const std::string& flags, const std::vector<std::string>& records,
                   uint16_t noteClass = NOTE_CLASS_FORM) {
    NOTEHANDLE note = 0;
    EXPECT_EQ(NoteCreate(checked_, &note), 0u);
    NoteHeaderSet(note, NOTE_FIELD_CLASS, &noteClass);
    WriteTextItem(note, FIELD_TITLE, CKRVString(title.c_str()));
    if (!flags.empty()) WriteTextItem(note, FIELD_FLAGS, CKRVString(flags.c_str()));
    SetBody(note, records);
    return SaveNote(note);
  }
  // Replaces a design note's body.
  void ReplaceBody(NOTEID id, const std::vector<std::string>& records) {
    NOTEHANDLE note = 0;
    ASSERT_EQ(NoteOpenById(checked_, id, 0, &note), 0u);
    ItemDelete(note, "$Body", 5);
    SetBody(note, records);
    SaveNote(note);
  }
  NOTEID AddDocument(const std::string& form, const std::vector<field_fixture::Item>& items) {
    NOTEHANDLE note = 0;
    EXPECT_EQ(NoteCreate(checked_, &note), 0u);
    if (!form.empty()) WriteTextItem(note, "Form", CKRVString(form.c_str()));
    for (const auto& item : items)
      EXPECT_EQ(ItemAppend(note, item.flags, item.name.c_str(), static_cast<uint16_t>(item.name.size()), item.type,
                           item.value.data(), static_cast<uint32_t>(item.value.size())),
                0u);
    return SaveNote(note);
  }

  // A context of the note, as the run makes it (no run: nothing cached).
  NoteCheckContext Context(NOTEID id, uint32_t options, LinkCheckRun* run = nullptr) {
    NoteCheckContext context;
    context.options = options;
    context.database = checked_;
    context.designRivov = design_.get();
    context.noteId = id;
    context.run = run;
    context.fieldFilter = {CKRVString("OriginalModTime")};
    return context;
  }
  template <class Check>
  LinkCheckResultList Run(NOTEID id, uint32_t options, Check check, LinkCheckRun* run = nullptr) {
    NoteCheckContext context = Context(id, options, run);
    LinkCheckResultList results;
    (context.*check)(results);
    context.CloseNote();
    return results;
  }

 private:
  static void SetBody(NOTEHANDLE note, const std::vector<std::string>& records) {
    const std::string body = composite_test::Records(records);
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, body.data(), static_cast<uint32_t>(body.size())), 0u);
  }
  static NOTEID SaveNote(NOTEHANDLE note) {
    EXPECT_EQ(NoteSave(note, 0), 0u);
    NOTEID id = 0;
    NoteHeaderGet(note, NOTE_FIELD_ID, &id);
    NoteClose(note);
    return id;
  }
};
