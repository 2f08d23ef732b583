// CKRVEditor: a design element as a render document that a preview window lays out, draws
// and scrolls and that, for rich-text elements, writes its body back during a rewrite.
// CKRVRTEditor adds the shared steps of every concrete editor: loading an item into the
// document, rewriting the document, and writing it back as items.
#pragma once
#include <cstdint>
#include <memory>

#include "render/document/DocCore.h"
#include "richtext/location/BodyRewriter.h"

class CKRVNoteSet;
class CKRVRenderContext;

// The width a rich-text preview is laid out at when the window has no better one (pixels).
enum : int { EDITOR_DEFAULT_WIDTH = 1080 };
// Palette indexes of the preview background: white until the element says otherwise.
enum : uint8_t { EDITOR_BACKGROUND_WHITE = 1 };

class CKRVEditor : public IKRVBodyRewriter {
 public:
  CKRVEditor() = default;
  ~CKRVEditor() override = default;
  CKRVEditor(const CKRVEditor&) = delete;
  CKRVEditor& operator=(const CKRVEditor&) = delete;

  // Geometry: the document's size (0 by 0 before Load), and the width a preview starts at
  // (0 when the element has its own size).
  virtual KRVSTATUS GetSize(int* width, int* height) const;
  virtual KRVSTATUS GetDefaultWidth(int* width) const = 0;
  // Builds the document of the note, replacing an earlier one.
  virtual KRVSTATUS Load(NOTEHANDLE note, CKRVNoteSet* noteSet, uint32_t flags) = 0;
  // Drawing: the document at offset 0, and the clip box filled in the background colour.
  virtual KRVSTATUS Draw(CKRVRenderContext* context);
  virtual KRVSTATUS EraseBackground(CKRVRenderContext* context);
  virtual KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode);
  // The box of the object a rewrite is offering (document pixels); zeros without one. Any
  // output may be null.
  virtual void GetSelection(int* x, int* y, int* width, int* height) const;

  CKRVRODocCore* GetDocument() const { return m_document.get(); }
  uint8_t GetBackground() const { return m_background; }

 protected:
  std::unique_ptr<CKRVRODocCore> m_document;
  uint8_t m_background = EDITOR_BACKGROUND_WHITE;
};

class CKRVRTEditor : public CKRVEditor {
 public:
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  // Rewrites the document, then writes it back as the editor's body item.
  KRVSTATUS Save(NOTEHANDLE note, uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback,
                 void* userData) override;

 protected:
  // The item a save writes back.
  virtual const char* GetBodyItemName() const { return "$Body"; }

  // Builds `document` from the note's item: its flags kept for the write-back, the records
  // of subforms hidden, and the note's $Fonts loaded. MSG_ENTRY_NOT_FOUND for an item
  // without records.
  KRVSTATUS LoadItem(CKRVRODocCore* document, NOTEHANDLE note, const char* itemName);
  // The new document on the background, built by LoadItem.
  KRVSTATUS LoadDocument(std::unique_ptr<CKRVRODocCore> document, uint8_t background, NOTEHANDLE note,
                         const char* itemName);
  KRVSTATUS RewriteDocument(uint32_t flags, CKRVLocationPath* path, TextRewriteCallback callback, void* userData);
  KRVSTATUS SaveItem(NOTEHANDLE note, const char* itemName);
};
