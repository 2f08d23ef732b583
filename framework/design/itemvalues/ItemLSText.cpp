// RivovScript source items: reading sections across instances, the resumable rewrite in
// pieces of 61310 bytes, and writing back in text items of at most 65403 bytes.
#include "design/itemvalues/ItemLSText.h"

#include <cstring>
#include <new>

#include "core/string/LmbcsText.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/buffer/RecordReader.h"
#include "rivov/item.h"
#include "rivov/memory.h"

namespace {

// Where a rewrite stands between two pieces: the next chunk and the bytes of the last one
// that did not fit the previous piece.
struct LSTextRewriteState {
  size_t next = 0;
  std::string overflow;
};

bool IsWholeCharPrefix(const std::string& text, size_t bytes) {
  return WholeCharBytes(text.data(), static_cast<uint32_t>(bytes), NativeCharSetInfo()) == bytes;
}

// The last line feed at a character boundary within [from, before), or npos.
size_t LastLineFeed(const std::string& text, size_t from, size_t before) {
  size_t at = before;
  while (at > from) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos || at < from) return std::string::npos;
    if (IsWholeCharPrefix(text, at)) return at;
  }
  return std::string::npos;
}

// Where to cut a text longer than `limit`: at its last line feed within the limit (the line
// feed opens the rest), or else after the last whole character that fits.
size_t CutPosition(const std::string& text, size_t limit) {
  const size_t lineFeed = LastLineFeed(text, 1, limit + 1);
  if (lineFeed != std::string::npos) return lineFeed;
  const size_t whole = WholeCharBytes(text.data(), static_cast<uint32_t>(limit), NativeCharSetInfo());
  return whole ? whole : limit;
}

// The last byte is a line feed and not the tail of a multi-byte character.
bool EndsWithLineFeed(const std::string& text) {
  return !text.empty() && text.back() == '\n' && IsWholeCharPrefix(text, text.size() - 1);
}

// Pieces of a chunk that fit one item with its leading line feed.
std::vector<std::string> SplitForItem(const std::string& chunk) {
  std::vector<std::string> pieces;
  std::string rest = chunk;
  while (rest.size() > LSTEXT_PIECE_MAX) {
    const size_t cut = CutPosition(rest, LSTEXT_PIECE_MAX);
    pieces.push_back(rest.substr(0, cut));
    rest.erase(0, cut);
  }
  pieces.push_back(std::move(rest));
  return pieces;
}

// The source bytes of one instance: after the type word (and a text list's header), without
// the NUL bytes that end the last instance of a rewritten item.
bool InstanceText(const uint8_t* value, uint32_t valueLength, uint16_t dataType, const char** text,
                  uint32_t* length) {
  if (!value || valueLength < 2) return false;
  uint32_t offset = 2;
  if (dataType == TYPE_TEXT_LIST) {
    if (valueLength < offset + 2) return false;
    const uint32_t count = ReadLittleWord(value + offset);
    offset += 2 + 2 * count;
    if (offset > valueLength) return false;
  }
  uint32_t end = valueLength;
  while (end > offset && value[end - 1] == 0) --end;
  *text = reinterpret_cast<const char*>(value + offset);
  *length = end - offset;
  return true;
}

}  // namespace

CKRVItemLSText::CKRVItemLSText(NOTEHANDLE note, const char* itemName, KRVSTATUS* status) {
  *status = ReadInstances(note, itemName);
  if (*status) ClearChunks();
}

CKRVItemLSText::CKRVItemLSText(const char* text, uint32_t length, KRVSTATUS* status) {
  std::string pending;
  bool inChunk = false;
  SplitAtMarker(text, length, pending, inChunk);
  if (inChunk) AddChunk(std::move(pending));
  *status = 0;
}

KRVSTATUS ForEachScriptInstance(NOTEHANDLE note, const char* itemName,
                                const std::function<void(const char*, uint32_t)>& visit) {
  const auto nameLength = static_cast<uint16_t>(std::strlen(itemName));
  BLOCKID item{};
  uint16_t dataType = 0;
  DHANDLE block = NULLHANDLE;
  uint32_t valueLength = 0;
  if (KRVSTATUS status = ItemInfo(note, itemName, nameLength, &item, &dataType, &block, &valueLength)) return status;
  if (dataType != TYPE_TEXT && dataType != TYPE_TEXT_LIST) return 0;
  for (;;) {
    const auto* value = static_cast<const uint8_t*>(MemLock(block));
    const char* text = nullptr;
    uint32_t length = 0;
    if (InstanceText(value, valueLength, dataType, &text, &length)) visit(text, length);
    MemUnlock(block);
    const KRVSTATUS next = ItemInfoNext(note, item, itemName, nameLength, &item, &dataType, &block, &valueLength);
    if (ERR(next) == STATUS_ITEM_NOT_FOUND) return 0;
    if (next) return next;
  }
}

KRVSTATUS CKRVItemLSText::ReadInstances(NOTEHANDLE note, const char* itemName) {
  std::string pending;
  bool inChunk = false;
  const KRVSTATUS status = ForEachScriptInstance(
      note, itemName, [&](const char* text, uint32_t length) { SplitAtMarker(text, length, pending, inChunk); });
  if (status) return status;
  if (inChunk) AddChunk(std::move(pending));
  return 0;
}

void CKRVItemLSText::AddChunk(std::string chunk) {
  while (chunk.size() > LSTEXT_PIECE_MAX) {
    const size_t cut = CutPosition(chunk, LSTEXT_PIECE_MAX);
    m_chunks.push_back(chunk.substr(0, cut));
    chunk.erase(0, cut);
  }
  if (!chunk.empty()) m_chunks.push_back(std::move(chunk));
}

// A section that grows past the limit gives up what it held before its last line feed as a
// chunk of its own (or all it held, when it holds no line feed).
void CKRVItemLSText::AddToSection(std::string& pending, const char* bytes, uint32_t length) {
  if (!pending.empty() && pending.size() + length > LSTEXT_PIECE_MAX) {
    const size_t lineFeed = LastLineFeed(pending, 0, pending.size());
    const size_t cut = lineFeed == std::string::npos ? pending.size() : lineFeed;
    AddChunk(pending.substr(0, cut));
    pending.erase(0, cut);
  }
  pending.append(bytes, length);
}

void CKRVItemLSText::SplitAtMarker(const char* text, uint32_t length, std::string& pending, bool& inChunk) {
  uint32_t cut = 0;
  for (uint32_t p = 0; p + LSTEXT_SECTION_MARKER_LENGTH <= length; ++p) {
    if (text[p] != LSTEXT_SECTION_MARKER[0] ||
        std::memcmp(text + p, LSTEXT_SECTION_MARKER, LSTEXT_SECTION_MARKER_LENGTH) != 0)
      continue;
    std::string chunk;
    if (inChunk) {
      AddToSection(pending, text + cut, p - cut);
      chunk.swap(pending);
      inChunk = false;
    } else {
      chunk.assign(text + cut, p - cut);
    }
    cut = p;
    if (chunk.size() > 1) AddChunk(std::move(chunk));  // a lone line feed before a marker is dropped
  }
  if (cut < length) {
    if (inChunk)
      AddToSection(pending, text + cut, length - cut);
    else
      pending.assign(text + cut, length - cut);
    inChunk = true;
  }
}

KRVSTATUS CKRVItemLSText::WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t) {
  std::string text;
  for (const std::string& chunk : m_chunks) {
    for (const std::string& piece : SplitForItem(chunk)) {
      if (!text.empty() && text.size() + 1 + piece.size() > LSTEXT_ITEM_MAX) {
        if (KRVSTATUS status = AppendItem(note, 0, itemName, TYPE_TEXT, text.data(), text.size())) return status;
        text.clear();
      }
      if (!EndsWithLineFeed(text)) text.push_back('\n');
      text += piece;
    }
  }
  return AppendItem(note, 0, itemName, TYPE_TEXT, text.data(), text.size());
}

namespace {

// Offers one chunk (or copies it) into `scratch`.
KRVSTATUS RewriteChunk(const std::string& chunk, uint32_t flags, CKRVGrowBuffer* scratch, CKRVLocationPath* path,
                       TextRewriteCallback callback, void* userData) {
  scratch->SetUsed(0);
  const auto length = static_cast<uint16_t>(chunk.size());
  KRVSTATUS status = 0;
  if ((flags & REWRITE_OFFER_SCRIPT) && callback)
    status = callback(TEXT_PART_SCRIPT, chunk.data(), length, flags | REWRITE_TRAILING_NUL, scratch, path, userData);
  else
    status = scratch->AppendBytes(chunk.data(), length);
  if (status) return status;
  if (flags & REWRITE_FIND_ONLY) {
    scratch->SetUsed(0);
    return scratch->AppendBytes(chunk.data(), length);
  }
  return 0;
}

// Moves the scratch bytes to `out`, keeping what would take the piece past the limit; a
// piece ends after a whole character, so every item holds whole characters.
KRVSTATUS MoveToPiece(const CKRVGrowBuffer& scratch, CKRVGrowBuffer* out, std::string* overflow) {
  const uint32_t room = out->GetUsed() < LSTEXT_PIECE_MAX ? LSTEXT_PIECE_MAX - out->GetUsed() : 0;
  const auto* bytes = reinterpret_cast<const char*>(scratch.GetData());
  const uint32_t taken =
      scratch.GetUsed() < room ? scratch.GetUsed() : WholeCharBytes(bytes, room, NativeCharSetInfo());
  if (KRVSTATUS status = out->AppendBytes(scratch.GetData(), taken)) return status;
  overflow->assign(reinterpret_cast<const char*>(scratch.GetData()) + taken, scratch.GetUsed() - taken);
  return 0;
}

// The part that ends the value: one NUL byte of kind 2, turned by the flags and offered or
// appended as any text part. It ends the whole source, so trailing-NUL mode pads the piece
// (from `pieceStart`) to even length, not the part: after source of odd length the NUL is
// its own pad.
KRVSTATUS AppendEndPart(uint32_t flags, uint16_t pieceStart, CKRVGrowBuffer* out, CKRVLocationPath* path,
                        TextRewriteCallback callback, void* userData) {
  static const char kNul[1] = {0};
  const int32_t kind = OfferedTextPartKind(TEXT_PART_TEXT, &flags);
  const uint16_t start = out->GetUsed();
  KRVSTATUS status = IsTextPartOffered(kind, flags) && callback ? callback(kind, kNul, 1, flags, out, path, userData)
                                                                : out->AppendBytes(kNul, 1);
  if (status == 0 && (flags & REWRITE_FIND_ONLY)) {
    out->SetUsed(start);
    status = out->AppendBytes(kNul, 1);
  }
  if (status == 0 && (flags & REWRITE_TRAILING_NUL)) status = out->PadToEven(pieceStart);
  return status;
}

}  // namespace

KRVSTATUS CKRVItemLSText::Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                  TextRewriteCallback callback, void* userData, void** state) {
  auto* progress = static_cast<LSTextRewriteState*>(*state);
  if (!progress) {
    progress = new (std::nothrow) LSTextRewriteState;
    if (!progress) return MSG_OUT_OF_MEMORY;
    *state = progress;
  }
  const uint16_t pieceStart = out->GetUsed();
  CKRVGrowBuffer scratch;
  KRVSTATUS status = scratch.InitFixed(ITEM_PIECE_MAX);
  if (status == 0 && !progress->overflow.empty()) {
    status = out->AppendBytes(progress->overflow.data(), static_cast<uint32_t>(progress->overflow.size()));
    progress->overflow.clear();
  }
  while (status == 0 && out->GetUsed() < LSTEXT_PIECE_MAX && progress->overflow.empty() &&
         progress->next < m_chunks.size()) {
    status = RewriteChunk(m_chunks[progress->next++], flags, &scratch, path, callback, userData);
    if (status == 0) status = MoveToPiece(scratch, out, &progress->overflow);
  }
  const bool more = progress->next < m_chunks.size() || !progress->overflow.empty();
  if (status == 0 && more) return 0;
  if (status == 0) status = AppendEndPart(flags, pieceStart, out, path, callback, userData);
  delete progress;
  *state = nullptr;
  return status;
}
