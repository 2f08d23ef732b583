// The shared piece of the property writer tests: a new analysis note read back without saving
// (texts, lists, coloured code as plain text), records made from bytes, compiled formulas.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "QordFixture.h"
#include "RecordBuilder.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemTextList.h"

namespace qord_test {

typedef std::vector<std::string> Texts;

inline std::unique_ptr<CKRVCDRecord> Record(const std::string& bytes) {
  const auto kind = static_cast<int16_t>(GetWord(bytes, 0) >= 0xFF00 ? GetWord(bytes, 0) : bytes[0] & 0xFF);
  return std::make_unique<CKRVCDRecord>(kind, bytes.data(), static_cast<uint16_t>(bytes.size()));
}

// The compiled bytes of a formula; empty when it does not compile.
inline std::string CompiledFormula(const char* text) {
  DHANDLE formula = NULLHANDLE;
  uint16_t size = 0;
  if (FormulaCompile(text, static_cast<uint16_t>(strlen(text)), nullptr, 0, &formula, &size, nullptr, nullptr,
                     nullptr) != NOERROR)
    return "";
  std::string bytes(static_cast<const char*>(MemLock(formula)), size);
  MemUnlock(formula);
  MemFree(formula);
  return bytes;
}

// The text runs of a rich-text item, paragraphs joined by "\n"; "<missing>" without it.
inline std::string CodeText(NOTEHANDLE note, const char* name) {
  KRVSTATUS status = 0;
  CKRVItemComposite item(note, name, &status);
  if (status) return "<missing>";
  std::string text;
  bool paragraph = false;
  for (const auto& record : item.GetRecords()) {
    if (record->GetKind() == CD_KIND_PARAGRAPH) paragraph = true;
    if (record->GetKind() != CD_KIND_TEXT || record->GetLength() < 8) continue;
    if (paragraph && !text.empty()) text += '\n';
    paragraph = false;
    text.append(reinterpret_cast<const char*>(record->GetData()) + 8, record->GetLength() - 8);
  }
  return text;
}

// The same, of a saved document.
inline std::string CodeText(DBHANDLE db, NOTEID id, const char* name) {
  NOTEHANDLE note = NULLHANDLE;
  if (NoteOpenById(db, id, 0, &note) != NOERROR) return "<no document>";
  const std::string text = CodeText(note, name);
  NoteClose(note);
  return text;
}

inline std::span<const uint8_t> Span(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// A data-flags record (kind 98): its count, element type, then the flag words.
inline std::string DataFlags(uint16_t count, uint16_t element, const std::vector<uint32_t>& words) {
  RecordBody body;
  body.Word(count).Word(element).Zeros(4);
  for (uint32_t word : words) body.Dword(word);
  return ByteRecord(0x62, body.AsText());
}

// A simple-action list: its type word, the list header, one modify-field action.
inline std::string ActionList() {
  const std::string modify =
      WordRecord(0xFF82, RecordBody().Dword(0).Word(7).Word(4).Text("Subject").Text("Done").AsText());
  return WordBytes(TYPE_ACTION) + ByteRecord(0x81, "") + modify + std::string(modify.size() % 2, '\0');
}

class WriterNote : public AnalysisDatabase {
 protected:
  void SetUp() override {
    AnalysisDatabase::SetUp();
    ASSERT_EQ(NoteCreate(analysisDb_, &note_), NOERROR);
  }
  void TearDown() override {
    NoteClose(note_);
    AnalysisDatabase::TearDown();
  }
  Texts List(const char* name) const {
    std::vector<CKRVString> entries;
    if (ReadTextListItem(note_, name, entries) != 0) return {"<missing>"};
    Texts texts;
    for (const auto& entry : entries) texts.emplace_back(entry.GetText());
    return texts;
  }
  std::string TextOf(const char* name) const {
    const Texts texts = List(name);
    return texts.size() == 1 ? texts[0] : "<not one text>";
  }
  double NumberOf(const char* name) const {
    double number = -1;
    return ItemGetNumber(note_, name, &number) ? number : -1;
  }
  bool Has(const char* name) const {
    return ItemInfo(note_, name, static_cast<uint16_t>(strlen(name)), nullptr, nullptr, nullptr, nullptr) == NOERROR;
  }
  std::string Code(const char* name) const { return CodeText(note_, name); }

  NOTEHANDLE note_ = NULLHANDLE;
};

}  // namespace qord_test
