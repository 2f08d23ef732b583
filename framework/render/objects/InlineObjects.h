// The render objects that stand inside a paragraph as controls: field boxes, buttons, the
// inserted subform with its own document, and the labelled placeholders of embedded objects
// (views, outlines, date pickers, group schedules, folder panes, file uploads, navigators,
// applets, computed subforms).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "render/tree/RenderObject.h"
#include "windef.h"

class CKRVRORTDoc;
class CKRVROVMDoc;

// Record kinds of controls (signed 16-bit signatures).
enum : int16_t {
  RO_RECORD_FIELD = -118,
  RO_RECORD_EXTENDED_FIELD = -80,
  RO_RECORD_BUTTON = -85,
  RO_RECORD_HOTSPOT = -83,
  RO_RECORD_OBJECT_SIZE = -22,
};

class CKRVROField : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // Reads the font id, the wide-pen flag and the name from the field record.
  virtual void ReadFieldRecord();

  const std::u16string& GetName() const { return m_name; }
  uint32_t GetFontId() const { return m_fontId; }
  // The pen width of the box: 2 with the field's flag 0x0800, else 1.
  int GetPenWidth() const { return m_widePen ? 2 : 1; }

 protected:
  std::u16string m_name;
  uint32_t m_fontId = 0;
  uint16_t m_flags = 0;
  bool m_widePen = false;

  // The field's name as its record stores it (empty when the record lacks it).
  std::u16string ReadStoredName();
};

class CKRVROButton : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  void ReadButtonRecord();
  bool HasButton() const { return m_hasButton; }
  const std::u16string& GetCaption() const { return m_caption; }
  uint8_t GetEdgeStyle() const { return m_edgeStyle; }

 protected:
  bool m_hasButton = false;
  uint32_t m_fontId = 0;
  uint8_t m_edgeStyle = 0;
  uint16_t m_buttonWidth = 0;
  std::u16string m_caption;
};

class CKRVROSubform : public CKRVRO {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  explicit CKRVROSubform(std::string name);
  ~CKRVROSubform() override;
  int GetKind() const override { return RO_KIND_SUBFORM; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;

  const std::string& GetName() const { return m_name; }
  CKRVRORTDoc* GetDocument() const { return m_document.get(); }

 private:
  std::string m_name;
  std::unique_ptr<CKRVRORTDoc> m_document;

  void LoadDocument();
  int AvailableWidth(int width) const;
};

// Placeholders of embedded objects: a labelled box; each class names its label.
class CKRVROEmbeddedObject : public CKRVRO {
 public:
  int GetKind() const override { return RO_KIND_PLACEHOLDER; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  virtual KRVSTATUS GetLabelMessageId() const = 0;

 protected:
  std::u16string GetLabel() const;
  // The available width in twips for sizes given as a share, and the left margin taken off.
  void GetShareBase(int width, int* available, int* leftMargin);
  void MeasureLabel(CKRVRenderContext* context);
  void DrawGreyBox(const RECT& rect, uint8_t pen, CKRVRenderContext* context) const;
};

// The placeholder of each embedded object: its label message and how it measures and draws.
enum class PlaceholderStyle { SizedGreyBox, FixedDoubleFrame, Applet, ComputedSubform };
class CKRVROPlaceholder : public CKRVROEmbeddedObject {
 public:
  CKRVROPlaceholder(KRVSTATUS label, PlaceholderStyle style, int fixedWidth = 0, int fixedHeight = 0)
      : m_label(label), m_style(style), m_fixedWidth(fixedWidth), m_fixedHeight(fixedHeight) {}
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS GetLabelMessageId() const override { return m_label; }

 private:
  KRVSTATUS m_label;
  PlaceholderStyle m_style;
  int m_fixedWidth, m_fixedHeight;

  KRVSTATUS MeasureApplet(int width);
};

// Factories of the placeholder classes.
std::unique_ptr<CKRVRO> CreateEmbeddedView(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateEmbeddedOutline(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateEmbeddedCalander(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateEmbeddedSchedule(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateEmbeddedFPane(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateEmbeddedFileUpload(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateActiveObject(const CKRVCDRecord& record);
std::unique_ptr<CKRVRO> CreateComputedSubform(const CKRVCDRecord& record);

// The embedded navigator: the navigator its hotspot names, drawn in the text.
class CKRVROEmbeddedNav : public CKRVROEmbeddedObject {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  explicit CKRVROEmbeddedNav(std::string name);
  ~CKRVROEmbeddedNav() override;
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  KRVSTATUS GetLabelMessageId() const override;
  CKRVROVMDoc* GetDocument() const { return m_document.get(); }

 private:
  std::string m_name;
  std::unique_ptr<CKRVROVMDoc> m_document;

  // Builds the document of the navigator named by the hotspot, when the database has it.
  void LoadDocument();
};
