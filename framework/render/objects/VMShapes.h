// The render objects of a navigator's shapes: each reads its shape record (either header
// form), measures as its bounding rectangle and draws its outline, fill and name. The
// navigator bitmap holds its picture as a child and is drawn before the other shapes.
#pragma once
#include <memory>

#include "render/objects/VMShapeRecord.h"
#include "render/tree/RenderObject.h"
#include "windef.h"

class CKRVROVMObjectCore : public CKRVRO {
 public:
  // The shape object of a shape record's kind (a record wrapper for any other kind).
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  explicit CKRVROVMObjectCore(const VMShapeKind& kind) : m_kind(kind) {}

  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // Reads the shape's record again (name, rectangle, attributes, points); a record that is
  // missing or damaged leaves an empty shape.
  virtual void ReadShapeRecord();

  const VMShapeRecord& GetShape() const { return m_shape; }

 protected:
  // Wraps the record of a following action (kind -70), then reads the shape.
  KRVSTATUS FinishBuild(CKRVItemComposite* item, KRVRecordCursor* cursor, KRVSTATUS status);
  void DrawLabel(int offset, CKRVRenderContext* context);

 private:
  const VMShapeKind& m_kind;
  VMShapeRecord m_shape;
  bool m_valid = false;  // a shape whose record is missing or damaged draws nothing

  void DrawOutline(int offset, CKRVRenderContext* context);
  void DrawTextBox(int offset, CKRVRenderContext* context);
  RECT GetRect(int offset) const;
};

// The navigator bitmap: its picture is a bitmap child built from the records that follow.
class CKRVROVMBitmap : public CKRVROVMObjectCore {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  using CKRVROVMObjectCore::CKRVROVMObjectCore;
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  bool IsDrawnFirst() const override;
};
