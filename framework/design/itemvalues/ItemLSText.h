// CKRVItemLSText: RivovScript source read from a text or text-list item as one chunk per
// marked section, however the platform split the item into instances, so that a rewrite
// offers whole sections as parts of kind 4. It writes the source back as text items that
// respect the platform's item size.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/itemvalues/ItemValue.h"

// Sizes of stored source items; stored notes depend on them.
constexpr uint16_t LSTEXT_PIECE_MAX = 61310;      // source bytes per rewritten instance and per chunk
constexpr uint16_t LSTEXT_ITEM_MAX = 65403;       // bytes of one text item written directly
// The line that opens every section of source.
constexpr char LSTEXT_SECTION_MARKER[] = "'++RivovScript Development Environment";
constexpr uint32_t LSTEXT_SECTION_MARKER_LENGTH = sizeof LSTEXT_SECTION_MARKER - 1;

// Calls `visit` with the source bytes of every instance of a text or text-list item, in
// item order: the status of finding the item; an item of another type visits nothing.
KRVSTATUS ForEachScriptInstance(NOTEHANDLE note, const char* itemName,
                                const std::function<void(const char*, uint32_t)>& visit);

class CKRVItemLSText : public CKRVItemValue {
 public:
  // Reading every instance of a text or text-list item (an item of another type gives an
  // empty value and 0), or splitting text held in memory.
  CKRVItemLSText(NOTEHANDLE note, const char* itemName, KRVSTATUS* status);
  CKRVItemLSText(const char* text, uint32_t length, KRVSTATUS* status);

  // Resumable: pieces of at most 61310 source bytes, the last ending with the NUL part.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData, void** state) override;
  // Text items (flags 0, type 1280) of at most 65403 bytes, each chunk after a line feed.
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName, uint16_t itemFlags) override;
  uint16_t GetItemType() const override { return TYPE_TEXT; }

  // The chunks: every one but perhaps the first begins with the marker; none is longer than
  // 61310 bytes. Source bytes are kept as they are, multi-byte characters included.
  const std::vector<std::string>& GetChunks() const { return m_chunks; }
  void ClearChunks() { m_chunks.clear(); }
  // Appends the chunks found in `text`; `pending` and `inChunk` carry a section that goes
  // on in the next piece of text.
  void SplitAtMarker(const char* text, uint32_t length, std::string& pending, bool& inChunk);

 private:
  std::vector<std::string> m_chunks;

  KRVSTATUS ReadInstances(NOTEHANDLE note, const char* itemName);
  void AddChunk(std::string chunk);
  void AddToSection(std::string& pending, const char* bytes, uint32_t length);
};
