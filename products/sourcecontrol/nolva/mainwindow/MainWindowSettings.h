// The main window's per-user presentation settings (section NOLVA of the suite's settings
// file): the preference flags and the three font records, read at opening and written at
// closing. The font key's text is five fields per record, as the platform describes fonts.
#pragma once
#include "core/fonts/FontRecord.h"
#include "core/string/KRVString.h"
#include "nolva/elements/ElementDrawing.h"

// Keys of the section, as users' settings files hold them (every one is listed with the
// suite's settings keys).
constexpr char NOLVA_KEY_COLUMN_WIDTHS[] = "ColumnWidths";
constexpr char NOLVA_KEY_COLUMN_ORDER[] = "NOLVAColumnOrder";
constexpr char NOLVA_KEY_HIDDEN_COLUMNS[] = "NOLVAHiddenColumns";
constexpr char NOLVA_KEY_UI_FONTS[] = "NOLVAUIFonts";
constexpr char NOLVA_KEY_TOOLTIPS[] = "NOLVAEnableToolTips";
constexpr char NOLVA_KEY_HIDE_LINKED[] = "NOLVAHideLinked";
constexpr char NOLVA_KEY_IGNORE_ACCENTS[] = "NOLVAIgnoreAccents";
constexpr char NOLVA_KEY_IGNORE_CASE[] = "NOLVAIgnoreCase";
constexpr char NOLVA_KEY_USE_NAME[] = "NOLVAUseTitleNoAlias";
constexpr char NOLVA_KEY_ENABLE_REMOVAL[] = "EnableRemoveNOLVAItems";

// The longest font text written; a longer one leaves the stored value as it was.
constexpr size_t NOLVA_UI_FONTS_MAX_CHARACTERS = 255;
// The default colours of the Normal, Modified and Template Linked records (0x00BBGGRR).
constexpr COLORREF NOLVA_DEFAULT_FONT_COLOURS[ELEMENT_FONT_COUNT] = {0x00000000, 0x00FF0000, 0x00287F7F};

struct MainWindowSettings {
  FontRecord fonts[ELEMENT_FONT_COUNT];
  bool toolTips = true;
  bool useNameAsAlias = false;
  bool hideLinked = true;
  bool ignoreAccents = true;
  bool ignoreCase = false;

  MainWindowSettings() { ResetFonts(); }
  // The records at their defaults.
  void ResetFonts();
  // The flags as the settings file has them (each key's own default when it is absent).
  void ReadFlags();
  // The font records from the settings file, when its text holds all three.
  void ReadFonts();
  // The fonts (when their text is short enough) and the flags written.
  void Write() const;
};

// The records from a font text: true when it splits at ";" into exactly fifteen fields
// (pitch and family, face name, style bits, colour index, points, per record), which are
// then taken; otherwise the records are left alone.
bool ParseUIFonts(const char* text, FontRecord fonts[ELEMENT_FONT_COUNT]);
// The font text of the records, "%i;%s;%i;%i;%i;" each.
CKRVString FormatUIFonts(const FontRecord fonts[ELEMENT_FONT_COUNT]);
