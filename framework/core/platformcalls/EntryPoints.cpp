// Each by-name lookup is kept in a function-local static, so it runs once per process and
// is safe against concurrent first use.
#include "core/platformcalls/EntryPoints.h"

#include <string>

#include "core/messages/FrameworkMessages.h"

namespace {

// Exported names the wrappers look up.
constexpr char ADD_TEXT[] = "CompoundTextAddText";
constexpr char ADD_TEXT_EXT[] = "CompoundTextAddTextExt";
constexpr char ADD_PARAGRAPH[] = "CompoundTextAddParagraph";
constexpr char ADD_PARAGRAPH_EXT[] = "CompoundTextAddParagraphExt";
constexpr char NOTE_EXPAND[] = "NSFNoteExpand";

// What AddTextCompat passes beside the caller's arguments.
constexpr char LINE_DELIMITER[] = "\r\n";
constexpr uint32_t ADD_TEXT_FLAGS = 2;  // line delimiters end paragraphs

typedef STATUS (*AddTextFunction)(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                  uint32_t length, const char* lineDelimiter, uint32_t flags, void* reserved);
typedef STATUS (*AddParagraphFunction)(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                       uint32_t length, void* reserved);
typedef STATUS (*NoteExpandFunction)(NOTEHANDLE note);

// The extended form when the platform exports it, else the plain one, else null.
template <typename Function>
Function ChooseEntryPoint(const char* plainName, const char* extendedName) {
  const FARPROC plain = LookupRivovEntryPoint(plainName);
  const FARPROC extended = LookupRivovEntryPoint(extendedName);
  return reinterpret_cast<Function>(extended ? extended : plain);
}

}  // namespace

FARPROC LookupRivovEntryPoint(const char* name) {
  const std::u16string moduleName = std::u16string(u"n") + u"rivov";
  HMODULE platform = GetModuleHandleW(moduleName.c_str());
  return platform ? GetProcAddress(platform, name) : nullptr;
}

uint32_t CompoundTextAddTextCompat(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                   uint32_t length) {
  static const auto addText = ChooseEntryPoint<AddTextFunction>(ADD_TEXT, ADD_TEXT_EXT);
  if (!addText) return MSG_ENTRY_NOT_FOUND;
  return addText(builder, styleId, fontId, text, length, LINE_DELIMITER, ADD_TEXT_FLAGS, nullptr);
}

uint32_t CompoundTextAddParagraphCompat(DHANDLE builder, uint32_t styleId, uint32_t fontId, const char* text,
                                        uint32_t length) {
  static const auto addParagraph = ChooseEntryPoint<AddParagraphFunction>(ADD_PARAGRAPH, ADD_PARAGRAPH_EXT);
  if (!addParagraph) return MSG_ENTRY_NOT_FOUND;
  return addParagraph(builder, styleId, fontId, text, length, nullptr);
}

uint32_t NoteExpandCompat(NOTEHANDLE note) {
  static const auto expand = reinterpret_cast<NoteExpandFunction>(LookupRivovEntryPoint(NOTE_EXPAND));
  if (!expand) return MSG_ENTRY_NOT_FOUND;
  return expand(note);
}
