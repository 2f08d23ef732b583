// The compare options: the one record of the user's comparison choices that every part of
// the engine reads (which pairs the trees show, what the report holds and how it looks,
// how white space counts, tool tips, previews), kept in section "Varix" of korvane.ini.
#pragma once
#include <cstdint>

#include "core/fonts/FontRecord.h"
#include "core/string/KRVString.h"
#include "rivov/ods.h"
#include "rivov/status.h"

// Display flags: which pairs the twin trees show.
enum : uint32_t {
  DISPLAY_SMART_FILTER = 0x1,        // identity by the significant state; unfiltered pairs hidden
  DISPLAY_HIDE_IDENTICAL = 0x2,
  DISPLAY_HIDE_IDENTICAL_PROPERTIES = 0x4,  // the text dialog's identical properties
  DISPLAY_HIDE_UNIQUE_NOTES = 0x8,   // pairs of a note and a missing note
};

// Report options: what the report holds.
enum : uint32_t {
  REPORT_SMART_FILTER = 0x1,
  REPORT_HIDE_IDENTICAL = 0x2,
  REPORT_HIDE_IDENTICAL_PROPERTIES = 0x4,
  REPORT_HIDE_UNIQUE_NOTES = 0x8,
  REPORT_HIDE_PROPERTIES = 0x10000,
  REPORT_CD_RECORD_FILTER = 0x20000,
  REPORT_ONE_DOCUMENT_PER_ELEMENT = 0x40000,
  REPORT_USER_FONTS = 0x80000,
  REPORT_INTO_CALLER_NOTE = 0x100000,  // the caller owns the note; the writer neither saves nor closes it
};

// Preview flags.
enum : uint32_t { PREVIEW_EXPAND_TABBED_TABLES = 0x8 };

// White-space settings (the text dialog's "None", "Leading" and "All").
enum : uint32_t { WHITESPACE_SETTING_NONE = 16, WHITESPACE_SETTING_LEADING = 32, WHITESPACE_SETTING_ALL = 64 };

// Values after a reset.
constexpr uint32_t DISPLAY_FLAGS_DEFAULT = DISPLAY_HIDE_IDENTICAL;
constexpr uint32_t REPORT_OPTIONS_DEFAULT = REPORT_SMART_FILTER | REPORT_HIDE_IDENTICAL |
                                            REPORT_HIDE_IDENTICAL_PROPERTIES | REPORT_CD_RECORD_FILTER |
                                            REPORT_ONE_DOCUMENT_PER_ELEMENT;

// The user-defined report fonts: common, left-hand side, right-hand side.
enum : int { REPORT_FONT_COMMON = 0, REPORT_FONT_LEFT = 1, REPORT_FONT_RIGHT = 2, REPORT_FONT_COUNT = 3 };

// The settings file's section and keys; longest value the file takes.
constexpr char COMPARE_SETTINGS_SECTION[] = "Varix";
constexpr char COMPARE_OPTIONS_KEY[] = "VarixOptions";
constexpr char COMPARE_FONTS_KEY[] = "VarixFonts";
constexpr char COMPARE_WHITESPACE_KEY[] = "VarixWhitespace";
constexpr char COMPARE_TOOLTIPS_KEY[] = "VarixToolTips";
constexpr size_t COMPARE_SETTING_MAX_BYTES = 255;

class CompareOptions {
 public:
  // Persistence: Load never fails (missing or malformed keys fall back); Save answers the
  // first failed write, or 0.
  void Load();
  STATUS Save() const;
  void Reset();

  // The NormalizeWhitespace mode of the white-space setting: 1 leading, 2 all, else 0.
  int GetWhitespaceMode() const;

  bool m_toolTips = false;
  CKRVString m_reportDatabase;  // network path of the last report database
  bool m_userFontsLoaded = false;
  ODS_FONT_FACE_ENTRY m_fontFaces[REPORT_FONT_COUNT] = {};  // face id filled by the report writer
  RivovFontId m_fontStyles[REPORT_FONT_COUNT] = {};
  int32_t m_reportLevelOffset = 0;
  uint32_t m_previewFlags = 0;
  uint32_t m_displayFlags = 0;
  uint32_t m_reportOptions = 0;
  uint32_t m_whitespace = 0;

 private:
  void LoadOptionsKey();
  void LoadFontsKey();
  void LoadWhitespaceKey();
};

// The process-wide options, made (all zero) on first use.
CompareOptions& GetCompareOptions();
