// Shared pieces of the preview-editor tests: a scratch database with notes built in code,
// what a preview's document holds (written into a scratch note and read back as text runs),
// and a preview laid out, drawn and kept as a PNG under the build folder for a visual check.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <cstring>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "render/editors/Editor.h"
#include "render/routines/RenderContext.h"
#include "rivov/rivov.h"

// One text run of a stored body: its font id and its text.
struct ShownRun {
  uint32_t font;
  std::string text;
};

// The text runs of stored rich-text records; they stop at a record that runs past the end.
inline std::vector<ShownRun> TextRuns(const std::string& records) {
  std::vector<ShownRun> runs;
  for (size_t at = 0; at + 2 <= records.size();) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(records.data() + at);
    const bool word = bytes[1] == 0xFF;
    const size_t length = word ? (at + 4 <= records.size() ? ReadLittleWord(bytes + 2) : 0) : bytes[1];
    if (length < 2 || at + length > records.size()) break;
    if (word && ReadLittleWord(bytes) == RECSIG_TEXT && length >= 8)
      runs.push_back({ReadLittleDword(bytes + 4), std::string(records, at + 8, length - 8)});
    at += length + (length & 1);
  }
  return runs;
}

// The texts of the runs joined.
inline std::string RunText(const std::vector<ShownRun>& runs) {
  std::string text;
  for (const ShownRun& run : runs) text += run.text;
  return text;
}

// The compiled form of a formula as an item value (type word first).
inline std::string CompiledFormula(const std::string& text) {
  DHANDLE handle = NULLHANDLE;
  uint16_t length = 0;
  EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, nullptr,
                           nullptr, nullptr),
            NOERROR);
  std::string bytes = WordBytes(TYPE_FORMULA) + std::string(static_cast<const char*>(OSLockObject(handle)), length);
  OSUnlockObject(handle);
  OSMemFree(handle);
  return bytes;
}

// An icon value whose left half is transparent and whose right half is colour 2 (red).
inline std::string HalfRedIcon() {
  std::string value = WordBytes(TYPE_ICON) + std::string(6, '\0');
  for (int row = 0; row < 32; ++row) value += std::string("\xFF\xFF\0\0", 4);
  for (int row = 0; row < 32; ++row) value += std::string(8, '\0') + std::string(8, '\x22');
  return value;
}

class EditorTest : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override {
    SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH);
    db_ = rivov::testkit::CreateDatabase("editors.nsf", "Editors");
    ASSERT_NE(db_, NULLHANDLE);
  }
  void TearDown() override {
    for (NOTEHANDLE note : notes_) NoteClose(note);
    if (db_) DbClose(db_);
  }

  // An open saved design note of the class and $Flags, kept until the test ends.
  NOTEHANDLE DesignNote(uint16_t noteClass, const std::string& flags = "", const std::string& title = "Element") {
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(db_, rivov::testkit::AddDesignNote(db_, noteClass, title, flags), 0, &note), NOERROR);
    notes_.push_back(note);
    return note;
  }
  // Appends an item of a value that begins with its type word.
  static void AppendValue(NOTEHANDLE note, const char* name, const std::string& value) {
    Append(note, name, ReadLittleWord(reinterpret_cast<const uint8_t*>(value.data())), value.substr(2));
  }
  static void Append(NOTEHANDLE note, const char* name, uint16_t type, const std::string& value) {
    ASSERT_EQ(ItemAppend(note, 0, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
  }
  // A saved note of the class with one item (its value beginning with its type word).
  NOTEHANDLE NoteWithItem(uint16_t noteClass, const char* name, const std::string& value) {
    NOTEHANDLE note = DesignNote(noteClass, "", "Picture");
    AppendValue(note, name, value);
    return note;
  }

  // The instances of an item after their type words.
  static std::vector<std::string> Pieces(NOTEHANDLE note, const char* name = "$Body") {
    std::vector<std::string> pieces;
    for (const auto& item : rivov::testkit::DumpItems(note))
      if (item.name == name) pieces.emplace_back(item.value.begin() + 2, item.value.end());
    return pieces;
  }
  static std::string Joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    return all;
  }

  // The records of the editor's document, written into a scratch note.
  std::string Shown(const CKRVEditor& editor) {
    NOTEHANDLE scratch = NULLHANDLE;
    EXPECT_EQ(NoteCreate(db_, &scratch), NOERROR);
    notes_.push_back(scratch);
    EXPECT_NE(editor.GetDocument(), nullptr);
    if (editor.GetDocument()) {
      EXPECT_EQ(editor.GetDocument()->WriteToNote(scratch, "$Body"), 0u);
    }
    return Joined(Pieces(scratch));
  }

  DBHANDLE db_ = NULLHANDLE;
  std::vector<NOTEHANDLE> notes_;
};

// Keeps the picture as design-previews/`name`.png under the build folder.
inline void KeepPreviewPng(const RenderCanvas& canvas, const std::string& name) {
  QDir().mkpath(RENDER_PREVIEW_PNG_DIR);
  canvas.image().save(QString(RENDER_PREVIEW_PNG_DIR "/") + QString::fromStdString(name) + ".png");
}

// Lays the preview out at its default width (the canvas's for elements of their own size),
// erases the background, draws it and keeps the picture. False when the layout failed.
inline bool DrawPreview(CKRVEditor& editor, RenderCanvas& canvas, int canvasWidth, const std::string& name) {
  CKRVRenderContext context(canvas.dc());
  int width = 0;
  editor.GetDefaultWidth(&width);
  if (editor.Layout(&context, width ? width : canvasWidth, 0) != 0) return false;
  editor.EraseBackground(&context);
  editor.Draw(&context);
  KeepPreviewPng(canvas, name);
  return true;
}
