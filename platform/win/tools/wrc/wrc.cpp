// The resource compiler: turns a resource script into a C++ file of resource tables that
// registers itself with the module it is linked into.
//
// Script statements (ids, sizes and styles are C++ constant expressions; style names
// with Windows values are known; "#include" lines reach the generated file):
//   STRINGTABLE / BEGIN / id, "text" / END
//   DIALOG id, x, y, cx, cy  then STYLE, EXSTYLE, CAPTION "t", FONT size, "face", MENU id,
//     CLASS "name"; then BEGIN, one control per line (LTEXT, PUSHBUTTON, EDITTEXT, ICON,
//     CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle], ...), END
//   MENU id / BEGIN / POPUP "text" BEGIN ... END / MENUITEM "text", id [, CHECKED|GRAYED|
//     INACTIVE|MENUBREAK|MENUBARBREAK|HELP|RADIOCHECK] / MENUITEM SEPARATOR / END
//   TOOLBAR id, buttonWidth, buttonHeight / BEGIN / BUTTON id / SEPARATOR / END
//   BITMAP id, width, height, bitsPerPixel [CELL width] [MASK colour] [FILE "path" | PICTURES "list"]
//   ICON id, width, height [FILE "path" | PICTURES "list"]
//   CURSOR id, width, height, hotspotX, hotspotY [FILE "path" | PICTURES "list"]
// PICTURES names a picture list file (name.pictures) or the pictures themselves
// (picture_strip.h), which the compiler places in the image's cells; the image's sizes,
// depth and mask are then plain numbers and RGB(r, g, b).
// Usage: wrc script.wrc output.cpp [--icons folder] [--depfile file]
//   --icons: the icon set's folder of PNG files; --depfile: the files read, for the build.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "picture_strip.h"
#include "script_reader.h"
#include "style_names.h"

namespace wrc {
namespace {

using Tokens = std::vector<Token>;

// Reports the first physical line of a joined line, so an error in a continued style expression
// points at where the statement starts.
[[noreturn]] void Fail(const Line& line, const std::string& message) {
  throw std::runtime_error("line " + std::to_string(line.number) + ": " + message);
}

// Checks the kind as well, so the quoted text "END" is not mistaken for the keyword.
bool IsWord(const Token& t, std::string_view text) { return t.kind == TokenKind::Word && t.text == text; }

// Splits tokens at commas outside parentheses.
std::vector<Tokens> Fields(const Tokens& tokens, size_t from) {
  // Starts with one empty field, so that back() is valid from the first token on.
  std::vector<Tokens> fields(1);
  int depth = 0;
  for (size_t i = from; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Punct) {
      if (t.text == "(") ++depth;
      if (t.text == ")") --depth;
      // Separating commas are dropped, while those inside parentheses stay in their field: 24 MASK
      // RGB(255, 0, 255) is one field. A trailing comma leaves an empty last field, which Expr and
      // Text reject when it is used.
      if (t.text == "," && depth == 0) {
        fields.emplace_back();
        continue;
      }
    }
    fields.back().push_back(t);
  }
  // No tokens at all means no fields, so callers can test the count alone.
  if (fields.size() == 1 && fields[0].empty()) fields.clear();
  return fields;
}

// UTF-16 units of a UTF-8 text (a 4-byte sequence is a surrogate pair).
size_t Utf16Length(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8) {
    // Counts the bytes that start a character and skips continuation bytes (10xxxxxx). The two
    // bytes C3 A9 give 1; F0 9F 98 80 gives 1 here and 1 more below, so 2.
    if ((c & 0xC0) != 0x80) n += 1;
    if ((c & 0xF8) == 0xF0) n += 1;
  }
  return n;
}

// A UTF-16 literal; control characters and quotes as octal escapes, which never run on.
std::string Literal(const std::string& utf8) {
  std::string out = "u\"";
  for (unsigned char c : utf8) {
    // The question mark is escaped so that two in a row cannot form a trigraph. A quote becomes
    // \042 and a newline \012; bytes of UTF-8 sequences go out unchanged.
    if (c < 0x20 || c == '"' || c == '\\' || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Joins the tokens again for the C++ compiler to evaluate; names are not looked up here. The
// parentheses keep an expression such as BASE + 1 together wherever the result is inserted.
std::string Expr(const Tokens& tokens, const Line& line) {
  if (tokens.empty()) Fail(line, "missing value");
  std::string out = "(";
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].kind == TokenKind::String) Fail(line, "text where a number is expected");
    if (i) out += ' ';
    out += tokens[i].text;
  }
  return out + ")";
}

// Requires exactly one string token, so two strings side by side are an error and are not joined
// as they would be in C++.
std::string Text(const Tokens& tokens, const Line& line) {
  if (tokens.size() != 1 || tokens[0].kind != TokenKind::String) Fail(line, "text expected");
  return tokens[0].text;
}

// The u suffix keeps the constants unsigned, so bit operations in the generated file do not mix in
// signed values.
std::string Hex(uint32_t value) {
  std::ostringstream s;
  s << "0x" << std::hex << value << "u";
  return s.str();
}

// A style expression: operands joined by "|", "NOT x" removes bits; known names become
// their values, other names stay for the compiler.
std::string Style(const Tokens& tokens, uint32_t base) {
  // added begins with base, so each operand put there needs a " | " before it, whereas removed
  // begins empty and its first operand does not. With base 0x50010000, "NOT WS_TABSTOP | BS_FLAT"
  // leaves added as 0x50010000u | 0x8000u and removed as 0x10000u.
  std::string added = Hex(base), removed;
  bool negate = false;
  std::string operand;
  // Files the finished operand under added or removed and resets negate, so a NOT reaches no
  // further than the next "|".
  auto flush = [&] {
    if (operand.empty()) return;
    (negate ? removed : added) += (negate && removed.empty() ? "" : " | ") + operand;
    operand.clear();
    negate = false;
  };
  for (const Token& t : tokens) {
    if (t.kind == TokenKind::Punct && t.text == "|") { flush(); continue; }
    if (IsWord(t, "NOT")) { negate = true; continue; }
    const auto value = t.kind == TokenKind::Word ? StyleValue(t.text) : std::nullopt;
    // An operand may consist of several tokens, which are collected with blanks between them until
    // the next "|".
    operand += (operand.empty() ? "" : " ") + (value ? Hex(*value) : t.text);
  }
  // The last operand has no "|" after it and would be lost without this.
  flush();
  std::string out = "static_cast<DWORD>(" + added + ")";
  // Bits are removed after all the additions, so NOT also takes away bits of the base, wherever it
  // stands in the expression.
  if (!removed.empty()) out = "static_cast<DWORD>((" + added + ") & ~static_cast<DWORD>(" + removed + "))";
  return out;
}

// A number of the script as the compiler must know it (not a name for the C++ compiler).
int PlainNumber(const Tokens& tokens, const Line& line) {
  // Pictures are placed while this program runs, so a name or a hexadecimal number, which the C++
  // compiler could evaluate later, is of no use and is refused.
  if (tokens.size() != 1 || tokens[0].kind != TokenKind::Word || tokens[0].text.find_first_not_of("0123456789") != std::string::npos)
    Fail(line, "a plain number is expected where pictures are placed");
  return std::stoi(tokens[0].text);
}

// RGB(r, g, b) as 0xRRGGBB.
uint32_t PlainColour(const Tokens& tokens, const Line& line) {
  std::vector<int> parts;
  // Parentheses and commas are skipped, and the remaining words must be plain numbers. RGB(255, 0,
  // 255) leaves 255, 0 and 255, which make 0xFF00FF.
  for (const Token& t : tokens)
    if (t.kind == TokenKind::Word && t.text != "RGB") parts.push_back(PlainNumber({t}, line));
  if (parts.size() != 3 || tokens.empty() || !IsWord(tokens[0], "RGB")) Fail(line, "MASK RGB(r, g, b) is expected where pictures are placed");
  // Red is in the high byte, as StripLayout::maskRgb and Flatten expect, and not in the low byte
  // as in the value of the Windows RGB macro.
  return static_cast<uint32_t>((parts[0] << 16) | (parts[1] << 8) | parts[2]);
}

// Goes through the lines once, with pos_ as the shared reading position. Each statement turns its
// lines into a row of one of the tables, and arrays that a row refers to are written to defs_
// first. Output then joins everything, so Run is meant to be called once, and FilesRead is
// complete only after it.
class Compiler {
 public:
  Compiler(std::vector<Line> lines, std::filesystem::path folder, std::filesystem::path iconSet)
      : lines_(std::move(lines)), folder_(std::move(folder)), iconSet_(std::move(iconSet)) {}

  // Every file the script's images were read from.
  const std::vector<std::filesystem::path>& FilesRead() const { return read_; }

  std::string Run() {
    while (pos_ < lines_.size()) Statement();
    return Output();
  }

 private:
  // Hands out the next line and moves past it. The references stay valid during the whole run
  // because lines_ is not changed after construction; MenuItems relies on that when it calls
  // itself while still holding a line.
  const Line& Next(const char* what) {
    // Gives a block without its END a clear message instead of reading beyond the last line.
    if (pos_ >= lines_.size()) throw std::runtime_error(std::string("unexpected end of script, ") + what + " expected");
    return lines_[pos_++];
  }

  void ExpectBegin() {
    const Line& line = Next("BEGIN");
    if (line.tokens.size() != 1 || !(IsWord(line.tokens[0], "BEGIN") || line.tokens[0].text == "{")) Fail(line, "BEGIN expected");
  }

  static bool IsEnd(const Line& line) {
    // END must stand alone on its line. The brace forms "{" and "}" are accepted like BEGIN and
    // END.
    return line.tokens.size() == 1 && (IsWord(line.tokens[0], "END") || line.tokens[0].text == "}");
  }

  // One counter serves all kinds, so the names differ across the whole generated file, for example
  // kMenuItems0 and then kToolbar1.
  std::string Name(const char* kind) { return std::string("k") + kind + std::to_string(counter_++); }

  void Statement() {
    // Consumes just the first line of a statement; a statement with a block reads on to its own
    // END, so the next call starts at the next statement.
    const Line& line = lines_[pos_++];
    if (!line.directive.empty()) {
      // Collected apart from the definitions, so that the lines come before the namespace in the
      // output, wherever they stand in the script.
      includes_ += Directive(line.directive) + "\n";
      return;
    }
    // There is a first token, since ReadScript stores no line that has neither a directive nor
    // tokens.
    const std::string& keyword = line.tokens[0].text;
    if (keyword == "STRINGTABLE") return StringTable(line);
    if (keyword == "DIALOG" || keyword == "DIALOGEX") return Dialog(line);
    if (keyword == "MENU" || keyword == "MENUEX") return Menu(line);
    if (keyword == "TOOLBAR") return Toolbar(line);
    if (keyword == "BITMAP" || keyword == "ICON" || keyword == "CURSOR") return Image(line);
    Fail(line, "unknown statement " + keyword);
  }

  // An '#include "file"' found beside the script is named by its full path, since the
  // generated file is compiled elsewhere (in every module that links a static library).
  std::string Directive(const std::string& directive) const {
    const auto open = directive.find('"');
    const auto close = directive.rfind('"');
    // The rfind call at position 0 tests for a prefix. Other directives, and includes in angle
    // brackets, pass through unchanged.
    if (directive.rfind("#include", 0) != 0 || open == std::string::npos || close <= open) return directive;
    const std::filesystem::path beside = folder_ / directive.substr(open + 1, close - open - 1);
    // A file not found beside the script is left to the include path of the C++ compiler.
    if (!std::filesystem::exists(beside)) return directive;
    return "#include \"" + std::filesystem::absolute(beside).lexically_normal().string() + "\"";
  }

  void StringTable(const Line& header) {
    if (header.tokens.size() != 1) Fail(header, "STRINGTABLE takes no options");
    ExpectBegin();
    for (;;) {
      const Line& line = Next("END");
      if (IsEnd(line)) return;
      // Several string tables in a script all add to strings_, so the generated file has a single
      // table.
      auto fields = Fields(line.tokens, 0);
      // "id "text"" without a comma is accepted as well.
      if (fields.size() == 1 && fields[0].size() >= 2 && fields[0].back().kind == TokenKind::String) {
        Token text = fields[0].back();
        fields[0].pop_back();
        fields.push_back({text});
      }
      if (fields.size() != 2) Fail(line, "string entry needs an id and a text");
      const std::string text = Text(fields[1], line);
      // The stored length is in UTF-16 units and does not include the terminating zero.
      strings_.push_back("{" + Expr(fields[0], line) + ", " + Literal(text) + ", " + std::to_string(Utf16Length(text)) + "}");
    }
  }

  void Dialog(const Line& header) {
    auto fields = Fields(header.tokens, 1);
    if (fields.size() < 5) Fail(header, "DIALOG id, x, y, cx, cy expected");
    // The default style for a dialog without a STYLE line has the value of WS_POPUPWINDOW. A STYLE
    // line replaces it completely, because Style is called there with a base of 0.
    std::string style = Hex(0x80880000u), exStyle = "0u", caption, fontFace, menu = "0u", className;
    std::string fontSize = "0";
    bool hasFont = false;
    for (;;) {
      // The options may come in any order, and a repeated one replaces the earlier value. The loop
      // looks for BEGIN itself, as each line before it is an option.
      const Line& line = Next("BEGIN");
      const auto& t = line.tokens;
      if (t.size() == 1 && (IsWord(t[0], "BEGIN") || t[0].text == "{")) break;
      const Tokens rest(t.begin() + 1, t.end());
      const std::string& option = t[0].text;
      if (option == "STYLE") style = Style(rest, 0);
      else if (option == "EXSTYLE") exStyle = Style(rest, 0);
      else if (option == "CAPTION") caption = Text(rest, line);
      else if (option == "MENU") menu = Expr(rest, line);
      else if (option == "CLASS") className = Text(rest, line);
      else if (option == "FONT") {
        // Split at commas, unlike the other options, because the size and the face name are two
        // fields.
        auto font = Fields(t, 1);
        if (font.size() < 2) Fail(line, "FONT size, \"face\" expected");
        fontSize = Expr(font[0], line);
        fontFace = Text(font[1], line);
        hasFont = true;
      } else Fail(line, "unknown dialog option " + option);
    }
    // Added after the loop, so it holds whether FONT comes before or after STYLE.
    if (hasFont) style = "static_cast<DWORD>(" + style + " | 0x40u)";  // DS_SETFONT
    std::vector<std::string> items;
    for (;;) {
      const Line& line = Next("END");
      if (IsEnd(line)) break;
      items.push_back(Control(line));
    }
    const std::string itemsName = Name("DialogItems");
    std::string span = "{}";
    // C++ has no arrays of length zero, so a dialog without controls gets "{}" in place of an
    // array name.
    if (!items.empty()) {
      // Goes to defs_, which Output writes before the tables, so the array is declared before the
      // dialog's row names it.
      defs_ << "constexpr DialogItem " << itemsName << "[] = {\n";
      for (const auto& item : items) defs_ << "    " << item << ",\n";
      defs_ << "};\n";
      span = itemsName;
    }
    dialogs_.push_back("{" + Expr(fields[0], header) + ", " + Literal(caption) + ", " + Expr(fields[1], header) + ", " +
                       Expr(fields[2], header) + ", " + Expr(fields[3], header) + ", " + Expr(fields[4], header) + ", " +
                       style + ", " + exStyle + ", " + fontSize + ", " + Literal(fontFace) + ", " + menu + ", " +
                       Literal(className) + ", " + span + "}");
  }

  // One dialog control as a DialogItem initialiser.
  std::string Control(const Line& line) {
    const ControlKeyword* kw = FindControlKeyword(line.tokens[0].text);
    if (!kw) Fail(line, "unknown control " + line.tokens[0].text);
    auto f = Fields(line.tokens, 1);
    // The class comes from the keyword's row; for CONTROL that is empty, and the class named on
    // the line replaces it.
    std::string text, id, className(kw->className), style, exStyle = "0u", imageId = "0u";
    std::vector<std::string> rect;
    size_t optional = 0;  // index of the first optional style field
    switch (kw->form) {
      case ControlForm::TextFirst:
        if (f.size() < 6) Fail(line, "\"text\", id, x, y, cx, cy expected");
        text = Text(f[0], line);
        id = Expr(f[1], line);
        for (int k = 2; k < 6; ++k) rect.push_back(Expr(f[k], line));
        optional = 6;
        break;
      case ControlForm::IdFirst:
        if (f.size() < 5) Fail(line, "id, x, y, cx, cy expected");
        id = Expr(f[0], line);
        for (int k = 1; k < 5; ++k) rect.push_back(Expr(f[k], line));
        optional = 5;
        break;
      case ControlForm::Icon:
        if (f.size() < 4) Fail(line, "iconId, id, x, y expected");
        imageId = Expr(f[0], line);
        id = Expr(f[1], line);
        // Size 0 stands for an omitted cx or cy.
        rect = {Expr(f[2], line), Expr(f[3], line), f.size() > 4 ? Expr(f[4], line) : "0", f.size() > 5 ? Expr(f[5], line) : "0"};
        // Fields 4 and 5 are cx and cy, so an ICON line that gives a style must give its size as
        // well.
        optional = 6;
        break;
      case ControlForm::Generic:
        if (f.size() < 8) Fail(line, "\"text\", id, \"class\", style, x, y, cx, cy expected");
        text = Text(f[0], line);
        id = Expr(f[1], line);
        className = Text(f[2], line);
        // CONTROL has its style in the middle of the line and it is required, so it is handled
        // here and not in the common part below.
        style = Style(f[3], kChildVisible);
        for (int k = 4; k < 8; ++k) rect.push_back(Expr(f[k], line));
        if (f.size() > 8) exStyle = Style(f[8], 0);
        break;
    }
    if (kw->form != ControlForm::Generic) {
      // A style on the line is added to the defaults and does not replace them, so a default bit
      // is taken away with NOT. A CHECKBOX without a style gets 0x50000000 | 0x00010002 =
      // 0x50010002.
      style = f.size() > optional ? Style(f[optional], kChildVisible | kw->defaultStyle) : Hex(kChildVisible | kw->defaultStyle);
      if (f.size() > optional + 1) exStyle = Style(f[optional + 1], 0);
    }
    return "{" + id + ", " + Literal(className) + ", " + Literal(text) + ", " + rect[0] + ", " + rect[1] + ", " + rect[2] +
           ", " + rect[3] + ", " + style + ", " + exStyle + ", " + imageId + "}";
  }

  // Items of a menu block up to its END; returns the span expression of the array.
  std::string MenuItems() {
    // Each level of the menu reads its own BEGIN and END, which is what lets a popup be handled by
    // a nested call.
    ExpectBegin();
    std::vector<std::string> items;
    for (;;) {
      const Line& line = Next("END");
      if (IsEnd(line)) break;
      const auto& t = line.tokens;
      // Tested before the fields are split, because a separator has no text and would fail the
      // check for one.
      if (IsWord(t[0], "MENUITEM") && t.size() == 2 && IsWord(t[1], "SEPARATOR")) {
        items.push_back("{u\"\", 0u, menu_flags::kSeparator, {}}");
        continue;
      }
      auto f = Fields(t, 1);
      if (f.empty()) Fail(line, "menu item text expected");
      const std::string text = Text(f[0], line);
      if (IsWord(t[0], "POPUP")) {
        // Options returns text that begins with " | " or is empty, so it can be appended directly
        // to the first flag.
        const std::string flags = "menu_flags::kPopup" + Options(f, 1, line);
        // A "BEGIN" on the popup's own line is not supported: it comes on the next line.
        items.push_back("{" + Literal(text) + ", 0u, " + flags + ", " + MenuItems() + "}");
      } else if (IsWord(t[0], "MENUITEM")) {
        if (f.size() < 2) Fail(line, "MENUITEM \"text\", id expected");
        items.push_back("{" + Literal(text) + ", " + Expr(f[1], line) + ", 0u" + Options(f, 2, line) + ", {}}");
      } else {
        Fail(line, "MENUITEM or POPUP expected");
      }
    }
    if (items.empty()) return "{}";
    // The array is written after the whole block has been read. Arrays of nested popups are
    // therefore already in defs_, declared before the items here that refer to them.
    const std::string name = Name("MenuItems");
    defs_ << "constexpr MenuItem " << name << "[] = {\n";
    for (const auto& item : items) defs_ << "    " << item << ",\n";
    defs_ << "};\n";
    return name;
  }

  // Puts " | " before each flag, so the caller must supply the first operand: kPopup for a popup,
  // 0u for an item. GRAYED, CHECKED and GRAYED CHECKED give the same result, because the words
  // inside each field are looked at one by one.
  static std::string Options(const std::vector<Tokens>& f, size_t from, const Line& line) {
    static const std::pair<std::string_view, std::string_view> kOptions[] = {
        {"CHECKED", "kChecked"}, {"GRAYED", "kGrayed"}, {"INACTIVE", "kDisabled"}, {"MENUBREAK", "kMenuBreak"},
        {"MENUBARBREAK", "kMenuBarBreak"}, {"HELP", "kHelp"}, {"RADIOCHECK", "kRadioCheck"}};
    std::string flags;
    for (size_t i = from; i < f.size(); ++i) {
      for (const Token& t : f[i]) {
        bool known = false;
        for (const auto& [word, flag] : kOptions) {
          if (IsWord(t, word)) {
            flags += " | menu_flags::" + std::string(flag);
            known = true;
          }
        }
        if (!known) Fail(line, "unknown menu option " + t.text);
      }
    }
    return flags;
  }

  void Menu(const Line& header) {
    auto f = Fields(header.tokens, 1);
    // Just the id may follow MENU; the items come from the block, which MenuItems reads while the
    // row is put together.
    if (f.size() != 1) Fail(header, "MENU id expected");
    menus_.push_back("{" + Expr(f[0], header) + ", " + MenuItems() + "}");
  }

  void Toolbar(const Line& header) {
    auto f = Fields(header.tokens, 1);
    if (f.size() != 3) Fail(header, "TOOLBAR id, width, height expected");
    ExpectBegin();
    std::vector<std::string> commands;
    for (;;) {
      const Line& line = Next("END");
      if (IsEnd(line)) break;
      // A separator is stored as command 0 in the same array, so buttons and separators keep their
      // order.
      if (line.tokens.size() == 1 && IsWord(line.tokens[0], "SEPARATOR")) commands.push_back("0u");
      else if (IsWord(line.tokens[0], "BUTTON")) commands.push_back(Expr(Tokens(line.tokens.begin() + 1, line.tokens.end()), line));
      else Fail(line, "BUTTON id or SEPARATOR expected");
    }
    std::string span = "{}";
    if (!commands.empty()) {
      span = Name("Toolbar");
      defs_ << "constexpr UINT " << span << "[] = {";
      for (const auto& c : commands) defs_ << c << ", ";
      defs_ << "};\n";
    }
    toolbars_.push_back("{" + Expr(f[0], header) + ", " + Expr(f[1], header) + ", " + Expr(f[2], header) + ", " + span + "}");
  }

  void Image(const Line& header) {
    const std::string& keyword = header.tokens[0].text;
    // The number of fields each kind must have, counting the id: BITMAP has its depth as the
    // fourth, CURSOR its hotspot as the fourth and fifth.
    const size_t required = keyword == "BITMAP" ? 4 : keyword == "ICON" ? 3 : 5;
    auto f = Fields(header.tokens, 1);
    if (f.size() < required) Fail(header, keyword + " needs " + std::to_string(required) + " numbers");
    // Options follow the last required number in the same field.
    Tokens& last = f[required - 1];
    Tokens options;
    // Starts at 1 so that the number itself stays in place. For 24 CELL 16 the field keeps 24, and
    // CELL 16 moves to options.
    for (size_t i = 1; i < last.size(); ++i)
      if (IsImageOption(last[i])) {
        // Copied before the resize, which discards these tokens.
        options.assign(last.begin() + static_cast<long>(i), last.end());
        last.resize(i);
        break;
      }
    for (size_t k = required; k < f.size(); ++k) {  // commas inside MASK's colour expression
      options.push_back({TokenKind::Punct, ","});
      options.insert(options.end(), f[k].begin(), f[k].end());
    }
    // Without CELL, the cell is as wide as the image, which is then a single cell.
    std::string cell = Expr(f[1], header), mask = "0u", masked = "false", data = "{}";
    // The tokens are kept beside their C++ text because the picture strip needs the actual numbers
    // now.
    Tokens cellValue = f[1], maskValue, pictures;
    for (size_t i = 0; i < options.size();) {
      const std::string option = options[i++].text;
      // An option's value runs up to the next option word, so the options can come in any order.
      Tokens value;
      while (i < options.size() && !IsImageOption(options[i])) value.push_back(options[i++]);
      if (option == "CELL") { cell = Expr(value, header); cellValue = value; }
      else if (option == "MASK") { mask = Expr(value, header); masked = "true"; maskValue = value; }
      else if (option == "FILE") data = FileData(Text(value, header), header);
      else if (option == "PICTURES") pictures = value;
      else Fail(header, "unknown image option " + option);
    }
    // Done after all options have been read, so CELL and MASK also count when they follow
    // PICTURES.
    if (!pictures.empty()) {
      StripLayout layout;
      layout.width = PlainNumber(f[1], header);
      layout.height = PlainNumber(f[2], header);
      layout.cellWidth = PlainNumber(cellValue, header);
      layout.masked = !maskValue.empty();
      if (layout.masked) layout.maskRgb = PlainColour(maskValue, header);
      // Icons and cursors become PNG data to keep their transparency. A bitmap gets 32-bit pixels
      // if its depth is 32 and 24-bit pixels for any other depth.
      layout.format = keyword != "BITMAP"                  ? StripLayout::Format::Png
                      : PlainNumber(f[3], header) == 32 ? StripLayout::Format::Bmp32
                                                         : StripLayout::Format::Bmp24;
      layout.enlarge = keyword != "CURSOR";
      data = Pictures(layout, Text(pictures, header), header);
    }
    const char* kind = keyword == "BITMAP" ? "ImageKind::Bitmap" : keyword == "ICON" ? "ImageKind::Icon" : "ImageKind::Cursor";
    // Icons and cursors have no depth in the script and are listed as 32 bits; a hotspot other
    // than 0, 0 comes from CURSOR alone.
    const std::string bits = keyword == "BITMAP" ? Expr(f[3], header) : "32";
    const std::string hotX = keyword == "CURSOR" ? Expr(f[3], header) : "0";
    const std::string hotY = keyword == "CURSOR" ? Expr(f[4], header) : "0";
    images_.push_back(std::string("{") + kind + ", " + Expr(f[0], header) + ", " + Expr(f[1], header) + ", " +
                      Expr(f[2], header) + ", " + bits + ", " + cell + ", " + mask + ", " + masked + ", " + hotX + ", " +
                      hotY + ", " + data + "}");
  }

  static bool IsImageOption(const Token& t) {
    // The kind is checked so that a quoted text such as "FILE" remains a value.
    return t.kind == TokenKind::Word && (t.text == "CELL" || t.text == "MASK" || t.text == "FILE" || t.text == "PICTURES");
  }

  std::string FileData(const std::string& path, const Line& line) {
    std::ifstream in(folder_ / path, std::ios::binary);
    if (!in) Fail(line, "cannot read " + path);
    // Recorded for the dependency file, so that the build runs again when the image changes.
    read_.push_back(folder_ / path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file would lead to an array without elements, which C++ does not allow.
    if (bytes.empty()) Fail(line, "empty file " + path);
    return DataArray(bytes);
  }

  // The pictures of a list file (name.pictures) or of the names given, placed in the
  // image's cells, as the image's file data.
  std::string Pictures(const StripLayout& layout, const std::string& pictures, const Line& line) {
    try {
      // The extension decides: "tools.pictures" is read as a list file, with its pictures looked
      // for beside it, while "open save" is taken as two names beside the script.
      const bool listFile = std::filesystem::path(pictures).extension() == ".pictures";
      return DataArray(ComposeStrip(layout, listFile ? ReadPictureList(folder_ / pictures, iconSet_, &read_)
                                                     : ResolvePictures(pictures, folder_, iconSet_, &read_)));
    } catch (const std::runtime_error& e) {
      // The picture functions know no line numbers, so their message is thrown again with the line
      // of the statement.
      Fail(line, e.what());
    }
  }

  std::string DataArray(const std::string& bytes) {
    const std::string name = Name("ImageData");
    defs_ << "constexpr unsigned char " << name << "[] = {";
    // The cast to unsigned char keeps bytes from 0x80 up at 128 to 255; a negative number would
    // not be accepted in an unsigned char array. A new row starts at every 24th byte.
    for (size_t i = 0; i < bytes.size(); ++i) defs_ << (i % 24 ? "" : "\n    ") << static_cast<int>(static_cast<unsigned char>(bytes[i])) << ",";
    defs_ << "\n};\n";
    return name;
  }

  // Writes the array to out and returns its name for the kResources initialiser, or writes nothing
  // and returns "{}" for an empty table.
  static std::string Table(std::ostream& out, const char* type, const char* name, const std::vector<std::string>& rows) {
    if (rows.empty()) return "{}";
    out << "constexpr " << type << " " << name << "[] = {\n";
    for (const auto& row : rows) out << "    " << row << ",\n";
    out << "};\n";
    return name;
  }

  std::string Output() {
    std::ostringstream out;
    // The generated names sit in an unnamed namespace, so several generated files can be linked
    // into one module although each has a kResources.
    out << "// Generated by the resource compiler; edit the script instead.\n"
        << "#include \"win/resources.h\"\n"
        << includes_ << "\nnamespace {\nusing namespace win::res;\n\n"
        << defs_.str();
    std::string strings = "{}";
    if (!strings_.empty()) {
      // The strings do not use Table, because their array is passed through SortedStrings and
      // needs its element count written out.
      out << "constexpr auto kStrings = SortedStrings(std::array<StringEntry, " << strings_.size() << ">{{\n";
      for (const auto& row : strings_) out << "    " << row << ",\n";
      out << "}});\n";
      strings = "kStrings";
    }
    // The four calls write to out as they run, so they have to be finished before the kResources
    // line that uses their results is begun.
    const std::string dialogs = Table(out, "DialogTemplate", "kDialogs", dialogs_);
    const std::string menus = Table(out, "MenuTemplate", "kMenus", menus_);
    const std::string toolbars = Table(out, "ToolbarTemplate", "kToolbars", toolbars_);
    const std::string images = Table(out, "ImageTemplate", "kImages", images_);
    // The order of the values is part of the contract with ModuleResources. The registration comes
    // last, since it takes the addresses of the two constants before it.
    out << "constexpr ModuleResources kResources{" << strings << ", " << dialogs << ", " << menus << ", " << toolbars
        << ", " << images << "};\n"
        << "const char kAnchor = 0;\n"
        << "const Registration kRegistration(&kResources, &kAnchor);\n"
        << "}  // namespace\n";
    return out.str();
  }

  std::vector<Line> lines_;
  std::filesystem::path folder_, iconSet_;
  // Filled by FileData and by the picture functions, which get a pointer to it.
  std::vector<std::filesystem::path> read_;
  size_t pos_ = 0;
  int counter_ = 0;
  std::string includes_;
  // Arrays that table rows refer to by name, in the order in which they must be declared.
  std::ostringstream defs_;
  std::vector<std::string> strings_, dialogs_, menus_, toolbars_, images_;
};

// The build's dependency file: the output depends on the script and every file it read.
void WriteDepfile(const std::string& depfile, const std::string& output, const std::string& script,
                  const std::vector<std::filesystem::path>& read) {
  std::ofstream out(depfile);
  auto escaped = [](std::string path) {
    // A blank separates names in a dependency file, so one inside a path gets a backslash. The
    // step of 2 passes both the backslash and the blank: in "a b" the blank is at 1 and the search
    // goes on at 3; otherwise the same blank would be found for ever.
    for (size_t at = 0; (at = path.find(' ', at)) != std::string::npos; at += 2) path.insert(at, "\\");
    return path;
  };
  out << escaped(output) << ": " << escaped(script);
  // The files are given by their absolute paths, each on a continued line; the output and the
  // script stay as they were named on the command line.
  for (const auto& file : read) out << " \\\n  " << escaped(std::filesystem::absolute(file).lexically_normal().string());
  out << "\n";
  // A stream that failed to open also fails this test, so opening needs no check of its own.
  if (!out) throw std::runtime_error("cannot write " + depfile);
}

}  // namespace
}  // namespace wrc

int main(int argc, char** argv) {
  std::string iconSet, depfile;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // An option given last, without a value, is counted as a path and normally leads to the usage
    // message. Exit codes are 2 for wrong usage, 1 for a failed compilation and 0 for success.
    if ((argument == "--icons" || argument == "--depfile") && i + 1 < argc) (argument == "--icons" ? iconSet : depfile) = argv[++i];
    else paths.push_back(argument);
  }
  if (paths.size() != 2) {
    std::cerr << "usage: wrc script.wrc output.cpp [--icons folder] [--depfile file]\n";
    return 2;
  }
  try {
    std::ifstream in(paths[0], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the script");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Files named in the script are looked for from the script's own folder, not from the current
    // one.
    wrc::Compiler compiler(wrc::ReadScript(text), std::filesystem::path(paths[0]).parent_path(), iconSet);
    // The whole output is built before the file is opened, so an error in the script leaves an
    // existing output file as it was.
    const std::string output = compiler.Run();
    std::ofstream out(paths[1], std::ios::binary);
    out << output;
    if (!out) throw std::runtime_error("cannot write the output");
    if (!depfile.empty()) wrc::WriteDepfile(depfile, paths[1], paths[0], compiler.FilesRead());
  } catch (const std::exception& e) {
    std::cerr << paths[0] << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}
