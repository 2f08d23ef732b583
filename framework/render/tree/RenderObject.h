// CKRVRO: the base of the render tree. A rich-text item's records become a tree of render
// objects (documents, paragraphs, text, pictures, tables ...) that lay themselves out on a
// device context, draw, offer their texts to a rewrite and write their records back.
#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "core/messages/FrameworkMessageIds.h"
#include "design/itemvalues/ItemComposite.h"
#include "render/tree/RecordCursor.h"
#include "richtext/rewrite/TextRewrite.h"
#include "rivov/types.h"

class CKRVGrowBuffer;
class CKRVLocationPath;
class CKRVRenderContext;
class CKRVRODocCore;
class CKRVROCDRecord;
class CKRVRO;

// Kinds of render objects (GetKind); objects of the same kind are placed alike.
enum : int {
  RO_KIND_BASE = 1,  // fields, buttons, navigator shapes
  RO_KIND_BITMAP = 2,
  RO_KIND_RECORD = 3,
  RO_KIND_LINE_BREAK = 4,
  RO_KIND_DOCUMENT = 5,
  RO_KIND_PLACEHOLDER = 6,
  RO_KIND_GRAPHIC = 7,
  RO_KIND_RULE = 8,
  RO_KIND_LAYOUT_REGION = 9,
  RO_KIND_IMAGE = 10,
  RO_KIND_PARAGRAPH = 12,
  RO_KIND_SECTION = 13,
  RO_KIND_BLANKS = 14,
  RO_KIND_SUBFORM = 15,
  RO_KIND_TAB = 16,
  RO_KIND_TABLE = 17,
  RO_KIND_TABLE_CELL = 18,
  RO_KIND_NEWER_TABLE = 19,
  RO_KIND_NEWER_TABLE_CELL = 20,
  RO_KIND_TEXT_RUN = 21,
  RO_KIND_WORD = 22,
};

// Bits of the flag word.
enum : uint16_t { RO_LAID_OUT = 0x0001 };

// The build protocol ends when the records run out (MSG_ENTRY_NOT_FOUND); a child whose
// rewrite answers MSG_REMOVE_ITEM is removed, the status never passed up. Bits of a
// status that mark it as already reported are masked off before comparing.
enum : KRVSTATUS { RO_STATUS_FLAG_BITS = 0xC000 };
inline bool IsEndOfRecords(KRVSTATUS status) { return (status & ~RO_STATUS_FLAG_BITS) == MSG_ENTRY_NOT_FOUND; }

typedef std::list<std::unique_ptr<CKRVRO>> RenderChildList;

class CKRVRO {
 public:
  CKRVRO() = default;
  virtual ~CKRVRO() = default;
  CKRVRO(const CKRVRO&) = delete;
  CKRVRO& operator=(const CKRVRO&) = delete;

  // The protocol, in slot order.
  virtual int GetKind() const { return RO_KIND_BASE; }
  virtual KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor);
  virtual KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode);
  virtual KRVSTATUS LayoutChildren(CKRVRenderContext* context, int width, int mode);
  virtual KRVSTATUS ApplyStyle(int width, int mode);
  virtual KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode);
  virtual void Draw(int offset, CKRVRenderContext* context);
  virtual KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                            void* userData);
  virtual void DrawFrame(CKRVRenderContext* context);
  virtual bool IsDrawnFirst() const { return false; }
  virtual KRVSTATUS WriteRecords(NOTEHANDLE note, const char* itemName, CKRVGrowBuffer* buffer);

  // Children: appended in order, owned, destroyed first to last.
  void AddChild(std::unique_ptr<CKRVRO> child);
  RenderChildList& GetChildren() { return m_children; }
  const RenderChildList& GetChildren() const { return m_children; }
  // A record wrapper for the cursor's record, appended, built from the cursor.
  KRVSTATUS CreateCDRecordChild(CKRVItemComposite* item, KRVRecordCursor* cursor);
  // From `*position` on, the next wrapper child whose record has `kind`; *position moves
  // past it. Null at the end.
  CKRVROCDRecord* FindRecordChild(int16_t kind, RenderChildList::const_iterator* position) const;
  // The fixed part of `type` of the first wrapper child of `kind` into `structure`
  // (memory form of `size` bytes); *end, when asked, the byte after the fixed part.
  // MSG_ENTRY_NOT_FOUND without such a child, STATUS_RECORD_TOO_SHORT when its record is
  // shorter than the fixed part.
  KRVSTATUS ReadRecordChild(int16_t kind, uint16_t type, void* structure, uint32_t size,
                            const uint8_t** end = nullptr) const;

  // Place in the tree.
  CKRVRO* GetParent() const { return m_parent; }
  // The first object of kind 5 on the parent chain, this one included.
  CKRVRODocCore* FindDocument();
  // The first ancestor of `kind`, this one excluded.
  CKRVRO* FindAncestor(int kind) const;

  // Geometry (pixels): x in document coordinates, y relative to the parent.
  int GetPlacementMode() const { return m_placementMode; }
  void SetPlacementMode(int mode) { m_placementMode = mode; }
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int descent = 0;

  // The laid-out bit, cleared here and on every ancestor when content changed.
  bool IsLaidOut() const { return (m_flags & RO_LAID_OUT) != 0; }
  void SetLaidOut(bool laidOut);
  void ClearLaidOutUpwards();

  // The absolute top of the object: its y and all its ancestors', with the tab strips of
  // the tabbed tables around it.
  int AbsoluteTop() const;

 protected:
  // A one-pixel pure red frame around the rectangle.
  void DrawSelectionFrame(CKRVRenderContext* context, int left, int top, int right, int bottom) const;

 private:
  int m_placementMode = 0;
  CKRVRO* m_parent = nullptr;
  RenderChildList m_children;
  uint16_t m_flags = 0;
};
