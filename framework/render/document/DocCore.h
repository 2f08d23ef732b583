// CKRVRODocCore: the root of a render tree. It keeps what the objects of one document
// share: the resolution of the device it is laid out on, the preview fonts by font id, the
// face table of its $Fonts item, decoded images by content, the float placement state of
// the line layout, the design elements its objects name, and how its items are written.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "render/routines/FontList.h"
#include "render/routines/RenderContext.h"
#include "render/tree/RenderObject.h"

class CKRVGrowBuffer;
class CKRVNoteSet;
struct KRVParagraphDefinition;
namespace Gdiplus {
struct GpImage;
}

// What the line layout keeps about a float (a picture or block placed beside the text).
struct KRVPlacementState {
  bool active = false;
  int reservedOffset = 0;    // twips the text leaves free beside the float
  int widthBefore = 0;       // the available width before the float (twips)
  int top = 0;               // the paragraph height at which the float started (pixels)
  int left = 0;              // where the float object stands (pixels)
  int mode = 0;
  int width = 0;             // the float's size (pixels)
  int height = 0;
  int horizontalOffset = 0;  // pixels the lines start further right
  bool graphic = false;
};

// A shared image resource: the bytes of its first image segment and its cells across
// and down.
struct KRVImageResource {
  std::vector<uint8_t> firstSegment;
  int across = 0;
  int down = 0;
};

class CKRVRODocCore : public CKRVRO {
 public:
  explicit CKRVRODocCore(CKRVNoteSet* noteSet) : m_noteSet(noteSet) {}
  ~CKRVRODocCore() override;
  int GetKind() const override { return RO_KIND_DOCUMENT; }
  virtual KRVSTATUS LayoutDocument(CKRVRenderContext* context) = 0;
  // The data type of the items the document writes.
  virtual uint16_t GetItemType() const = 0;

  // Fonts: the face table from the note's $Fonts item (none is no error), and the preview
  // font of a font id, made on first use, selected into the context.
  KRVSTATUS LoadFonts(NOTEHANDLE note);
  CKRVFontList& GetFontList() { return m_fonts; }
  const KRVFontEntry* GetFont(uint32_t fontId, CKRVRenderContext* context);

  // Decoded images by the hash of their first 256 bytes; the document owns them.
  static uint32_t HashImage(const uint8_t* bytes, size_t length);
  Gdiplus::GpImage* FindImage(const uint8_t* bytes, size_t length) const;
  void AddImage(uint32_t hash, Gdiplus::GpImage* image);
  void ClearImages();

  // The device's resolution, taken at layout.
  void TakeResolution(CKRVRenderContext* context);
  int GetDpiX() const { return m_dpiX; }
  int GetDpiY() const { return m_dpiY; }

  // The object whose records a rewrite is offering (its selection frame is drawn).
  CKRVRO* GetRewriteOwner() const { return m_rewriteOwner; }
  void SetRewriteOwner(CKRVRO* owner) { m_rewriteOwner = owner; }
  KRVPlacementState& GetPlacement() { return m_placement; }

  // Design elements named by the document's objects: the set (not owned), and a shared
  // image resource read by name (MSG_ENTRY_NOT_FOUND when absent or without an image).
  CKRVNoteSet* GetNoteSet() const { return m_noteSet; }
  KRVSTATUS ReadImageResource(const std::string& name, KRVImageResource* resource);

  // The preview's background palette colour, and the flags of the items written back.
  uint8_t GetBackgroundColor() const { return m_backgroundColor; }
  void SetBackgroundColor(uint8_t index) { m_backgroundColor = index; }
  uint16_t GetItemFlags() const { return m_itemFlags; }
  void SetItemFlags(uint16_t flags) { m_itemFlags = flags; }

  // Writing back: every instance of the item is replaced by the tree's records, in items
  // of at most 65404 bytes cut at record boundaries. Every piece is built before the old
  // items go, so a write that fails leaves the old item in the note.
  KRVSTATUS WriteToNote(NOTEHANDLE note, const char* itemName);
  // A full write buffer handed over as the next piece; the buffer is emptied.
  void KeepPiece(CKRVGrowBuffer* buffer);

 protected:
  // The selection frame of the rewrite owner (or its first ancestor with a size).
  void DrawOwnerFrame(CKRVRenderContext* context);

 private:
  std::map<uint32_t, Gdiplus::GpImage*> m_images;
  std::vector<KRVFontEntry> m_fontCache;
  int m_dpiX = 96;
  int m_dpiY = 96;
  CKRVFontList m_fonts;
  CKRVRO* m_rewriteOwner = nullptr;
  KRVPlacementState m_placement;
  CKRVNoteSet* m_noteSet;
  uint8_t m_backgroundColor = 1;
  uint16_t m_itemFlags = 0;
  std::vector<std::vector<uint8_t>> m_pieces;
};
