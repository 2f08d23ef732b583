// The composite objects by the run they group: images, tables and their cells, layout
// regions, hotspots, fields, actions, image maps and their regions, embedded controls, and
// the runs of Begin Records that no other class takes. Each overrides only the run rules in
// which its run differs from the base's.
#pragma once
#include "compare/composite/CompositeObject.h"

// A Graphic record and the picture records after it.
class CDIFFCOImage : public CDIFFCompositeObject {
 public:
  CDIFFCOImage() : CDIFFCompositeObject(SIG_CD_GRAPHIC, 0) {}

 protected:
  bool ContinuesWith(uint16_t signature) const override;
  bool MayNest(uint16_t) const override { return false; }
};

// A table up to its table end, each cell a nested run; `beginType` is the table begin's
// signature (a table or a nested table).
class CDIFFCOTable : public CDIFFCompositeObject {
 public:
  explicit CDIFFCOTable(uint16_t beginType);

 protected:
  bool ContinuesWith(uint16_t signature) const override;
  bool MayNest(uint16_t signature) const override;
  bool IncludesEnd() const override { return true; }
};

// A table cell up to the next cell or the table end, which it leaves to the table.
class CDIFFCOTableCell : public CDIFFCompositeObject {
 public:
  explicit CDIFFCOTableCell(uint16_t beginType) : CDIFFCompositeObject(beginType, 0) {}

 protected:
  bool ContinuesWith(uint16_t) const override { return AnyBeginOpen(); }
  bool IncludesEnd() const override { return false; }
  void PushBegin(uint16_t signature) override;
  void PopEnd(uint16_t signature) override;
};

// A layout region up to its Layout End (or, wrapped in a Begin Record, the next text).
class CDIFFCOLayoutRegion : public CDIFFCompositeObject {
 public:
  CDIFFCOLayoutRegion() : CDIFFCompositeObject(SIG_CD_LAYOUT, 0) {}

 protected:
  uint16_t EndKind() const override;
  bool IncludesEnd() const override { return true; }
};

// A hotspot up to the hotspot end that closes it, named by its kind; only sections hold
// nested runs.
class CDIFFCOGenericHotspot : public CDIFFCompositeObject {
 public:
  explicit CDIFFCOGenericHotspot(uint16_t hotspotKind);
  // "CDGroup/" and the caption (the key when the kind has none).
  void GetTypePath(CKRVString& path) const override;

 protected:
  bool ContinuesWith(uint16_t) const override { return AnyBeginOpen(); }
  bool MayNest(uint16_t signature) const override;
  bool IncludesEnd() const override { return true; }
};

// A field record, or a field extension and the record after it.
class CDIFFCOField : public CDIFFCompositeObject {
 public:
  CDIFFCOField() : CDIFFCompositeObject(SIG_CD_FIELD, 0) {}

 protected:
  bool ContinuesWith(uint16_t) const override { return AnyBeginOpen(); }
  bool MayNest(uint16_t) const override { return false; }
  bool IncludesEnd() const override { return m_firstKind != SIG_CD_FIELD; }
};

// An action and every record up to the next action.
class CDIFFCOAction : public CDIFFCompositeObject {
 public:
  CDIFFCOAction() : CDIFFCompositeObject(SIG_CD_ACTION, 0) {}

 protected:
  bool ContinuesWith(uint16_t signature) const override { return AnyBeginOpen() || signature != SIG_CD_ACTION; }
  bool MayNest(uint16_t) const override { return false; }
};

// An image map, and one region of it: runs by the base's rules.
class CDIFFCOImageMap : public CDIFFCompositeObject {
 public:
  CDIFFCOImageMap() : CDIFFCompositeObject(SIG_CD_MAP_ELEMENT, 0) {}
};
class CDIFFCOImageMapRegion : public CDIFFCompositeObject {
 public:
  CDIFFCOImageMapRegion() : CDIFFCompositeObject(SIG_CD_AREA_ELEMENT, 0) {}
};

// An embedded control: its records hold no nested runs.
class CDIFFCOEmbeddedCtrl : public CDIFFCompositeObject {
 public:
  CDIFFCOEmbeddedCtrl() : CDIFFCompositeObject(SIG_CD_EMBEDDED_CONTROL, 0) {}

 protected:
  bool MayNest(uint16_t) const override { return false; }
};

// A run of a Begin Record whose announced signature no other class takes.
class CDIFFCOGenericObject : public CDIFFCompositeObject {
 public:
  explicit CDIFFCOGenericObject(uint16_t announced) : CDIFFCompositeObject(announced, 0) {}

 protected:
  uint16_t EndKind() const override { return m_firstKind == SIG_CD_BEGIN ? SIG_CD_END : SIG_CD_TEXT; }
};
