// Writing an instrumented module back: the id item, the pieces, the agent's long form and
// the signature.
#include "hook/ModuleWriteBack.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/design/DesignElementKind.h"
#include "design/notes/SignNote.h"
#include "hook/ItemInstrumenter.h"
#include "hook/ModuleEditor.h"
#include "hook/ModuleSerializer.h"
#include "rivov/item.h"
#include "rivov/note.h"
#include "rivov/status.h"

namespace {

// The agent's long form: the item its pieces go to, and the item announcing them (its
// value as the platform writes it: marker bytes, the length word 12, eight zero bytes).
constexpr char kAgentCodeItem[] = "$AgentHScript_O";
constexpr char kAssistActionItem[] = "$AssistAction_Ex";
constexpr uint8_t kAssistActionValue[] = {0x81, 0x02, 0x85, 0xFF, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};

uint16_t NameLength(const char* name) { return static_cast<uint16_t>(std::strlen(name)); }

// The flags and type of the item's first instance; false when it has none.
bool ItemShape(NOTEHANDLE note, const char* name, uint16_t* flags, uint16_t* type) {
  BLOCKID item{};
  if (ItemInfo(note, name, NameLength(name), &item, type, nullptr, nullptr)) return false;
  char found[2] = {};
  uint16_t foundLength = 0;
  return ItemQuery(note, item, found, sizeof found, &foundLength, flags, type, nullptr, nullptr) == NOERROR;
}

STATUS AppendPieces(NOTEHANDLE note, const char* name, uint16_t flags, uint16_t type,
                    const std::vector<uint8_t>& bytes) {
  for (size_t at = 0; at < bytes.size(); at += OBJECT_CODE_PIECE_MAX) {
    const auto length = static_cast<uint32_t>(std::min<size_t>(OBJECT_CODE_PIECE_MAX, bytes.size() - at));
    if (STATUS status = ItemAppend(note, flags, name, NameLength(name), type, bytes.data() + at, length))
      return status;
  }
  return NOERROR;
}

// Keeps the first failure; a missing item is none.
void Keep(uint32_t* first, uint32_t status) {
  if (!*first && status && (status & ~0xC000u) != STATUS_ITEM_NOT_FOUND) *first = status;
}

}  // namespace

uint32_t WriteModuleToNote(CLSScriptModule& module, NOTEHANDLE note, const char* itemName, bool unsign) {
  uint32_t first = 0;
  const uint32_t oldId = CModuleEditor(module).GetModuleId();
  std::vector<uint8_t> bytes = SerializeModule(module);
  const uint32_t newId = CModuleEditor(module).GetModuleId();
  Keep(&first, ItemSetNumber(note, ModuleIdItemName(newId), static_cast<double>(oldId)));

  uint16_t flags = 0, type = TYPE_LSOBJECT;
  if (ItemShape(note, itemName, &flags, &type)) Keep(&first, ItemDelete(note, itemName, NameLength(itemName)));
  const char* name = itemName;
  DesignElementKind kind = 0;
  GetDesignElementKind(note, &kind);
  if (kind == DESIGN_KIND_AGENT && bytes.size() > OBJECT_CODE_PIECE_MAX) {
    name = kAgentCodeItem;
    type = TYPE_TEXT;
    Keep(&first, ItemDelete(note, kAgentCodeItem, NameLength(kAgentCodeItem)));
    Keep(&first, ItemAppend(note, 0, kAssistActionItem, NameLength(kAssistActionItem), TYPE_LSOBJECT,
                            kAssistActionValue, sizeof kAssistActionValue));
    if (module.GetPrefix()) bytes = SerializeModule(module, false);
  }
  Keep(&first, AppendPieces(note, name, flags, type, bytes));
  if (unsign)
    Keep(&first, NoteUnsign(note));
  else if (flags & ITEM_SIGN)
    Keep(&first, SignNote(note, true));
  return first;
}
