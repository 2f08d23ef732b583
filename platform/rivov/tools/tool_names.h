// Names the rivov tool prints and reads: note ids, note classes with the kind of design
// element a note is ("subform" rather than "form"), item types and item flags.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rivov/rivov.h"

namespace rivov_tool {

// Note ids are written as @NoteID writes them: "NT" and eight hex digits.
std::string NoteIdText(NOTEID id);
// Reads "NT0000210A", "0x210A" or plain hex "210A"; nullopt for anything else or 0.
std::optional<NOTEID> ParseNoteId(std::string_view text);

// What `add` makes of a kind or class name: the note class and the $Flags it implies.
struct NoteKind {
  uint16_t note_class = 0;
  std::string flags;
};
// A kind ("subform"), a class ("form") or a class number; nullopt when unknown.
std::optional<NoteKind> ParseNoteKind(std::string_view text);
// The kind of a note of `note_class` with `flags` ($Flags), e.g. "subform" or
// "form (default)"; an unknown class is written in hex.
std::string NoteKindText(uint16_t note_class, std::string_view flags);

// "text", "text list", "rich text", ...; "type 4711" for a number without a name.
std::string ItemTypeText(uint16_t type);
// "summary,names", or "-" for none; bits without a name in hex.
std::string ItemFlagsText(uint16_t flags);

}  // namespace rivov_tool
