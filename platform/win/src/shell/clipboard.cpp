// The clipboard store.
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "win/text.h"
#include "winbase.h"
#include "winclipboard.h"
#include "winnls.h"

namespace {

// The mutex guards the fields for the length of one call, while owner marks the clipboard as open
// across calls. The blocks in data belong to the clipboard, which frees them when they are
// replaced or emptied.
struct Clipboard {
  std::mutex lock;
  std::thread::id owner;  // the thread that holds it open; default: nobody
  std::map<UINT, HGLOBAL> data;
  std::function<void(const std::u16string&)> sink;
};

Clipboard& TheClipboard() {
  static auto* clipboard = new Clipboard;
  return *clipboard;
}

// The caller must hold the lock. A default thread id equals no running thread's id, so this is
// false while the clipboard is closed.
bool HeldByThisThread(const Clipboard& clipboard) { return clipboard.owner == std::this_thread::get_id(); }

// Handles that GetClipboardData gave out earlier are invalid after this.
void FreeAll(Clipboard& clipboard) {
  for (auto& [format, block] : clipboard.data) GlobalFree(block);
  clipboard.data.clear();
}

HGLOBAL CopyBlock(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block) std::memcpy(GlobalLock(block), bytes, size);
  return block;
}

// A NUL-terminated text of a block, never read past the block's end.
template <typename Char>
std::basic_string<Char> BlockText(HGLOBAL block) {
  const auto* chars = static_cast<const Char*>(GlobalLock(block));
  // GlobalSize counts bytes, so a block of 6 bytes holds at most 3 char16_t units.
  const size_t count = GlobalSize(block) / sizeof(Char);
  size_t n = 0;
  while (chars && n < count && chars[n]) ++n;
  return std::basic_string<Char>(chars ? chars : nullptr, chars ? n : 0);
}

// The other text format made from the one present, kept like set data.
HGLOBAL Synthesize(Clipboard& clipboard, UINT format) {
  if (format == CF_TEXT || format == CF_OEMTEXT) {
    const auto it = clipboard.data.find(CF_UNICODETEXT);
    if (it == clipboard.data.end()) return nullptr;
    const std::string text = win::FromWide(format == CF_TEXT ? CP_ACP : CP_OEMCP, BlockText<char16_t>(it->second));
    // The size includes the terminating NUL. Storing the block lets later requests return the same
    // handle and lets FreeAll release it.
    return clipboard.data[format] = CopyBlock(text.c_str(), text.size() + 1);
  }
  if (format == CF_UNICODETEXT) {
    const auto it = clipboard.data.find(CF_TEXT);
    if (it == clipboard.data.end()) return nullptr;
    const std::u16string text = win::ToWide(CP_ACP, BlockText<char>(it->second));
    // The size is in bytes: "Hi" takes (2 + 1) * 2 = 6.
    return clipboard.data[format] = CopyBlock(text.c_str(), (text.size() + 1) * sizeof(char16_t));
  }
  return nullptr;
}

}  // namespace

// The window is ignored, as ownership goes by thread. The owning thread may open again, but opens
// are not counted, so a single close releases the clipboard.
BOOL OpenClipboard(HWND) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (clipboard.owner != std::thread::id() && !HeldByThisThread(clipboard)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  clipboard.owner = std::this_thread::get_id();
  return TRUE;
}

BOOL CloseClipboard(void) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!HeldByThisThread(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  // Only the ownership ends here; the data stays for the next thread that opens the clipboard.
  clipboard.owner = std::thread::id();
  return TRUE;
}

BOOL EmptyClipboard(void) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!HeldByThisThread(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  FreeAll(clipboard);
  return TRUE;
}

// On success the clipboard takes over the block and the caller must no longer free it. On failure
// the block is left alone and stays with the caller.
HANDLE SetClipboardData(UINT format, HANDLE data) {
  std::function<void(const std::u16string&)> sink;
  std::u16string text;
  {
    auto& clipboard = TheClipboard();
    std::lock_guard guard(clipboard.lock);
    // Null data is refused, so a format cannot be announced now and supplied later.
    if (!HeldByThisThread(clipboard) || !data || GlobalSize(data) == 0) {
      SetLastError(HeldByThisThread(clipboard) ? ERROR_INVALID_PARAMETER : ERROR_CLIPBOARD_NOT_OPEN);
      return nullptr;
    }
    // New text replaces both text formats.
    if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) {
      // Copies made by Synthesize go as well; otherwise they would still hold the old text.
      for (UINT other : {CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT}) {
        if (auto it = clipboard.data.find(other); it != clipboard.data.end()) {
          // Setting the same handle again must not free the block that is about to be stored.
          if (it->second != data) GlobalFree(it->second);
          clipboard.data.erase(it);
        }
      }
    } else if (auto it = clipboard.data.find(format); it != clipboard.data.end() && it->second != data) {
      GlobalFree(it->second);
    }
    clipboard.data[format] = data;
    // The sink and the text are copied under the lock and used after it is released.
    sink = clipboard.sink;
    if (sink && (format == CF_UNICODETEXT || format == CF_TEXT)) {
      text = format == CF_UNICODETEXT ? BlockText<char16_t>(data) : win::ToWide(CP_ACP, BlockText<char>(data));
    } else {
      // An empty function marks that there is nothing to report. Empty text still reaches the
      // sink.
      sink = nullptr;
    }
  }
  // Called without the lock, so a sink may use the clipboard functions itself; the mutex is not
  // recursive and would block it otherwise.
  if (sink) sink(text);
  return data;
}

// The handle still belongs to the clipboard. The caller must not free it, and it is valid only
// until its format is replaced or the clipboard emptied.
HANDLE GetClipboardData(UINT format) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!HeldByThisThread(clipboard)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (auto it = clipboard.data.find(format); it != clipboard.data.end()) return it->second;
  return Synthesize(clipboard, format);
}

// Needs no open clipboard, so there is no owner check.
BOOL IsClipboardFormatAvailable(UINT format) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (clipboard.data.count(format)) return TRUE;
  const bool text = format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT;
  return text && (clipboard.data.count(CF_TEXT) || clipboard.data.count(CF_UNICODETEXT));
}

namespace win {

// Replaces any earlier sink, and an empty function turns reporting off. A call to SetClipboardData
// that has already copied the old sink may still run it afterwards.
void SetClipboardTextSink(std::function<void(const std::u16string&)> sink) {
  auto& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  clipboard.sink = std::move(sink);
}

}  // namespace win
