/*
 * Puts text on the clipboard as a NUL-terminated block of movable global memory. The two public
 * functions differ in how they prepare the bytes and in the format they name; both then go through
 * PutOnClipboard and report a failure through Refuse.
 */
#include "nolva/dialogs/TextClipboard.h"

#include <cstring>
#include <vector>

#include "engine/operations/OperationSupport.h"
#include "nolva/messages/NolvaMessageIds.h"
#include "rivov/text.h"
#include "winbase.h"
#include "winclipboard.h"

namespace {

// Puts `bytes` (NUL included) on the emptied clipboard in `format`.
bool PutOnClipboard(HWND owner, UINT format, const void* bytes, size_t size) {
  if (!OpenClipboard(owner)) return false;
  bool done = false;
  if (EmptyClipboard()) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (void* memory = block ? GlobalLock(block) : nullptr) {
      std::memcpy(memory, bytes, size);
      GlobalUnlock(block);
      done = SetClipboardData(format, block) != nullptr;
    }
    // After a successful SetClipboardData the system owns the block, so it is freed here only when
    // the handover did not happen.
    if (!done && block) GlobalFree(block);
  }
  CloseClipboard();
  return done;
}

bool Refuse() {
  AskQuestion(HUI_MESSAGE_BOX, HUI_BOX_OK, MSG_NOLVA_CLIPBOARD_FAILED);
  return false;
}

}  // namespace

bool CopyWideTextToClipboard(HWND owner, const std::u16string& text) {
  if (PutOnClipboard(owner, CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t))) return true;
  return Refuse();
}

bool CopyNativeTextToClipboard(HWND owner, const CKRVString& text) {
  const auto length = static_cast<uint32_t>(text.GetLength());
  // Room for twice the LMBCS bytes: no native character set takes more.
  std::vector<char> native(2 * size_t{length} + 1, '\0');
  const uint32_t written = length ? TextTranslate(TRANSLATE_LMBCS_TO_NATIVE, text.GetText(), length, native.data(),
                                                  static_cast<uint32_t>(native.size()))
                                  : 0;
  // Cut to the bytes written plus the NUL: 3 LMBCS bytes get a buffer of 7, and an empty text ends
  // as a single NUL.
  native.resize(written + 1);
  native[written] = '\0';
  if (PutOnClipboard(owner, CF_TEXT, native.data(), native.size())) return true;
  return Refuse();
}
