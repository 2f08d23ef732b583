// CDAXREditCtrl: the replace window's editor. A source-text control set up for the kind of
// part it shows: the editor's own C-family colouring for JavaScript and Java, this
// library's lexers for formulas and scripts, plain text otherwise. All its positions are
// UTF-8 byte positions.
#pragma once
#include <cstdint>
#include <string>

#include "core/controls/ScintillaCtrl.h"
#include "replace/DAXRLexer.h"

class CDAXREditCtrl : public CScintillaCtrl, public IStyleSink {
 public:
  // Set-up: the styles and lexer of the part kind; a text loaded with the line-end mode it
  // uses most, its undo history empty, read-only for a find-only part.
  void SetupStyles(int32_t kind);
  void SetText(const std::u16string& text, bool readOnly);

  // Colours the lines from the one holding the end of the styled text up to `position`,
  // with the formula lexer for formulas and the script lexer otherwise.
  void ColourTo(int32_t kind, int64_t position);

  // The text and the selection, as UTF-8 bytes and byte positions.
  std::string GetUtf8Text() const;
  // Selects the range and scrolls it into view with its line's start when the line fits
  // the window up to the range's end.
  void Select(int64_t start, int64_t end);
  int64_t SelectionStart() const { return SendScintilla(SCI_GETSELECTIONSTART); }
  int64_t SelectionEnd() const { return SendScintilla(SCI_GETSELECTIONEND); }
  // Whether the user changed the text since the last call to ForgetChanges, which also
  // empties the undo history.
  bool IsModified() const { return SendScintilla(SCI_GETMODIFY) != 0; }
  void ForgetChanges();
  // Replaces the selection by `utf8` as a change the window made, not the user.
  void ReplaceSelection(const std::string& utf8);

  // IStyleSink: styling runs and the style of a byte.
  void SetStyling(uint32_t length, uint8_t style) override;
  uint8_t StyleAt(int64_t position) const override;

 protected:
  // Key presses go to the window's pre-translation first.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
