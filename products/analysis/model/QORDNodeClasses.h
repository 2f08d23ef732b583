// The node classes of the analysis tree beside the base, the root, the headings and the
// design-element base: every part of an element and every kind of design element. Each
// analyzer class adds its own operations where its analyzer is built.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "design/itemvalues/ItemComposite.h"
#include "model/BodyParts.h"
#include "model/ButtonParts.h"
#include "model/CodePart.h"
#include "model/EmbeddedParts.h"
#include "model/FieldParts.h"
#include "model/LayerParts.h"
#include "model/QORDObject.h"
#include "model/QORDPureNode.h"
#include "model/QORDView.h"
#include "model/SectionParts.h"
#include "richtext/buffer/RecordFixedPart.h"

class CScriptChunkImpl;
namespace tinyxml2 {
class XMLElement;
}
class IKRVRichTextField;
class CQordCollTable;
class CQordCollTableCell;
class CKRVFontList;
struct FrameHandover;
struct BodyWalk;
class FieldCrossReference;

// Classes that add nothing to their base.
#define QORD_NODE_CLASS(name, base) \
  class name : public base {        \
   public:                          \
    using base::base;               \
  }

// Parts of an element and other sub-nodes (CQORDNode).
// One run of static text: its "CSTT00" document, made in the walk's writer's note.
struct StaticTextParts {
  CKRVString displayName;
  int32_t sequence = 0;
  bool passThruHtml = false;
  // The hide-when paragraph definition (may be null) and formula text.
  const CKRVCDRecord* paragraph = nullptr;
  CKRVString hideFormula;
  // The layout-text record of text in a layout region (empty elsewhere).
  std::span<const uint8_t> layoutText;
};
class CQORDStaticText : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Writes the items, the writer's content as "fsttContent", the header fields, $REF and the
  // hide-when and layout items, and saves the writer's note (the caller closes it). A failed
  // save is reported and returned with STATUS_REPORTED_BIT.
  KRVSTATUS WriteDocument(IKRVRichTextField* writer, const StaticTextParts& parts);
};
// What the body walk found of a link: its type (0 URL, 1 named element, 2 Rivov link, else
// other), the named element's kind, its texts, the replica id (may be null), the HTML
// attribute and hide-when paragraph records (may be null) and the hide formula's document
// (may be null).
struct LinkParts {
  int32_t type = 0;
  uint16_t elementKind = 0;
  CKRVString value;
  CKRVString database;
  CKRVString server;
  CKRVString target;
  const DBID* replicaId = nullptr;
  const CKRVCDRecord* attributes = nullptr;
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};
// A link of an element's body: its "CLNK00" document.
class CQORDLink : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Writes and saves the document of the link numbered `sequence`; `displayName` gets the
  // name written to "fspvName_WB", `unid` (may be null) the document's universal id. A failed
  // create or save is reported and returned with STATUS_REPORTED_BIT.
  KRVSTATUS Analyze(int32_t sequence, const LinkParts& parts, CKRVString* displayName, UNID* unid);
};
QORD_NODE_CLASS(CQORDEmbeddedApplet, CQORDNode);
QORD_NODE_CLASS(CQORDPlaceHolder, CQORDNode);

// The "ACL Info" document of the source database and, below it, one per entry (or, in the
// compact form, one line per entry in the list's document).
class CQORDACLInfo : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Writes and saves the document, then visits the entries; the node's earlier documents
  // (its own and its children's, in order) are rewritten in place, those left over deleted.
  // A failed create is returned unreported, a failed save reported and returned with
  // STATUS_REPORTED_BIT.
  KRVSTATUS Analyze(const char* nodeName, DHANDLE acl);
};
class CQORDACLEntry : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // The entry's "CAEN00" document, written over `earlier` (0: a new one) and saved (flag
  // 0); the node keeps its id, as one bound from an earlier analysis does.
  KRVSTATUS WriteDocument(NOTEID earlier, int32_t index, const char* name, const char* levelWord, const CKRVString& roles,
                          const std::vector<CKRVString>& types, const std::vector<CKRVString>& access);
};

// The action bar of a form, subform or page: its "CACB00" document.
class CQORDActionBar : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Writes the document from the records at *position (the first when null) up to the
  // first action, and the graphics behind them; *position ends on the record after the last
  // one read. A failed create or save is reported and returned with STATUS_REPORTED_BIT.
  KRVSTATUS WriteDocument(const CompositeRecordList& records, CompositeRecordList::const_iterator* position);
};

// The collection of an element's static texts: its key is its component, even when empty.
class CQORDStaticTextCollection : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  // Names the node "Text" and makes and saves its "CSTT01" document; a failed create or save
  // is reported and returned with STATUS_REPORTED_BIT (the node then has no document).
  KRVSTATUS CreateDocument();
  // Fills the document: header fields, $REF and one paragraph per run that holds text, in the
  // run's font, as long as the writer's 64000 bytes hold whole runs. A failed open or save is
  // reported and returned with STATUS_REPORTED_BIT.
  KRVSTATUS WriteContent(const std::vector<const CKRVCDRecord*>& runs);
};

// One field of a form body: its "CFLD00" document, keyed by the field's name. Fields persist
// from run to run as design elements do.
class CQORDField : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  bool IsDesignElement() const override { return true; }
  // Opens the node's document (or creates one), fills and saves it, then adds the script
  // chunks; a failed open or save is reported and returned with STATUS_REPORTED_BIT.
  // `originator` (may be null) gets the saved document's id.
  KRVSTATUS Analyze(int32_t sequence, const FieldParts& parts, ORIGINATORID* originator);
};

// One profile document: a design element named by its title, with a sequence number.
class CQORDProfileDocument : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS Bind(NOTEID noteId, const void* summary, AnalysisRunContext* context) override;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  bool IsDesignElement() const override { return true; }
  // Writes the profile document's analysis document and one below it per item the profile
  // holds, the earlier ones removed first; the platform status of a failed open or create.
  KRVSTATUS Analyze(const char* formName, const char* userName, NOTEID noteId);

  const CKRVString& GetTitle() const { return m_title; }
  void SetTitle(const char* title) { m_title.AssignCString(title); }
  int32_t GetSequence() const { return m_sequence; }

 private:
  int32_t m_sequence = 0;
  CKRVString m_title;

  void WriteIdentity(NOTEHANDLE note, NOTEHANDLE profile, const char* formName, const char* userName);
};

// One item of a profile document: its "CPRF00" document with the value's text.
class CQORDProfileField : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // `value` starts with the item's type word; the status of the create or the save.
  KRVSTATUS WriteDocument(const char* name, const uint8_t* value, uint32_t length);
};

// One server entry of a replication setting: the entries at one index of its parallel lists
// (the server's "-" already replaced).
struct ReplServerEntry {
  CKRVString server;
  CKRVString formula;
  CKRVString classMask;
  CKRVString fields;
  CKRVString folder;
  CKRVString view;
};
// The "CRFF00" document of one server entry, below the setting's heading.
class CQORDReplFormulaForumula : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Creates, fills and saves the document; a failed create or save is reported and returned
  // with STATUS_REPORTED_BIT. `outId` (may be null) gets the saved document's universal id.
  KRVSTATUS Analyze(const ReplServerEntry& entry, UNID* outId);
};

// Parts named by a text of their own, which is their path component.
class CQORDNamedPart : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  const CKRVString& GetName() const { return m_name; }
  void SetName(const char* name) { m_name.AssignCString(name); }

 private:
  CKRVString m_name;
};
// A table of a form body and its cells, named by their display texts: the "CTAB00" document
// and, below the heading "Table Cells", one "CTBC00" per cell. A failed create is returned
// unreported, a failed save reported and returned with STATUS_REPORTED_BIT; a failing cell
// leaves the others written and the table answers the first cell's failure.
class CQORDTableCell : public CQORDNamedPart {
 public:
  using CQORDNamedPart::CQORDNamedPart;
  KRVSTATUS WriteDocument(const CQordCollTableCell& cell, int32_t number);
};
class CQORDTable : public CQORDNamedPart {
 public:
  using CQORDNamedPart::CQORDNamedPart;
  // Numbers the cells from 1, their names taking their row and column.
  KRVSTATUS WriteDocument(CQordCollTable& table, int32_t number, const CKRVFontList& fonts);

 private:
  KRVSTATUS WriteCellDocuments(CQordCollTable& table);
};

// Filed below their element's parent: an image hotspot by its name ("Untitled" when it has
// none), a frame always as "Untitled".
class CQORDImageHotspot : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  // The area's "CIMH00" document from the block whose begin record *position stands on; the
  // position ends on the block's End record (or the list's end), unmoved when the first save
  // fails. Nothing at the list's end. A failed create or save is reported and returned with
  // STATUS_REPORTED_BIT; `originator` (may be null) gets the document's id.
  KRVSTATUS WriteDocument(int32_t sequence, CompositeRecordList& records, CompositeRecordList::iterator* position,
                          ORIGINATORID* originator);
  // The text of the link to the document: "%d. " with the sort number and the shape's word.
  const CKRVString& GetLinkLabel() const { return m_linkLabel; }
  void AppendToLinkLabel(const char* text) { m_linkLabel.Append(CKRVString(text)); }

 private:
  CKRVString m_linkLabel;
};
class CQORDFrame : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS GetPath(CKRVString* out, bool includeSelf) const override;
  // The frame's "CFRE00" document from the frame record at the handover's position (none for
  // another record); the name becomes the node's key. A failed create or save is reported
  // and returned with STATUS_REPORTED_BIT.
  KRVSTATUS WriteDocument(const FrameHandover& handover);
};

// One entry of an outline: its "COEN00" document below the outline's, made anew each run.
class CQORDOutlineEntry : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // `entry` is the whole entry record (its fixed part first). 0, or the status of a failed
  // create or save, reported and marked with STATUS_REPORTED_BIT.
  KRVSTATUS Analyze(int32_t number, std::span<const uint8_t> entry);
};

// One chunk of RivovScript; its document is written by the chunk writer.
class CQORDScriptChunk : public CQORDNamedPart {
 public:
  using CQORDNamedPart::CQORDNamedPart;
  KRVSTATUS Analyze(CScriptChunkImpl* chunk, int32_t sequence);
};

// A Java class of an element: its "CJVC00" document.
class CQORDJavaClass : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS Analyze(const char* fileName, const char* sourceText, int32_t counter);
};

// What the body walk hands an image: the body's records with the position on the graphic
// record, a layout region's graphic record and, for a graphic button, its hotspot record and
// JavaScript, and the hide-when inputs (each may be null or empty).
struct ImageParts {
  CompositeRecordList* records = nullptr;
  CompositeRecordList::iterator* position = nullptr;
  const CKRVCDRecord* layoutGraphic = nullptr;
  const CKRVCDRecord* hotspot = nullptr;
  CKRVString javaScript;
  const CKRVCDRecord* paragraph = nullptr;
  const UNID* hideFormula = nullptr;
};
// An image of a rich text, with the image's number.
class CQORDImage : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  uint32_t GetNumber() const { return m_number; }
  void SetNumber(uint32_t number) { m_number = number; }

  // The image's "CGRA00" document from the picture at the position, which is left on the
  // picture's last record (or an image map's end). A failed create or save is reported and
  // returned with STATUS_REPORTED_BIT; `originator` and `name` (each may be null) get the
  // document's id and the part's name.
  KRVSTATUS WriteDocument(int32_t sequence, const ImageParts& parts, FieldCrossReference* xref,
                          ORIGINATORID* originator, CKRVString* name);
  // One image-hotspot part per area of the image map whose begin record the position is on,
  // with a link to each in "fgraLinks"; the position ends on the map's end record. 0.
  KRVSTATUS AddImageHotspots(NOTEHANDLE note, CompositeRecordList& records, CompositeRecordList::iterator* position);

 private:
  uint32_t m_number = 0;

  void WriteLayout(NOTEHANDLE note, int32_t sequence, const ImageParts& parts, FieldCrossReference* xref,
                   CKRVString* name);
  void WriteButtonAction(NOTEHANDLE note, const ImageParts& parts, FieldCrossReference* xref);
  void WriteImageMap(NOTEHANDLE note, const ImageParts& parts);
};

// Embedded elements standing in the place of another, and pop-ups. Those with a writer make
// their document from what the body walk collected; a failed create or save is reported and
// returned with STATUS_REPORTED_BIT, `originator` (may be null) gets the document's id.
#define QORD_EMBEDDED_CLASS(name, base) \
  class name : public base {            \
   public:                              \
    using base::base;                   \
    KRVSTATUS WriteDocument(int32_t sequence, const EmbeddedParts& parts, ORIGINATORID* originator); \
  }
QORD_EMBEDDED_CLASS(CQORDEmbeddedView, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedOutline, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedSchedule, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedCalendar, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedEditor, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedContact, CQORDPlaceHolder);
QORD_EMBEDDED_CLASS(CQORDEmbeddedNavigator, CQORDNode);
// The pop-up's display name becomes its key.
QORD_EMBEDDED_CLASS(CQORDPopup, CQORDNode);
#undef QORD_EMBEDDED_CLASS

// Design elements with an analyzer of their own kind: its items and its analysis kind.
#define QORD_ANALYZER_CLASS(name, base)                                        \
  class name : public base {                                                   \
   public:                                                                     \
    using base::base;                                                          \
    KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override; \
    int32_t GetKind() const override;                                          \
  }

// Design elements stored as file data, each of a fixed analysis kind.
QORD_ANALYZER_CLASS(CQORDFileResource, CQORDObject);
QORD_ANALYZER_CLASS(CQORDStyleSheet, CQORDObject);
QORD_ANALYZER_CLASS(CQORDPropertiesFile, CQORDObject);
QORD_ANALYZER_CLASS(CQORDJavaFile, CQORDObject);
QORD_ANALYZER_CLASS(CQORDTheme, CQORDObject);
QORD_ANALYZER_CLASS(CQORDWiringProp, CQORDObject);
QORD_ANALYZER_CLASS(CQORDCAComponent, CQORDObject);
QORD_ANALYZER_CLASS(CQORDCompositeApp, CQORDObject);

// Data connections, DB2 access views and web-service consumers.
#define QORD_SERVICE_ELEMENT_CLASS(name)                                       \
  class name : public CQORDObject {                                            \
   public:                                                                     \
    using CQORDObject::CQORDObject;                                            \
    KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override; \
    int32_t GetKind() const override;                                          \
  }
QORD_SERVICE_ELEMENT_CLASS(CQORDDataConnection);
QORD_SERVICE_ELEMENT_CLASS(CQORDDB2DAV);
QORD_SERVICE_ELEMENT_CLASS(CQORDWebServiceConsumer);
#undef QORD_SERVICE_ELEMENT_CLASS

// XPages and custom controls: the source items, then one child per control element.
#define QORD_XPAGE_CLASS(name)                                                 \
  class name : public CQORDObject {                                            \
   public:                                                                     \
    using CQORDObject::CQORDObject;                                            \
    KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override; \
    int32_t GetKind() const override;                                          \
  }
QORD_XPAGE_CLASS(CQORDXPage);
QORD_XPAGE_CLASS(CQORDCustomControl);
#undef QORD_XPAGE_CLASS

// One control element of an XPage or custom control: its "CXPE00" document, keyed by the
// document's universal id. The element is held only while the walk of the source runs.
class CQORDXPageElement : public CQORDObject {
 public:
  using CQORDObject::CQORDObject;
  // A node named from the tag through the control-name table.
  CQORDXPageElement(AnalysisRunContext* context, const char* tag);
  KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override;
  int32_t GetKind() const override;
  // Creates, fills and saves the element's document (save flag 4); a failed create or save
  // is reported and returned with STATUS_REPORTED_BIT.
  virtual KRVSTATUS CreateDocument(const tinyxml2::XMLElement* element);
  // The header fields and $REF to the parent's document, saved again; a failed reopen is
  // reported and returned with STATUS_REPORTED_BIT.
  virtual KRVSTATUS WriteLinks();

  // The node name, UTF-8 as the source has it.
  const CKRVString& GetName() const { return m_name; }

 private:
  CKRVString m_name;
  const tinyxml2::XMLElement* m_element = nullptr;
};

// Forms, subforms, pages, shared actions and help documents: elements with a rich-text body.
class CQORDFormBase : public CQORDObject {
 public:
  using CQORDObject::CQORDObject;
  // The body: its items, and the parts met in it as child nodes; field names read by
  // formulas join `fieldNames` (may be null). 0 once the walk has run; else the status of
  // reopening the stored note or of loading "$Body".
  virtual KRVSTATUS AnalyzeBody(NOTEHANDLE analysisNote, NOTEHANDLE designNote, std::vector<CKRVString>* fieldNames);
  // The background colour and image items, from the design note and its document record.
  KRVSTATUS WriteBackgroundProperties(NOTEHANDLE analysisNote, NOTEHANDLE designNote, const RecordFixedPart& document,
                                      std::vector<CKRVString>* fieldNames);

  // The body's summary items: title, aliases and comment before the walk, the rest after it
  // from what the walk collected.
  void WriteBodyTitleItems(NOTEHANDLE analysisNote, NOTEHANDLE designNote);
  void WriteBodySummaryItems(BodyWalk& walk, NOTEHANDLE analysisNote, NOTEHANDLE designNote,
                             std::vector<CKRVString>* fieldNames);
  // The field names of the subform `name` join `fields` (no repeats); a subform's own
  // subforms are followed, each once (`visited`), when this element is a subform. 0.
  KRVSTATUS CollectSubformFields(const CKRVString& name, std::vector<CKRVString>* fields,
                                 std::vector<CKRVString>* visited);
  // The "Text" collection below the element (made when missing) filled with the runs. 0, or
  // the status of its document's writing.
  KRVSTATUS WriteStaticTextCollection();

  // The body's text, which the walk and the link maker add to.
  BodyText& GetBodyText() { return m_bodyText; }

 private:
  BodyText m_bodyText;
};

// The form family's own analyzers, and applet resources (names, comment and files).
QORD_ANALYZER_CLASS(CQORDSubform, CQORDFormBase);
QORD_ANALYZER_CLASS(CQORDPage, CQORDFormBase);
QORD_ANALYZER_CLASS(CQORDSharedActions, CQORDFormBase);
QORD_ANALYZER_CLASS(CQORDApplet, CQORDObject);

// Agents (both kinds) and web services, with their trigger, schedule, code and search.
QORD_ANALYZER_CLASS(CQORDAgent, CQORDObject);
QORD_ANALYZER_CLASS(CQORDWebService, CQORDObject);
// Image resources (their picture measured and copied) and a user's replication formulas.
QORD_ANALYZER_CLASS(CQORDImageResource, CQORDObject);
QORD_ANALYZER_CLASS(CQORDReplFormula, CQORDObject);
// Outlines (their entries as sub-documents) and framesets (their frames handed to the frame
// analyzer).
QORD_ANALYZER_CLASS(CQORDOutline, CQORDObject);
QORD_ANALYZER_CLASS(CQORDFrameset, CQORDObject);
// Navigators (settings, hotspots as code parts, background), shared fields and columns, and
// the database icon.
QORD_ANALYZER_CLASS(CQORDNavigator, CQORDObject);
QORD_ANALYZER_CLASS(CQORDSharedField, CQORDObject);
QORD_ANALYZER_CLASS(CQORDSharedColumn, CQORDObject);
QORD_ANALYZER_CLASS(CQORDDbIcon, CQORDObject);
// The database script (its events) and script libraries of every kind.
QORD_ANALYZER_CLASS(CQORDDbScript, CQORDObject);
QORD_ANALYZER_CLASS(CQORDScriptLibrary, CQORDObject);
#undef QORD_ANALYZER_CLASS

// Forms add the header area of $RegionFrameset.
class CQORDForm : public CQORDFormBase {
 public:
  using CQORDFormBase::CQORDFormBase;
  KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override;
  int32_t GetKind() const override;
  KRVSTATUS WriteHeaderArea(NOTEHANDLE analysisNote, NOTEHANDLE designNote);
};

// One button of a form body: its "CBTN00" document below the element's "Buttons" heading,
// keyed by its display name.
class CQORDButton : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Creates, fills and saves the document; a failed create or save is reported and returned
  // with STATUS_REPORTED_BIT. `originator` (may be null) gets the saved document's id.
  KRVSTATUS Analyze(int32_t sequence, const ButtonParts& parts, ORIGINATORID* originator, CKRVString* displayName);
  // The button's items in the open document: 0, or the status of simple actions that do
  // not parse.
  KRVSTATUS WriteProperties(int32_t sequence, NOTEHANDLE note, const ButtonParts& parts, CKRVString* displayName);

 private:
  KRVSTATUS WriteAction(NOTEHANDLE note, const ButtonParts& parts, FieldCrossReference* xref, const char** type);
};

// The other parts of a form body and the code parts of an element: one new document each
// ("CBAR00", "CLOR00", "CLYR00", "CRSC00", "CMSC00") below the node's parent, made, filled
// and saved in one go. A failed create or save is reported and returned with
// STATUS_REPORTED_BIT; `originator` (may be null) gets the saved document's id.
class CQORDBar : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS Analyze(int32_t sequence, const SectionParts& parts);
};
// A layout region holds fields, which are design elements: the region is kept across
// analyses while it has them (its document rewritten in place, found again by its key), and
// its fields are completed with the element, so one that goes is marked deleted.
class CQORDLayout : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // `layout` is the region's begin record; the hide-when inputs may be null. The display
  // name becomes the node's key and the document's $QORDKey.
  KRVSTATUS Analyze(int32_t sequence, ORIGINATORID* originator, const CKRVCDRecord& layout,
                    const CKRVCDRecord* paragraph, const UNID* hideFormula);
  KRVSTATUS PurgeSubnodes(bool deleteOwnDocument) override;
  KRVSTATUS Complete(int) override;
};
class CQORDLayer : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  KRVSTATUS Analyze(int32_t sequence, ORIGINATORID* originator, const LayerParts& parts);
};
class CQORDResource : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // Either record may be null: `resource` the link to the resource, `resourceType` what
  // kind of resource it is (raw bytes).
  KRVSTATUS Analyze(int32_t sequence, const CKRVCDRecord* resource, std::span<const uint8_t> resourceType);
};
class CQORDFormula : public CQORDNode {
 public:
  using CQORDNode::CQORDNode;
  // The display name becomes the node's key; a RivovScript piece gets its chunks below the
  // node once saved.
  KRVSTATUS Analyze(int32_t sequence, CodePart part, ORIGINATORID* originator);
};

// The help documents: the form family's body, options, a copy of the body and its colour;
// their analysis kind is the kind of help (9 about the database, 10 using it).
class CQORDHelpDocument : public CQORDFormBase {
 public:
  CQORDHelpDocument(AnalysisRunContext* context, int32_t kind) : CQORDFormBase(context), m_kind(kind) {}
  // 0, or the status of the first step that fails (67674 for $Info without records).
  KRVSTATUS Analyze(NOTEHANDLE analysisNote, NOTEHANDLE designNote) override;
  int32_t GetKind() const override { return m_kind; }

 private:
  int32_t m_kind;
};
enum : int32_t { QORD_KIND_HELP_ABOUT = 9, QORD_KIND_HELP_USING = 10 };
class CQORDHelpAbout : public CQORDHelpDocument {
 public:
  explicit CQORDHelpAbout(AnalysisRunContext* context) : CQORDHelpDocument(context, QORD_KIND_HELP_ABOUT) {}
};
class CQORDHelpUsing : public CQORDHelpDocument {
 public:
  explicit CQORDHelpUsing(AnalysisRunContext* context) : CQORDHelpDocument(context, QORD_KIND_HELP_USING) {}
};

#undef QORD_NODE_CLASS
