// CKRVCDHotspotBegin: the record that opens a hotspot run in rich text (a popup, hot region,
// button, link, subform, embedded view, outline or navigator, mouseover or embedded active
// object) with its data: a text, a compiled formula, RivovScript, a list of simple actions,
// or an active object's description with its parameters.
#pragma once
#include <cstdint>

#include "richtext/records/CDRecord.h"
#include "richtext/records/HotspotLayout.h"

class CKRVCDHotspotBegin : public CKRVCDRecord {
 public:
  using CKRVCDRecord::CKRVCDRecord;
  // The data is offered by what the type and flags say it is, under an entry left transient
  // for the hotspot run's text records; a kind not rewritten is copied. The signature flag
  // is cleared and bytes after the data are dropped.
  KRVSTATUS Rewrite(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path, TextRewriteCallback callback,
                    void* userData) override;
  // An embedded active object, part by part: its four texts, its parameters and its storage
  // links, each under its own entry, all popped again.
  virtual KRVSTATUS RewriteHotspot(uint32_t flags, CKRVGrowBuffer* out, CKRVLocationPath* path,
                                   TextRewriteCallback callback, void* userData);
};
