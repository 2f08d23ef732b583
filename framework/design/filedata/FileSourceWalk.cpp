// Source walks over "$FileData": the LMBCS text cut into whole-character pieces, each offered
// through RewriteTextPart into a buffer the size of an item piece.
#include "design/filedata/FileSourceWalk.h"

#include <memory>
#include <string>
#include <vector>

#include "design/archives/XPageDepTracker.h"
#include "design/filedata/FileData.h"
#include "design/itemvalues/ItemValue.h"
#include "design/itemvalues/RewriteNoteItem.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/status.h"

namespace {

// Offers every piece of the file's text as `kind` and gives the text the pieces came out as.
KRVSTATUS WalkPieces(const std::string& text, int32_t kind, uint32_t flags, CKRVLocationPath* path,
                     TextRewriteCallback callback, void* userData, std::string* result) {
  CKRVGrowBuffer buffer;
  if (buffer.InitFixed(ITEM_PIECE_MAX)) return MSG_OUT_OF_MEMORY;
  std::vector<std::string> pieces;
  SplitTextIntoPieces(text, &pieces);
  result->clear();
  for (const std::string& piece : pieces) {
    buffer.SetUsed(0);
    uint16_t length = static_cast<uint16_t>(piece.size());
    if (KRVSTATUS status = RewriteTextPart(kind, piece.data(), &length, flags, &buffer, path, callback, userData))
      return status;
    result->append(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetUsed());
  }
  return 0;
}

}  // namespace

KRVSTATUS RewriteMarkupSource(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                              void* userData) {
  if (path) path->SetDetailKind(DETAIL_XPAGE_SOURCE);
  std::string text;
  if (KRVSTATUS status = ReadUtf8ItemAsText(note, &text)) return status;
  std::string result;
  if (KRVSTATUS status = WalkPieces(text, TEXT_PART_TEXT, flags, path, callback, userData, &result)) return status;
  if ((flags & REWRITE_FIND_ONLY) || result == text) return 0;
  return WriteTextAsUtf8Item(note, result);
}

KRVSTATUS FindJavaSource(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                         void* userData) {
  if (path) path->SetDetailKind(DETAIL_JAVA_SOURCE);
  std::string text, unused;
  if (KRVSTATUS status = ReadUtf8ItemAsText(note, &text)) return status;
  return WalkPieces(text, TEXT_PART_JAVA_FILE, flags | REWRITE_FIND_ONLY, path, callback, userData, &unused);
}

KRVSTATUS FindFileDataItem(NOTEHANDLE note, int32_t detailKind, uint32_t flags, CKRVLocationPath* path,
                           TextRewriteCallback callback, void* userData) {
  if (path) path->SetDetailKind(detailKind);
  const KRVSTATUS status =
      RewriteNoteItem(note, FILE_DATA_ITEM, flags | REWRITE_FIND_ONLY, path, callback, userData);
  return ERR(status) == STATUS_ITEM_NOT_FOUND ? 0 : status;
}

KRVSTATUS CollectMarkupReferences(NOTEHANDLE note, CKRVLocationPath* path, DesignReferenceList* references) {
  std::vector<uint8_t> markup;
  if (KRVSTATUS status = ReadFileData(note, &markup)) return status;
  markup.push_back(0);
  CKRVXPageDepTracker tracker(path, references);
  return VisitXmlText(reinterpret_cast<const char*>(markup.data()), &tracker);
}
