// BodyWalk: the state of one walk over the records of a form body (one call of
// CQORDFormBase::AnalyzeBody): the records waiting for the part they belong to, the running
// counters of the parts, and what the summary items after the walk list.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "model/BodyParts.h"
#include "render/routines/FontList.h"

class CQORDFormBase;
class CQORDLayout;

// One running counter per kind of part, each from 0 (part names count within the element;
// the layout-text counter within its layout region).
struct BodyCounters {
  int32_t staticTexts = 0;
  int32_t layoutTexts = 0;
  int32_t images = 0;
  int32_t fields = 0;
  int32_t hotspots = 0;  // links, pop-ups and code hotspots
  int32_t buttons = 0;
  int32_t sections = 0;
  int32_t layers = 0;
  int32_t layouts = 0;
  int32_t resources = 0;
  int32_t computedSubforms = 0;
  int32_t embedded = 0;  // applets and the other embedded elements
  int32_t hideWhens = 0;
  int32_t tables = 0;
};

// A preview list of one kind of part: the parts' document ids and names, in making order.
struct BodyPreview {
  std::vector<UNID> documents;
  std::vector<CKRVString> names;

  void Add(const ORIGINATORID& document, const CKRVString& name);
};

// Records met but not yet handed to the part they belong to (null: none).
struct BodyPendingRecords {
  const CKRVCDRecord* layoutText = nullptr;
  const CKRVCDRecord* layoutField = nullptr;
  const CKRVCDRecord* layoutGraphic = nullptr;
  const CKRVCDRecord* layoutButton = nullptr;
  const CKRVCDRecord* extraField = nullptr;
  const CKRVCDRecord* extraField2 = nullptr;
  const CKRVCDRecord* embeddedControl = nullptr;
  const CKRVCDRecord* resource = nullptr;
  const CKRVCDRecord* border = nullptr;
  const CKRVCDRecord* sectionHotspot = nullptr;
};

struct BodyWalk {
  BodyWalk(CQORDFormBase* element, NOTEHANDLE designNote) : element(element), designNote(designNote) {}
  BodyWalk(const BodyWalk&) = delete;
  BodyWalk& operator=(const BodyWalk&) = delete;

  // The element and its design note; the body, the cursor on the record being handled and
  // the number of records read (1 for the first); the table walk read up to tableEndIndex.
  CQORDFormBase* element;
  NOTEHANDLE designNote;
  std::unique_ptr<CKRVItemComposite> body;
  CompositeRecordList::iterator at;
  int32_t recordIndex = 0;
  int32_t tableEndIndex = 0;
  BodyPosition Position() { return {body.get(), &at}; }

  // The font table ("$Fonts") and the stored note's body, whose paragraph definitions and
  // hide-when records the maps below point into.
  std::unique_ptr<CKRVItemComposite> fontTable;
  CKRVFontList fonts;
  int32_t faceCount = 5;
  std::unique_ptr<CKRVItemComposite> storedBody;
  std::map<uint16_t, const CKRVCDRecord*> definitions;
  std::map<uint16_t, HideWhenEntry> hideWhens;

  // The paragraph in force, and the HTML state of the text.
  BodyPartContext context;
  bool htmlStyle = false;
  uint16_t htmlStyleId = 0;
  bool inHtml = false;

  // The usage pass: faces used by text, fields, keywords, buttons and section bars, and the
  // named styles in record order.
  std::array<uint8_t, 256> usedFaces{};
  std::vector<CKRVString> styleNames;

  // The last layout region met: its node (it stays current after the region ends).
  CQORDLayout* layout = nullptr;

  BodyPendingRecords pending;
  BodyCounters counters;
  bool hasImage = false;
  // Between a hotspot's begin and its end.
  bool inHotspot = false;

  // What the summary items list: the previews, the body's own fields (duplicates kept) and
  // the embedded objects, in record order.
  BodyPreview fieldPreview;
  BodyPreview buttonPreview;
  BodyPreview hotspotPreview;
  std::vector<CKRVString> fieldNames;
  std::vector<CKRVString> embeddedObjects;
};

// The walk's handlers of hotspot-begin records (versions 3, 4 and 5), by hotspot type.
void HandleHotspotBegin(BodyWalk& walk, const CKRVCDRecord& record);
