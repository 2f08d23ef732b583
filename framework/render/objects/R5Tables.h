// Newer tables: a pre-table record ahead of the table carries the row and column counts,
// fixed-width columns, a minimum row height, colour schemes and the tabbed presentation.
// Cells draw their own colours, gradients and background images; tabbed tables draw a strip
// of tabs above the rows they show.
#pragma once
#include <cstdint>
#include <memory>

#include "render/objects/Tables.h"

// The pre-table record (raw, stored offsets): flags, row and column counts, fixed-width
// column bits, table kind, minimum row height (twips), the two scheme colours (RGB) and the
// inner border colour value. Stored tables depend on these offsets.
struct KRVPreTable {
  uint32_t flags = 0;
  uint8_t rows = 0;
  uint8_t columns = 0;
  uint32_t fixedColumns = 0;
  uint8_t tableKind = 0;
  uint16_t minimumRowHeight = 0;
  uint32_t scheme1 = 0;
  uint32_t scheme2 = 0;
  KRVColorValue innerBorder{1, 0, 0, 0, 0};
};
enum : uint32_t {
  PRE_TABLE_FIXED_COLUMNS = 0x01,
  PRE_TABLE_FLOATS = 0x02,
  PRE_TABLE_EXTRA_HEIGHT = 0x10,
  PRE_TABLE_RECOMPUTE = 0x40,
};
// Table kinds shown as tabs.
enum : uint8_t { TABLE_KIND_TABS = 4, TABLE_KIND_CAPTIONS = 5 };
// Reads the pre-table record of the table `object` (all zero without one or when short).
bool ReadPreTable(const CKRVRO& table, KRVPreTable* pre);

class CKRVROR5TableCell;

class CKRVROR5Table : public CKRVROTable {
 public:
  static std::unique_ptr<CKRVRO> Create(const CKRVCDRecord& record);
  int GetKind() const override { return RO_KIND_NEWER_TABLE; }
  KRVSTATUS Build(CKRVItemComposite* item, KRVRecordCursor* cursor) override;
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  KRVSTATUS Measure(CKRVRenderContext* context, int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;

  bool IsTabbed() const;
  const KRVPreTable& GetPreTable() const { return m_pre; }
  // The table record's flags (kind 163, or 207 without one).
  uint16_t GetTableFlags() const;
  int GetVerticalMargin() const;

 private:
  KRVPreTable m_pre;
  int m_minimumRowHeight = 0;

  void RecomputeColumns(int availableWidth);
};

class CKRVROR5TableCell : public CKRVROTableCell {
 public:
  int GetKind() const override { return RO_KIND_NEWER_TABLE_CELL; }
  KRVSTATUS Layout(CKRVRenderContext* context, int width, int mode) override;
  KRVSTATUS ApplyStyle(int width, int mode) override;
  void Draw(int offset, CKRVRenderContext* context) override;
  virtual void DrawCell(int offset, CKRVRenderContext* context);
  virtual void DrawTabLabel(int offset, CKRVRenderContext* context, bool selected);

  // The cell's scheme colour: 0 and the colour, or MSG_ENTRY_NOT_FOUND without one.
  KRVSTATUS GetBackgroundColour(KRVColorValue* colour) const;
  uint8_t GetRow() const;
  uint8_t GetColumn() const;

 private:
  int m_laidOutWidth = -1;

  const CKRVROR5Table* GetTable() const;
  bool ReadOwnColour(KRVColorValue* first, KRVColorValue* second, bool* hasSecond) const;
  void PaintBackground(const RECT& rect, CKRVRenderContext* context) const;
  void DrawBackgroundImage(const RECT& rect, CKRVRenderContext* context);
};
