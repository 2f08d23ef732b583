// Two databases whose forms the dialog tests show: saved forms with a body of numbered
// paragraphs, their preview editors, and the scripted driver that answers the dialogs.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "afxdriver.h"
#include "compare/nodes/DIFFNoteNodeData.h"
#include "fixture_notes.h"
#include "render/editors/DesignEditorFactory.h"
#include "rivov/compound_text.h"
#include "ItemFixture.h"

class FormDialogFixture : public ItemFixture {
 protected:
  void TearDown() override {
    EXPECT_EQ(m_driver.Finish(), "");
    NoteCompareRunning = 0;
    ItemFixture::TearDown();
  }
  // A saved form whose body holds `lines` paragraphs.
  NOTEHANDLE Form(DBHANDLE db, const std::string& title, int lines) {
    NOTEHANDLE note = NewNote(db, NOTE_CLASS_FORM, "", title);
    const rivov::testkit::RichTextBody body = rivov::testkit::StartRichTextBody(note, "$Body", "Normal", "Arial", 0x21);
    for (int line = 0; line < lines; ++line) {
      const std::string text = title + " line " + std::to_string(line);
      EXPECT_EQ(CompoundTextAddParagraph(body.builder, body.style, FONT_ID_DEFAULT, text.data(),
                                         static_cast<uint32_t>(text.size()), nullptr),
                NOERROR);
    }
    EXPECT_EQ(CompoundTextClose(body.builder), NOERROR);
    EXPECT_EQ(NoteSave(note, UPDATE_FORCE), NOERROR);
    return note;
  }
  static std::unique_ptr<CKRVEditor> Editor(NOTEHANDLE form) {
    std::unique_ptr<CKRVEditor> editor;
    EXPECT_EQ(CreateDesignEditor(DESIGN_KIND_FORM, &editor), 0u);
    EXPECT_EQ(editor->Load(form, nullptr, 0), 0u);
    return editor;
  }

  CScriptedDriver m_driver;
};
