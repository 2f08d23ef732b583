// The editor's set-up by part kind, text loading and colouring on request.
#include "replace/DAXREditCtrl.h"

#include <vector>

#include "SciLexer.h"
#include "core/controls/DialogUtilities.h"
#include "replace/DAXRFormulaLexer.h"
#include "replace/DAXRLSLexer.h"
#include "replace/EndOfLineMode.h"
#include "richtext/rewrite/TextRewrite.h"

namespace {

// Colours (0xBBGGRR) of the styles.
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kGreen = 0x008000;
constexpr COLORREF kMagenta = 0xFF00FF;
// Blue is the high byte and red the low one: 0x55007F is blue 0x55, green 0 and red 0x7F.
constexpr COLORREF kPurple = 0x55007F;

// The C-family lexer's styles this editor colours: comments, keywords, strings and
// characters; and its keyword set.
enum : uint8_t { CPP_COMMENT = 1, CPP_COMMENT_LINE = 2, CPP_WORD = 5, CPP_STRING = 6, CPP_CHARACTER = 7 };
constexpr char kCFamilyKeywords[] =
    "abstract boolean break byte case catch char class const continue debugger default delete do double else enum "
    "export extends final finally float for function goto if implements import in instanceof int interface long "
    "native new package private protected public return short static super switch synchronized this throw throws "
    "transient try typeof var void volatile while with";

struct StyleColour {
  uint8_t style;
  COLORREF colour;
};
constexpr StyleColour kCFamilyColours[] = {
    {CPP_CHARACTER, kBlue}, {CPP_STRING, kBlue}, {CPP_WORD, kPurple}, {CPP_COMMENT, kGreen}, {CPP_COMMENT_LINE, kGreen}};
constexpr StyleColour kContainerColours[] = {
    {REPLACE_STYLE_STRING, kMagenta},     {REPLACE_STYLE_NUMBER, kMagenta},       {REPLACE_STYLE_KEYWORD, kBlue},
    {REPLACE_STYLE_COMMENT, kGreen},      {REPLACE_STYLE_REM_BLOCK, kGreen},      {REPLACE_STYLE_BAR_STRING, kBlack},
    {REPLACE_STYLE_BRACE_STRING, kBlack}};

// Room kept at the right of a line scrolled into view: a vertical scroll bar and a margin.
constexpr int kScrollBarAllowance = 24;

bool IsCFamily(int32_t kind) {
  return kind == TEXT_PART_JAVASCRIPT || kind == TEXT_PART_JAVA_CODE || kind == TEXT_PART_JAVA_FILE;
}
bool IsContainerStyled(int32_t kind) { return kind == TEXT_PART_FORMULA || kind == TEXT_PART_SCRIPT; }

// The two lexers are created on first use and shared by all editors. Any kind other than a formula
// gets the script lexer.
const CDAXRLexer& LexerOf(int32_t kind) {
  static const CDAXRFormulaLexer formula;
  static const CDAXRLSLexer script;
  if (kind == TEXT_PART_FORMULA) return formula;
  return script;
}

}  // namespace

void CDAXREditCtrl::SetupStyles(int32_t kind) {
  SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, kBlack);
  SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, kWhite);
  // Copies the default style to all the others. It has to come after the default colours are set
  // and before the table's colours, which it would otherwise wipe out.
  SendScintilla(SCI_STYLECLEARALL);
  auto colour = [this](const auto& table) {
    for (const StyleColour& entry : table) SendScintilla(SCI_STYLESETFORE, entry.style, entry.colour);
  };
  if (IsCFamily(kind)) {
    SendScintilla(SCI_SETLEXER, SCLEX_CPP);
    colour(kCFamilyColours);
    SendScintilla(SCI_SETKEYWORDS, 0, reinterpret_cast<sptr_t>(kCFamilyKeywords));
  } else if (IsContainerStyled(kind)) {
    // With the container lexer Scintilla does no colouring of its own; the styles are put in by
    // ColourTo, so the table's colours show only where that has run.
    SendScintilla(SCI_SETLEXER, SCLEX_CONTAINER);
    colour(kContainerColours);
  } else {
    SendScintilla(SCI_SETLEXER, SCLEX_NULL);
  }
}

void CDAXREditCtrl::SetText(const std::u16string& text, bool readOnly) {
  const int current = static_cast<int>(SendScintilla(SCI_GETEOLMODE));
  // The mode decides which line end a newly typed line gets; it does not convert those already in
  // the text. The current mode is handed to the choice as well.
  SendScintilla(SCI_SETEOLMODE, static_cast<uptr_t>(ChooseEndOfLineMode(text.data(), text.size(), current)));
  // Scintilla ignores changes to a read-only document, so the lock of an earlier part is lifted
  // before loading and the wanted state is set last.
  SendScintilla(SCI_SETREADONLY, 0);
  const std::string utf8 = WideToUtf8String(text.data(), static_cast<int>(text.size()));
  SendScintilla(SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(utf8.c_str()));
  // Without this the user could undo the load itself and get the previous text back, and the new
  // text would count as modified.
  ForgetChanges();
  SendScintilla(SCI_SETREADONLY, readOnly ? 1 : 0);
}

void CDAXREditCtrl::ColourTo(int32_t kind, int64_t position) {
  const CDAXRLexer& lexer = LexerOf(kind);
  // Styling may have ended in the middle of a line, but the lexers take whole lines, so work
  // restarts at that line's start. With lines starting at 0 and 6 in a text of 10 bytes, styled up
  // to 8, a request for 10 colours bytes 6 to 9 again and stops at 10.
  const sptr_t line = SendScintilla(SCI_LINEFROMPOSITION, static_cast<uptr_t>(SendScintilla(SCI_GETENDSTYLED)));
  sptr_t start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
  // Scintilla answers -1 for a line beyond the end of the text, so the loop also ends when the
  // position lies past the end.
  for (sptr_t index = line; start >= 0 && start < position; ++index) {
    const sptr_t length = SendScintilla(SCI_LINELENGTH, static_cast<uptr_t>(index));
    if (length > 0) {
      // SCI_GETLINE adds no closing zero, so one spare zero byte is kept after the line. The
      // length includes the line-end characters.
      std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
      SendScintilla(SCI_GETLINE, static_cast<uptr_t>(index), reinterpret_cast<sptr_t>(bytes.data()));
      // Sets where styling begins; the lexer then calls back into SetStyling, and each run
      // continues where the last one ended.
      SendScintilla(SCI_STARTSTYLING, static_cast<uptr_t>(start), 0);
      lexer.ColourLine(start, bytes.data(), static_cast<uint32_t>(length), this);
    }
    start = SendScintilla(SCI_POSITIONFROMLINE, static_cast<uptr_t>(index + 1));
  }
}

std::string CDAXREditCtrl::GetUtf8Text() const {
  // One byte more than the text, for the zero that SCI_GETTEXT writes at the end; it is removed
  // again below.
  std::string text(static_cast<size_t>(SendScintilla(SCI_GETLENGTH)) + 1, '\0');
  SendScintilla(SCI_GETTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
  text.pop_back();
  return text;
}

// The editor's own scrolling to the caret goes by the size it last took in, which lags behind
// the window's before the window is first shown: the line is scrolled here by the window's size.
void CDAXREditCtrl::Select(int64_t start, int64_t end) {
  SendScintilla(SCI_SETSEL, static_cast<uptr_t>(start), static_cast<sptr_t>(end));
  // The x position asked for below depends on the scroll offset, so the offset is reset first.
  SendScintilla(SCI_SETXOFFSET, 0);
  CRect client;
  GetClientRect(&client);
  const int visible = client.Width() - kScrollBarAllowance;
  const auto right = static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0, static_cast<sptr_t>(end)));
  // In a client area 424 wide, 400 count as visible. A range ending at 450 gives an offset of 450
  // - 400 + 24 = 74, which puts its end at 376, inside the visible part.
  if (right > visible) SendScintilla(SCI_SETXOFFSET, static_cast<uptr_t>(right - visible + kScrollBarAllowance));
}

void CDAXREditCtrl::ForgetChanges() {
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  SendScintilla(SCI_SETSAVEPOINT);
}

void CDAXREditCtrl::ReplaceSelection(const std::string& utf8) {
  SendScintilla(SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(utf8.c_str()));
  // This also clears the mark of earlier typing, so a caller that needs to know about the user's
  // changes must ask IsModified before replacing.
  ForgetChanges();
}

// Styles the next bytes from the current styling position and moves that position on, so runs must
// arrive in text order without gaps.
void CDAXREditCtrl::SetStyling(uint32_t length, uint8_t style) { SendScintilla(SCI_SETSTYLING, length, style); }

uint8_t CDAXREditCtrl::StyleAt(int64_t position) const {
  return static_cast<uint8_t>(SendScintilla(SCI_GETSTYLEAT, static_cast<uptr_t>(position)));
}

LRESULT CDAXREditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    CWnd* window = GetParent();
    // The message is rebuilt because PreTranslateMessage takes a whole MSG; time and cursor
    // position are left at zero. When the parent handles the key, the editor does not see this
    // message.
    MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
    if (window && window->PreTranslateMessage(&msg)) return 0;
  }
  return CScintillaCtrl::WindowProc(message, wParam, lParam);
}
