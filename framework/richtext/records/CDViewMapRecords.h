// Navigator (view-map) records: the drawn shapes of a navigator's layout, each named and
// labelled; its dataset with the initial view or folder; and the action shapes, which open a
// view, navigator, folder or URL or run a formula or script when clicked.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"

// A drawn shape: its name becomes a location entry (left for the next record to unwind),
// its name and label are offered, the rest of its data is copied.
class CKRVCDVMShape : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

#define KRV_VIEWMAP_SHAPE(name)        \
  class name : public CKRVCDVMShape {  \
   public:                             \
    using CKRVCDVMShape::CKRVCDVMShape; \
  };
KRV_VIEWMAP_SHAPE(CKRVCDVMBitmap)
KRV_VIEWMAP_SHAPE(CKRVCDVMRect)
KRV_VIEWMAP_SHAPE(CKRVCDVMPolygonBYTE)
KRV_VIEWMAP_SHAPE(CKRVCDVMPolylineBYTE)
KRV_VIEWMAP_SHAPE(CKRVCDVMRegion)
KRV_VIEWMAP_SHAPE(CKRVCDVMText)
KRV_VIEWMAP_SHAPE(CKRVCDVMPolygon)
KRV_VIEWMAP_SHAPE(CKRVCDVMPolyline)
#undef KRV_VIEWMAP_SHAPE

// The navigator's settings; the initial view or folder name is offered.
class CKRVCDVMDataset : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
};

// What a click does: the action string (a target name, URL, formula or script) and, for a
// script, its source as a second part. Views, navigators and folders opened by name and the
// elements a formula names are its references.
class CKRVCDVMAction : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  KRVSTATUS CollectReferences(uint32_t flags, CKRVLocationPath* path, DesignReferenceList* references) override;
};
