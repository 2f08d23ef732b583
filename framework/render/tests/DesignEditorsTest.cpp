// The design preview editors over notes of a scratch database: the editor of each kind,
// forms loaded, laid out and drawn on their background, subform contents hidden, write-back
// in pieces at record boundaries, a failed write that keeps the old body, rewrites through
// an editor on the location path, and the selection box.
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "EditorTestSupport.h"
#include "RenderObjectRecords.h"
#include "design/notes/DesignNote.h"
#include "design/notesets/NoteSet.h"
#include "gdiplus.h"
#include "render/editors/CodeEditors.h"
#include "render/editors/DesignEditorFactory.h"
#include "render/editors/FormEditor.h"
#include "render/editors/PictureEditors.h"
#include "render/editors/VMEditor.h"
#include "render/objects/InlineObjects.h"
#include "render/objects/RenderRecordLayouts.h"
#include "render/routines/RenderContext.h"
#include "render/objects/R5Tables.h"
#include "render/routines/RenderPalette.h"
#include "render/tree/PreviewTabs.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/rivov.h"

namespace {

constexpr uint32_t kFont = 0x0A000001;

// The document record of $Info with the colour value, flag byte and palette index given.
std::string DocumentRecord(uint16_t colorValue, uint8_t flags, uint16_t paletteIndex) {
  // Offsets in this string count from the end of the record header. Flag 0x80 makes the palette
  // index decide the background; without it the colour value is converted to an index.
  std::string fixed(22, '\0');
  fixed.replace(4, 2, WordBytes(colorValue));
  fixed[6] = static_cast<char>(flags);
  fixed.replace(14, 2, WordBytes(paletteIndex));
  return ByteRecord(0x86, fixed);
}

std::string SubformBegin(const std::string& name) {
  // The name follows its length word and has no terminating zero.
  return WordRecord(0xFFAD, WordBytes(14) + LongBytes(0) + WordBytes(static_cast<uint16_t>(name.size())) + name);
}

// Passes every text through, or puts `to` in place of `from`.
struct Replace {
  // The comparison takes a whole text, not a part of it: "Order" matches the record "Order" but
  // not "Order form". An empty `from` turns replacing off.
  std::string from, to;
  static KRVSTATUS Callback(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                            CKRVLocationPath*, void* userData) {
    // The callback is a static function, so the object travels through the user data pointer and
    // must outlive the Save or Rewrite call it is passed to.
    auto* self = static_cast<Replace*>(userData);
    // The text comes with a length, so it is copied by that length and not up to a zero byte.
    std::string value(static_cast<const char*>(text), length);
    if (!self->from.empty() && value == self->from) value = self->to;
    return out->AppendBytes(value.data(), static_cast<uint32_t>(value.size()));
  }
};

// The lengths of the records of a stored piece; empty when a record runs past its end.
std::vector<size_t> RecordLengths(const std::string& piece) {
  std::vector<size_t> lengths;
  for (size_t at = 0; at < piece.size();) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data() + at);
    // A high byte of 0xFF marks a record whose length is in the following word; otherwise that
    // byte is itself the length.
    const size_t length = bytes[1] == 0xFF ? ReadLittleWord(bytes + 2) : bytes[1];
    // A length below 2 cannot even cover the signature, and a length of 0 would keep the loop at
    // the same place for ever.
    if (length < 2 || at + length > piece.size()) return {};
    lengths.push_back(length);
    // Records start at even offsets: one of 1001 bytes is listed as 1001 but moves the position by
    // 1002.
    at += length + (length & 1);
  }
  return lengths;
}

// The last sized object of the deepest level below `object`.
CKRVRO* DeepestSized(CKRVRO& object) {
  // A child counts only when nothing below it has a size, and a later sibling replaces an earlier
  // find. The object passed in is not a candidate itself, and the result is null when nothing
  // below it has a size.
  CKRVRO* found = nullptr;
  for (const auto& child : object.GetChildren()) {
    if (CKRVRO* below = DeepestSized(*child)) found = below;
    else if (child->width > 0 && child->height > 0) found = child.get();
  }
  return found;
}

class DesignEditors : public EditorTest {
 protected:
  // A saved form whose body is `records` stored in items of the given record counts (one
  // item of all records when none are given).
  NOTEHANDLE Form(const std::vector<std::string>& records, const std::vector<size_t>& split = {}) {
    // The counts in `split` must not add up to more than the number of records, since they are
    // used to step through the vector without a check.
    NOTEHANDLE note = DesignNote(NOTE_CLASS_FORM, "", "Order");
    size_t at = 0;
    for (size_t count : split.empty() ? std::vector<size_t>{records.size()} : split) {
      std::vector<std::string> part(records.begin() + at, records.begin() + at + count);
      at += count;
      // RichTextValue starts with the item's type word. Append is given the type separately, so
      // those two bytes are dropped here and wherever a stored body is compared.
      Append(note, "$Body", TYPE_COMPOSITE, RichTextValue(part).substr(2));
    }
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    return note;
  }
};

TEST_F(DesignEditors, EachKindGetsItsEditorOrNone) {
  const std::map<DesignElementKind, std::type_index> editors = {
      {DESIGN_KIND_FORM, typeid(CKRVFormEditor)},          {DESIGN_KIND_SUBFORM, typeid(CKRVFormEditor)},
      {DESIGN_KIND_SHARED_FIELD, typeid(CKRVFormEditor)},  {DESIGN_KIND_HELP_ABOUT, typeid(CKRVFormEditor)},
      {DESIGN_KIND_HELP_USING, typeid(CKRVFormEditor)},    {DESIGN_KIND_PAGE, typeid(CKRVFormEditor)},
      {DESIGN_KIND_NAVIGATOR, typeid(CKRVVMEditor)},       {DESIGN_KIND_DATABASE_ICON, typeid(CKRVIconEditor)},
      {DESIGN_KIND_AGENT, typeid(CKRVAgentEditor)},        {DESIGN_KIND_WEB_SERVICE, typeid(CKRVAgentEditor)},
      {DESIGN_KIND_V3_MACRO, typeid(CKRVV3MacroEditor)},   {DESIGN_KIND_SCRIPT_LIBRARY, typeid(CKRVLSEditor)},
      {DESIGN_KIND_DOCUMENT, typeid(CKRVDocumentEditor)},  {DESIGN_KIND_IMAGE_RESOURCE, typeid(CKRVImageEditor)},
      {DESIGN_KIND_SHARED_COLUMN, typeid(CKRVSharedColumnEditor)},
  };
  // The loop runs over the whole range of kinds, not just the map, so a kind without an entry must
  // be refused and must leave the pointer null.
  for (int kind = DESIGN_KIND_NONE; kind <= DESIGN_KIND_PROPERTIES_FILE; ++kind) {
    std::unique_ptr<CKRVEditor> editor;
    const KRVSTATUS status = CreateDesignEditor(static_cast<DesignElementKind>(kind), &editor);
    const auto expected = editors.find(kind);
    if (expected == editors.end()) {
      EXPECT_EQ(status, MSG_ENTRY_NOT_FOUND) << kind;
      EXPECT_EQ(editor, nullptr) << kind;
    } else {
      // These two stop the test before the editor is dereferenced below.
      ASSERT_EQ(status, 0u) << kind;
      ASSERT_NE(editor, nullptr) << kind;
      // Applied to the object, typeid gives its dynamic type, so a class derived from the expected
      // one would fail here as well.
      EXPECT_EQ(std::type_index(typeid(*editor)), expected->second) << kind;
    }
  }
}

TEST_F(DesignEditors, AFormDrawsItsTextOnTheBackgroundItsInfoChooses) {
  struct Case {
    const char* what;
    std::vector<std::string> info;
    uint8_t background;
    const char* png;
  };
  // The third case carries palette index 7 as a decoy: its flag byte is 0, so the colour value
  // must win. Missing or unusable information falls back to index 1.
  const Case cases[] = {
      {"no $Info", {}, 1, "plain"},
      {"a palette index", {DocumentRecord(0x0000, 0x80, 2)}, 2, "palette-background"},
      {"a colour value", {DocumentRecord(0x0004, 0x00, 7)}, static_cast<uint8_t>(ColorToIndex(0x0004)),
       "colour-background"},
      {"$Info without a document record", {ParagraphRecord()}, 1, "info-without-document"},
  };
  for (const Case& c : cases) {
    NOTEHANDLE note = Form({ParagraphRecord(), TextRecord(kFont, "Order form")});
    // The item is added to the open note after Form has saved it, so the editor has to read it
    // from the note handle.
    if (!c.info.empty()) Append(note, "$Info", TYPE_COMPOSITE, RichTextValue(c.info).substr(2));
    const auto before = rivov::testkit::DumpItems(note);

    CKRVFormEditor editor;
    ASSERT_EQ(editor.Load(note, nullptr, 0), 0u) << c.what;
    EXPECT_EQ(rivov::testkit::DumpItems(note), before) << "loading changes nothing";
    EXPECT_EQ(editor.GetBackground(), c.background) << c.what;
    int width = 0, height = 0;
    ASSERT_EQ(editor.GetDefaultWidth(&width), 0u);
    EXPECT_EQ(width, 1080);

    RenderCanvas canvas(1100, 80);
    ASSERT_TRUE(DrawPreview(editor, canvas, 1100, std::string("form-") + c.png)) << c.what;
    ASSERT_EQ(editor.GetSize(&width, &height), 0u);
    EXPECT_GT(height, 0) << c.what;
    const COLORREF background = PaletteColor(c.background);
    // This point lies to the right of the 1080 pixel page and near the bottom of the canvas, away
    // from the text, so it shows whether the background fills the whole canvas.
    EXPECT_EQ(canvas.At(1090, 70), background) << c.what;
    // The height comes from the laid out document, which keeps the search inside the form's own
    // area.
    EXPECT_GT(canvas.CountNot({90, 0, 300, height}, background), 0) << c.what << ": the text is drawn";
  }
}

TEST_F(DesignEditors, TheContentsOfASubformAreNotDrawn) {
  NOTEHANDLE note = Form({ParagraphRecord(), SubformBegin("Address"), TextRecord(kFont, "Street and town"),
                          ByteRecord(0xAE, "")});
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
  RenderCanvas canvas(1100, 60);
  CKRVRenderContext context(canvas.dc());
  // Layout gives the objects their positions and sizes, so it has to run before Draw.
  ASSERT_EQ(editor.Layout(&context, 1080, 0), 0u);
  editor.Draw(&context);
  // The subform's text is the only text in the form, so a single pixel that is not white means its
  // contents were drawn.
  EXPECT_EQ(canvas.CountNot({0, 0, 1100, 60}, RGB(255, 255, 255)), 0);
}

TEST_F(DesignEditors, AFormShowsItsSubformFromTheDatabase) {
  NOTEHANDLE subform = DesignNote(NOTE_CLASS_FORM, "U", "Address");
  // The body in the database differs from the copy stored between the subform records of the form,
  // which lets the test tell which of the two is shown.
  AppendValue(subform, "$Body", RichTextValue({ParagraphRecord(), TextRecord(kFont, "Street and town")}));
  ASSERT_EQ(NoteSave(subform, 0), NOERROR);
  NOTEHANDLE form = Form({ParagraphRecord(), TextRecord(kFont, "Order"), ParagraphRecord(), SubformBegin("Address"),
                          TextRecord(kFont, "A stale copy"), ByteRecord(0xAE, "")});
  std::unique_ptr<CKRVNoteSet> set;
  ASSERT_EQ(CKRVNoteSet::Create(db_, 0, &set), 0u);

  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(form, set.get(), 0), 0u);
  RenderCanvas canvas(1100, 80);
  ASSERT_TRUE(DrawPreview(editor, canvas, 1100, "form-with-subform"));
  int width = 0, height = 0;
  editor.GetSize(&width, &height);
  // The last child of the document is the second paragraph, which holds the subform. Its y is
  // meaningful only after the layout done by the drawing above.
  const CKRVRO& second = *editor.GetDocument()->GetChildren().back();
  ASSERT_GT(second.y, 0);
  EXPECT_GT(canvas.CountNot({0, second.y, 1100, height}, RGB(255, 255, 255)), 0) << "the subform's own body";

  CKRVFormEditor withoutSet;
  ASSERT_EQ(withoutSet.Load(form, nullptr, 0), 0u);
  RenderCanvas bare(1100, 80);
  ASSERT_TRUE(DrawPreview(withoutSet, bare, 1100, "form-with-subform-not-found"));
  // The band is the one measured with the first editor, whose document is still alive. Without a
  // note set it must stay white, so neither the database body nor the stored copy may appear.
  EXPECT_EQ(bare.CountNot({0, second.y, 1100, height}, RGB(255, 255, 255)), 0) << "nor the stale copy";
}

TEST_F(DesignEditors, ANavigatorDrawsItsShapesOnItsDatasetBackground) {
  // The dataset record: its background palette index at stored offset 14.
  std::string dataset(OdsLength(ODS_VIEWMAP_DATASET) - 4, '\0');
  // The string starts after the four byte header, so index 10 here is offset 14 in the stored
  // record.
  dataset[10] = 4;
  ShapeSpec box;
  box.rect = {10, 10, 60, 40};
  box.fill = 3;
  const std::string layout = RichTextValue({ShapeRecord(box)}, TYPE_VIEWMAP_LAYOUT);
  struct Case {
    const char* what;
    std::string dataset;  // none: no $ViewMapDataset
    uint8_t background;
  };
  // The third case stores the same dataset record under another item type. The editor must ignore
  // it and use index 1, as it does when the item is missing.
  const Case cases[] = {
      {"navigator", RichTextValue({WordRecord(0xFF57, dataset)}, TYPE_VIEWMAP_DATASET), 4},
      {"navigator-without-dataset", "", 1},
      {"navigator-dataset-of-another-type", RichTextValue({WordRecord(0xFF57, dataset)}), 1},
  };
  for (const Case& c : cases) {
    NOTEHANDLE navigator = DesignNote(NOTE_CLASS_VIEW, "G", "Map");
    AppendValue(navigator, "$ViewMapLayout", layout);
    if (!c.dataset.empty()) AppendValue(navigator, "$ViewMapDataset", c.dataset);
    const auto before = rivov::testkit::DumpItems(navigator);
    CKRVVMEditor editor;
    ASSERT_EQ(editor.Load(navigator, nullptr, 0), 0u) << c.what;
    EXPECT_EQ(rivov::testkit::DumpItems(navigator), before) << c.what;
    int width = -1;
    editor.GetDefaultWidth(&width);
    // Unlike the form's 1080, a navigator reports 0 as its default width.
    EXPECT_EQ(width, 0);
    RenderCanvas canvas(200, 120);
    ASSERT_TRUE(DrawPreview(editor, canvas, 200, c.what)) << c.what;
    EXPECT_EQ(canvas.At(150, 100), PaletteColor(c.background)) << c.what;
    // The box runs from (10, 10) to (60, 40), so (35, 25) is its centre, (10, 25) lies on its left
    // edge and (150, 100) above is well outside it.
    EXPECT_EQ(canvas.At(35, 25), PaletteColor(3)) << c.what << ": the shape's fill";
    EXPECT_EQ(canvas.At(10, 25), PaletteColor(2)) << c.what << ": the shape's outline";
  }
}

// The records of a form holding one object of each kind, each on its own paragraph. Table
// cells start at the page margin and their paragraphs keep inside them, as stored tables do.
std::vector<std::string> EveryObjectForm() {
  // Stored measures have 1440 units to the inch, which the layout turns into 96 pixels, so 15
  // units make one pixel.
  constexpr uint16_t kMargin = 1440, kCellWidth = 2160, kInset = 72, kCellMargin = 90;
  std::vector<std::string> records{ParagraphRecord()};
  for (uint16_t column = 0; column < 2; ++column) {
    StyleSpec style;
    style.styleId = static_cast<uint16_t>(2 + column);
    // Column 0 gets 1440 + 72 = 1512 to 3600 - 72 = 3528, column 1 gets 3672 to 5688. The inset
    // keeps each paragraph inside its own cell.
    style.left = style.firstLine = static_cast<uint16_t>(kMargin + column * kCellWidth + kInset);
    style.right = static_cast<uint16_t>(kMargin + (column + 1) * kCellWidth - kInset);
    records.push_back(StyleDefinition(style));
  }
  // The style reference must name an id defined above, 2 for column 0 and 3 for column 1, so the
  // definitions have to come before the first cell.
  const auto cell = [&](uint8_t row, uint8_t column, const std::string& text) {
    const auto left = static_cast<uint16_t>(kMargin + column * kCellWidth);
    return std::vector<std::string>{CellRecord({row, column, left, static_cast<uint16_t>(left + kCellWidth)}),
                                    ParagraphRecord(), StyleReference(static_cast<uint16_t>(2 + column)),
                                    TextRecord(kFont, text)};
  };
  const auto tab = [&](uint8_t row, const std::string& label, const std::string& text) {
    std::vector<std::string> records = cell(row, 0, text);
    // The label record belongs directly behind the cell record that opens the row. It is padded
    // with zeros to 128 bytes, so a label must not be longer than that.
    records.insert(records.begin() + 1, WordRecord(0xFFE3, label + std::string(128 - label.size(), '\0')));
    return records;
  };
  // Layout region: 3 x 0.75 inches with a border; one edit field at (0.25, 0.25) inches.
  const std::string region = WordBytes(0) + WordBytes(4320) + WordBytes(1080) + LongBytes(LAYOUT_BORDER) +
                             WordBytes(0) + std::string(14, '\0');
  // At 15 units to the pixel the field stands at (24, 24) in the region and is 192 by 24 pixels,
  // which gives the box the drawing test searches: 24 to 216 across and 24 to 48 down.
  const std::string placing = WordBytes(360) + WordBytes(360) + WordBytes(2880) + WordBytes(360) + LongBytes(kFont) +
                              std::string(28, '\0');
  // Order matters throughout: cells must stand between their table's begin and end records, and
  // each hotspot or section needs its end record. The first part has no paragraph record because
  // the list already starts with one.
  const std::vector<std::vector<std::string>> parts{
      {TextRecord(kFont, "Customer "), FieldRecordOf("Customer")},
      {ParagraphRecord(), HotspotRecord(3), ButtonRecord(1440, "Submit", kFont, 0x1000), HotspotEndRecord()},
      {ParagraphRecord(), WordRecord(0xFFAC, LongBytes(2u << 28) + LongBytes(kFont) + "Details"), ParagraphRecord(),
       TextRecord(kFont, "Inside the section"), HotspotEndRecord()},
      {ParagraphRecord(), TableRecord(0, kMargin, kCellMargin)}, cell(0, 0, "North"), cell(0, 1, "South"), {TableEndRecord()},
      {ParagraphRecord(), ByteRecord(183, region), ParagraphRecord(), ByteRecord(186, placing),
       FieldRecordOf("Region", 0x0282), ByteRecord(185, std::string(16, '\0'))},
      {ParagraphRecord(), PreTableRecord(2, 1, TABLE_KIND_TABS), TableRecord(0x0100, kMargin, kCellMargin)},
      tab(0, "First tab", "First page"), tab(1, "Second tab", "Second page"), {TableEndRecord()},
      {ParagraphRecord(), HotspotRecord(21, "Map"), HotspotEndRecord()},
      {ParagraphRecord(), TextRecord(kFont, "End of form")}};
  for (const auto& part : parts) records.insert(records.end(), part.begin(), part.end());
  return records;
}

// The first object below `from`, depth first, that is `wanted` (of a class or a kind).
template <class T = CKRVRO>
T* FindObject(CKRVRO& from, int kind = -1) {
  // Each child is tested before its own children, and `from` itself is not tested. With the
  // default class every child passes the cast, so the kind alone decides; a negative kind accepts
  // any object of the class.
  for (auto& child : from.GetChildren()) {
    auto* object = dynamic_cast<T*>(child.get());
    if (object && (kind < 0 || child->GetKind() == kind)) return object;
    if (T* found = FindObject<T>(*child, kind)) return found;
  }
  return nullptr;
}
// An object's box in document pixels.
RECT Box(const CKRVRO& object) {
  // An object's y counts from its parent, so the top has to be added up through the parents, while
  // x can be used as it stands.
  const int top = object.AbsoluteTop();
  return {object.x, top, object.x + object.width, top + object.height};
}

TEST_F(DesignEditors, AFormShowsEveryKindOfObjectItHolds) {
  ShapeSpec shape;
  shape.rect = {4, 4, 44, 24};
  NOTEHANDLE navigator = DesignNote(NOTE_CLASS_VIEW, "G", "Map");
  AppendValue(navigator, "$ViewMapLayout", RichTextValue({ShapeRecord(shape)}, TYPE_VIEWMAP_LAYOUT));
  // The navigator has to be saved under the name "Map", since the form holds just that name and
  // the editor looks it up in the database.
  ASSERT_EQ(NoteSave(navigator, 0), NOERROR);
  NOTEHANDLE form = Form(EveryObjectForm());
  std::unique_ptr<CKRVNoteSet> set;
  ASSERT_EQ(CKRVNoteSet::Create(db_, 0, &set), 0u);
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(form, set.get(), 0), 0u);
  RenderCanvas canvas(700, 520);
  ASSERT_TRUE(DrawPreview(editor, canvas, 700, "form-every-object"));
  CKRVRO& document = *editor.GetDocument();
  const COLORREF white = RGB(255, 255, 255);

  // The field box: a grey frame around its name.
  CKRVROField* field = FindObject<CKRVROField>(document);
  ASSERT_NE(field, nullptr);
  const RECT fieldBox = Box(*field);
  EXPECT_EQ(canvas.At(fieldBox.left + 1, (fieldBox.top + fieldBox.bottom) / 2), PaletteColor(14)) << "field frame";
  // Going in 3 pixels from each side leaves out the frame, so what is found here must be the name.
  EXPECT_GT(canvas.CountNot({fieldBox.left + 3, fieldBox.top + 3, fieldBox.right - 3, fieldBox.bottom - 3}, white), 0);

  // The button: a silver face with its caption, its round edges cut at the corners.
  CKRVROButton* button = FindObject<CKRVROButton>(document);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetEdgeStyle(), RENDER_BUTTON_EDGE_ROUND);
  const RECT buttonBox = Box(*button);
  EXPECT_EQ(canvas.At(buttonBox.left + 3, buttonBox.top + 3), RGB(192, 192, 192)) << "button face";
  EXPECT_EQ(canvas.At(buttonBox.right - 6, buttonBox.bottom - 4), white) << "a round corner";
  // Inside the face the comparison is with silver instead of white, so that only the caption and
  // not the face counts.
  EXPECT_GT(canvas.CountNot({buttonBox.left + 8, buttonBox.top + 4, buttonBox.right - 13, buttonBox.bottom - 8},
                            RGB(192, 192, 192)), 0) << "the caption";

  // The section: its title and its content, a single line under the title.
  CKRVRO* section = FindObject(document, RO_KIND_SECTION);
  ASSERT_NE(section, nullptr);
  const RECT sectionBox = Box(*section);
  // The first 17 pixels hold the title; the next check starts below them, so a title alone cannot
  // satisfy both.
  EXPECT_GT(canvas.CountNot({sectionBox.left, sectionBox.top, sectionBox.left + 200, sectionBox.top + 17}, white), 0);
  EXPECT_GT(canvas.CountNot({sectionBox.left, sectionBox.top + 17, sectionBox.left + 200, sectionBox.bottom - 4}, white), 0);

  // The bordered table: a black border and text in each cell.
  CKRVRO* table = FindObject(document, RO_KIND_TABLE);
  ASSERT_NE(table, nullptr);
  for (const auto& child : table->GetChildren()) {
    // A table may have children of other kinds, and these have no cell border to test.
    if (child->GetKind() != RO_KIND_TABLE_CELL) continue;
    const RECT cellBox = Box(*child);
    EXPECT_EQ(canvas.At(cellBox.left, (cellBox.top + cellBox.bottom) / 2), RGB(0, 0, 0)) << "cell border";
    EXPECT_GT(canvas.CountNot({cellBox.left + 2, cellBox.top + 2, cellBox.right - 2, cellBox.bottom - 2}, white), 0)
        << "cell text";
  }

  // The layout region: its black frame around the edit field.
  CKRVRO* region = FindObject(document, RO_KIND_LAYOUT_REGION);
  ASSERT_NE(region, nullptr);
  const RECT regionBox = Box(*region);
  EXPECT_EQ(canvas.At(regionBox.left, (regionBox.top + regionBox.bottom) / 2), RGB(0, 0, 0)) << "region frame";
  EXPECT_GT(canvas.CountNot({regionBox.left + 24, regionBox.top + 24, regionBox.left + 216, regionBox.top + 48}, white), 0)
      << "the field inside";

  // The tabbed table: two labelled tabs over the first page's text.
  CKRVRO* tabbed = FindObject(document, RO_KIND_NEWER_TABLE);
  ASSERT_NE(tabbed, nullptr);
  const RECT tabbedBox = Box(*tabbed);
  // The strip of tabs is 21 pixels high. Looking between 6 and 18 stays inside it, and asking for
  // more than 40 pixels keeps a few pixels of a tab's edge from passing as a label.
  EXPECT_GT(canvas.CountNot({tabbedBox.left, tabbedBox.top + 6, tabbedBox.left + 60, tabbedBox.top + 18}, white), 40)
      << "first tab";
  EXPECT_GT(canvas.CountNot({tabbedBox.left + 80, tabbedBox.top + 6, tabbedBox.left + 200, tabbedBox.top + 18}, white), 40)
      << "second tab";
  EXPECT_GT(canvas.CountNot({tabbedBox.left, tabbedBox.top + 21, tabbedBox.right, tabbedBox.bottom}, white), 0)
      << "the page's text";

  // The embedded navigator: the navigator's own shape, where the placeholder stands.
  CKRVROEmbeddedNav* embedded = FindObject<CKRVROEmbeddedNav>(document);
  ASSERT_NE(embedded, nullptr);
  ASSERT_NE(embedded->GetDocument(), nullptr);
  const RECT navigatorBox = Box(*embedded);
  EXPECT_GE(navigatorBox.bottom - navigatorBox.top, 24);
  // The shape runs from (4, 4) to (44, 24), so its centre is at (24, 14) and its left edge at x =
  // 4, both counted from the place of the embedded navigator.
  EXPECT_EQ(canvas.At(navigatorBox.left + 24, navigatorBox.top + 14), PaletteColor(3)) << "the shape's fill";
  EXPECT_EQ(canvas.At(navigatorBox.left + 4, navigatorBox.top + 14), PaletteColor(2)) << "its outline";

  // Without the database the navigator is not found: its place stays empty.
  CKRVFormEditor alone;
  ASSERT_EQ(alone.Load(form, nullptr, 0), 0u);
  RenderCanvas bare(700, 520);
  ASSERT_TRUE(DrawPreview(alone, bare, 700, "form-every-object-without-navigator"));
  CKRVROEmbeddedNav* missing = FindObject<CKRVROEmbeddedNav>(*alone.GetDocument());
  ASSERT_NE(missing, nullptr);
  // The placeholder object remains in the tree, but with no document and no height it takes no
  // room in the layout.
  EXPECT_EQ(missing->GetDocument(), nullptr);
  EXPECT_EQ(missing->height, 0);
}

TEST_F(DesignEditors, ALargeBodyIsSavedInPiecesEndingOnRecordBoundaries) {
  std::vector<std::string> records;
  std::string stored;
  // Text lengths run from 997 to 1003, so odd and even records mix and the padding is tested too.
  // Every twentieth record is a paragraph.
  while (stored.size() < 150000) {
    records.push_back(records.size() % 20 == 0 ? ParagraphRecord()
                                               : TextRecord(kFont, std::string(997 + records.size() % 7, 'x')));
    stored = RichTextValue(records).substr(2);
  }
  // The last count takes what the division by 3 leaves over, so the three counts add up to all
  // records.
  NOTEHANDLE note = Form(records, {records.size() / 3, records.size() / 3, records.size() - 2 * (records.size() / 3)});
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
  Replace passThrough;
  ASSERT_EQ(editor.Save(note, 0x0007, nullptr, Replace::Callback, &passThrough), 0u);

  const std::vector<std::string> pieces = Pieces(note);
  // Two pieces of at most 65404 bytes hold 130808, too few for the 150000 or more stored here,
  // while three hold 196212.
  ASSERT_EQ(pieces.size(), 3u);
  for (const std::string& piece : pieces) {
    EXPECT_LE(piece.size(), 65404u);
    // RecordLengths returns an empty list when a record runs past the end of the piece, which is
    // how a cut inside a record shows.
    EXPECT_FALSE(RecordLengths(piece).empty()) << "a piece ends inside a record";
  }
  // Put end to end, the pieces must equal the original body, so nothing is lost, doubled or
  // reordered at the new cuts.
  EXPECT_EQ(Joined(pieces), stored);
}

TEST_F(DesignEditors, SaveWritesTheRewrittenText) {
  NOTEHANDLE note = Form({ParagraphRecord(), TextRecord(kFont, "Order"), TextRecord(kFont, " form")});
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
  Replace replace{"Order", "Invoice"};
  ASSERT_EQ(editor.Save(note, 0x0007, nullptr, Replace::Callback, &replace), 0u);
  // "Invoice" is two characters longer than "Order", so the record must be written with a new
  // length. The neighbouring text does not match and has to stay as it was.
  EXPECT_EQ(Joined(Pieces(note)),
            RichTextValue({ParagraphRecord(), TextRecord(kFont, "Invoice"), TextRecord(kFont, " form")}).substr(2));
}

TEST_F(DesignEditors, AWriteThatFailsLeavesTheOldBody) {
  // The second record cannot fit a piece of its own.
  NOTEHANDLE note = Form({ParagraphRecord(), TextRecord(kFont, std::string(65420, 'y'))});
  const auto before = rivov::testkit::DumpItems(note);
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
  Replace passThrough;
  EXPECT_EQ(editor.Save(note, 0x0007, nullptr, Replace::Callback, &passThrough), MSG_OUT_OF_MEMORY);
  // The comparison covers all items of the note, so a save that removed the old body before it
  // failed, or left part of a new one, would show.
  EXPECT_EQ(rivov::testkit::DumpItems(note), before);
}

TEST_F(DesignEditors, ADesignNoteRewriteGoesThroughTheEditorOnThePath) {
  // Two notes with different texts show the source of the rewrite: the editor has loaded the
  // first, while the design note is made from the second.
  NOTEHANDLE shown = Form({ParagraphRecord(), TextRecord(kFont, "Shown in the preview")});
  NOTEHANDLE target = Form({ParagraphRecord(), TextRecord(kFont, "Stored in the note")});
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(shown, nullptr, 0), 0u);
  std::unique_ptr<CKRVDesignNote> designNote;
  ASSERT_EQ(CreateDesignNote(target, &designNote), 0u);
  ASSERT_NE(designNote, nullptr);
  CKRVLocationPath* path = nullptr;
  ASSERT_EQ(CKRVLocationPath::Create(&path), 0u);
  // The editor is a local object of the test, so it has to stay alive until the rewrite through
  // the path is done.
  path->SetEditor(&editor);
  Replace replace{"Shown in the preview", "Written by the editor"};
  EXPECT_EQ(designNote->Rewrite(0x0007 | REWRITE_USE_EDITOR, path, Replace::Callback, &replace), 0u);
  CKRVLocationPath::Destroy(path);
  // The target ends up with the body from the editor, rewritten by the callback. Its own text must
  // be gone, which proves that its stored body was not the source.
  EXPECT_EQ(Joined(Pieces(target)),
            RichTextValue({ParagraphRecord(), TextRecord(kFont, "Written by the editor")}).substr(2));
}

TEST_F(DesignEditors, TheSelectionIsTheOwnersBoxInDocumentPixels) {
  CKRVFormEditor empty;
  // Starting from 1 shows that the zeros are really written and not just left over.
  int box[4] = {1, 1, 1, 1};
  empty.GetSelection(&box[0], &box[1], &box[2], &box[3]);
  EXPECT_EQ(std::vector<int>(box, box + 4), std::vector<int>(4, 0)) << "no document, no owner";

  NOTEHANDLE note = Form({ParagraphRecord(), TextRecord(kFont, "First"), ParagraphRecord(), TextRecord(kFont, "Second")});
  CKRVFormEditor editor;
  ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
  RenderCanvas canvas(1100, 80);
  CKRVRenderContext context(canvas.dc());
  ASSERT_EQ(editor.Layout(&context, 1080, 0), 0u);
  // The last two pointers may be null when the caller wants no size. With a document loaded but no
  // owner set, the position is still (0, 0).
  editor.GetSelection(&box[0], &box[1], nullptr, nullptr);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);

  // A sized object two levels or more below the second paragraph, and a record wrapper
  // without a size, which stands for its paragraph.
  CKRVRODocCore* document = editor.GetDocument();
  CKRVRO& second = *document->GetChildren().back();
  ASSERT_GT(second.y, 0) << "the second paragraph stands below the first";
  CKRVRO* nested = DeepestSized(second);
  ASSERT_NE(nested, nullptr);
  // An object directly below the paragraph would not show whether the offsets of the levels
  // between are counted.
  ASSERT_NE(nested->GetParent(), &second);
  int top = 0;
  // The sum goes up to and includes the document itself. Only y is added up; the expected x is the
  // object's own.
  for (const CKRVRO* at = nested; at; at = at->GetParent()) top += at->y;
  document->SetRewriteOwner(nested);
  editor.GetSelection(&box[0], &box[1], &box[2], &box[3]);
  EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{nested->x, top, nested->width, nested->height}));

  // The wrapper has no size to show, so the selection must go up to the paragraph that contains it
  // and use that box.
  CKRVRO& wrapper = *second.GetChildren().front();
  ASSERT_EQ(wrapper.GetKind(), RO_KIND_RECORD);
  document->SetRewriteOwner(&wrapper);
  editor.GetSelection(&box[0], &box[1], &box[2], &box[3]);
  EXPECT_EQ(std::vector<int>(box, box + 4),
            (std::vector<int>{second.x, document->y + second.y, second.width, second.height}));
}

// The query handed over below captures nothing, so the choice must be in a global that it can
// read.
bool g_allTabRows = false;

// Shows every row of tabbed tables under its own tab while it lives.
struct AllTabRows {
  explicit AllTabRows(bool all) {
    g_allTabRows = all;
    SetAllTabRowsQuery([] { return g_allTabRows; });
  }
  ~AllTabRows() {
    // The destructor also runs when a failed ASSERT leaves the test early, so the setting cannot
    // leak into later tests.
    SetAllTabRowsQuery(nullptr);
    g_allTabRows = false;
  }
};

TEST_F(DesignEditors, ATabbedTableCellIsSelectedWhereItIsDrawn) {
  std::vector<std::string> records{ParagraphRecord(), PreTableRecord(3, 1, TABLE_KIND_TABS), TableRecord(0x0100, 0, 90)};
  for (uint8_t row = 0; row < 3; ++row) {
    records.push_back(CellRecord({row, 0, 1440, 2880, 0, 0x55, 0}));
    records.push_back(ParagraphRecord());
    records.push_back(TextRecord(kFont, "Row text"));
  }
  records.push_back(TableEndRecord());
  NOTEHANDLE note = Form(records);
  struct Case {
    bool allRows;
    size_t row;
    int strips;  // of tabs above the row
    const char* png;
  };
  // With one page showing there is a single strip above the row. With all rows showing each row
  // has its own, so row 2 has three above it.
  const Case cases[] = {{false, 0, 1, "tabbed-table-one-page"}, {true, 2, 3, "tabbed-table-all-rows"}};
  for (const Case& c : cases) {
    // The mode is declared before the editor, so it holds through loading, drawing and selection
    // and ends after the editor is gone.
    AllTabRows mode(c.allRows);
    CKRVFormEditor editor;
    ASSERT_EQ(editor.Load(note, nullptr, 0), 0u);
    RenderCanvas canvas(1100, 300);
    ASSERT_TRUE(DrawPreview(editor, canvas, 1100, c.png));
    std::vector<CKRVRO*> cells;
    std::vector<CKRVRO*> pending{editor.GetDocument()};
    while (!pending.empty()) {
      CKRVRO* at = pending.back();
      pending.pop_back();
      // The stack hands out the last child first, so cells turn up in reverse. Inserting each at
      // the front restores document order, and cells[c.row] is then the cell of that row.
      if (at->GetKind() == RO_KIND_NEWER_TABLE_CELL) cells.insert(cells.begin(), at);
      for (const auto& child : at->GetChildren()) pending.push_back(child.get());
    }
    ASSERT_EQ(cells.size(), 3u);
    CKRVRO* text = DeepestSized(*cells[c.row]);
    ASSERT_NE(text, nullptr);
    // This sum leaves out the tab strips, which are not part of any object's y; the selection has
    // to add them.
    int plainTop = 0;
    for (const CKRVRO* at = text; at; at = at->GetParent()) plainTop += at->y;

    editor.GetDocument()->SetRewriteOwner(text);
    int box[4] = {};
    editor.GetSelection(&box[0], &box[1], &box[2], &box[3]);
    // One strip adds 21 pixels and three add 63.
    EXPECT_EQ(box[1], plainTop + 21 * c.strips) << c.png;
    EXPECT_EQ(box[3], text->height);
    // The row's cell is drawn in the box's band.
    EXPECT_GT(canvas.CountNot({0, box[1], 1100, box[1] + box[3]}, RGB(255, 255, 255)), 0)
        << c.png << ": the box lies on the cell as drawn";
  }
}

// The loops are fixed to 300 by 120 pixels, so the canvas passed in must have that size.
int Count(const RenderCanvas& canvas, COLORREF colour) {
  int count = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 300; ++x) count += canvas.At(x, y) == colour;
  return count;
}

TEST_F(DesignEditors, TheIconShowsItsTransparentPixelsOnTheChosenBackground) {
  struct Case {
    uint32_t flags;
    COLORREF transparent;  // white is the canvas itself
    int red;
  };
  // The icon has 512 red and 512 transparent pixels. The first three cases keep the red half and
  // change what shows through the other; the last shows the mask, where no red is left.
  const Case cases[] = {
      {0, RGB(255, 255, 255), 512}, {4, RGB(0, 0, 0), 512}, {8, RGB(192, 192, 192), 512}, {12, RGB(0, 0, 0), 0}};
  NOTEHANDLE note = NoteWithItem(NOTE_CLASS_ICON, "IconBitmap", HalfRedIcon());
  for (const Case& c : cases) {
    CKRVIconEditor editor;
    ASSERT_EQ(editor.Load(note, nullptr, c.flags), 0u) << c.flags;
    int width = -1;
    editor.GetDefaultWidth(&width);
    EXPECT_EQ(width, 0);
    RenderCanvas canvas(300, 120);
    CKRVRenderContext context(canvas.dc());
    ASSERT_EQ(editor.Layout(&context, 300, 0), 0u);
    editor.Draw(&context);
    KeepPreviewPng(canvas, "icon-background-" + std::to_string(c.flags));
    EXPECT_EQ(Count(canvas, RGB(255, 0, 0)), c.red) << c.flags;
    // White is skipped because the canvas around the icon is white and would be counted too.
    if (c.transparent != RGB(255, 255, 255)) EXPECT_EQ(Count(canvas, c.transparent), 512) << c.flags;
    // In the mask view the 512 transparent pixels are black and all others white, 36000 - 512 =
    // 35488.
    if (c.flags == 12) EXPECT_EQ(Count(canvas, RGB(255, 255, 255)), 300 * 120 - 512) << "the mask view";
  }
}

TEST_F(DesignEditors, AnImageResourceShowsItsImageAndPicturesAreNeverSaved) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  // GDI+ requires its startup call before any other use, so this comes ahead of the image work.
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  const std::string png = PngBytes(40, 20);
  std::vector<std::string> records = {GraphicRecord()};
  for (const std::string& record : ImageRecords(std::vector<uint8_t>(png.begin(), png.end()), 40, 20))
    records.push_back(record);
  const std::string data = RichTextValue(records);
  NOTEHANDLE image = NoteWithItem(NOTE_CLASS_FORM, "$ImageData", data);
  NOTEHANDLE icon = NoteWithItem(NOTE_CLASS_ICON, "IconBitmap", HalfRedIcon());

  CKRVImageEditor editor;
  ASSERT_EQ(editor.Load(image, nullptr, 0), 0u);
  RenderCanvas canvas(300, 120);
  CKRVRenderContext context(canvas.dc());
  ASSERT_EQ(editor.Layout(&context, 300, 0), 0u);
  editor.Draw(&context);
  KeepPreviewPng(canvas, "image-resource");
  // The picture is drawn at its own size and in one colour, so exactly 800 pixels must match.
  EXPECT_EQ(Count(canvas, RGB(0x33, 0x66, 0x99)), 40 * 20);

  CKRVIconEditor iconEditor;
  ASSERT_EQ(iconEditor.Load(icon, nullptr, 0), 0u);
  // Save must report success for both editors although it writes nothing, so a caller can treat
  // pictures like the other kinds.
  for (auto [editorUnderTest, note] : {std::pair<CKRVEditor*, NOTEHANDLE>{&editor, image}, {&iconEditor, icon}}) {
    const auto before = rivov::testkit::DumpItems(note);
    Replace passThrough;
    EXPECT_EQ(editorUnderTest->Save(note, 0x0007, nullptr, Replace::Callback, &passThrough), 0u);
    EXPECT_EQ(rivov::testkit::DumpItems(note), before);
  }

  // An item of another type is refused even though its name is right. The next case has the right
  // type but too little data, and gives the same status.
  NOTEHANDLE notAnImage = NoteWithItem(NOTE_CLASS_FORM, "$ImageData", WordBytes(TYPE_TEXT) + "text");
  EXPECT_EQ(editor.Load(notAnImage, nullptr, 0), MSG_UNEXPECTED_DATATYPE);
  NOTEHANDLE shortIcon = NoteWithItem(NOTE_CLASS_ICON, "IconBitmap", WordBytes(TYPE_ICON) + "short");
  EXPECT_EQ(iconEditor.Load(shortIcon, nullptr, 0), MSG_UNEXPECTED_DATATYPE);
  Gdiplus::GdiplusShutdown(token);
}

TEST_F(DesignEditors, AV3MacroShowsBothFormulasAndLeavesItsNoteAsItWas) {
  NOTEHANDLE macro = NoteWithItem(NOTE_CLASS_FILTER, "$Formula", CompiledFormula("FIELD Total := 1"));
  const std::string second = CompiledFormula("FIELD Remark := \"Done\"");
  // The compiled formula also starts with a type word, which is skipped because the type is passed
  // separately.
  ASSERT_EQ(ItemAppend(macro, 0, "$Formula2", 9, TYPE_FORMULA, second.data() + 2, static_cast<uint32_t>(second.size() - 2)),
            NOERROR);
  const auto before = rivov::testkit::DumpItems(macro);

  CKRVV3MacroEditor editor;
  ASSERT_EQ(editor.Load(macro, nullptr, 0), 0u);
  EXPECT_EQ(rivov::testkit::DumpItems(macro), before);
  int width = 0;
  editor.GetDefaultWidth(&width);
  EXPECT_EQ(width, 1080);

  const std::string shown = Shown(editor);
  const size_t total = shown.find("Total");
  const size_t remark = shown.find("Remark");
  // Both searches must succeed before the order is compared: npos is the largest size_t, so a
  // missing "Remark" would pass the comparison below.
  EXPECT_NE(total, std::string::npos);
  EXPECT_NE(remark, std::string::npos);
  EXPECT_LT(total, remark) << "$Formula2 follows $Formula";
  RenderCanvas canvas(1100, 80);
  EXPECT_TRUE(DrawPreview(editor, canvas, 1100, "v3-macro"));
  EXPECT_GT(canvas.CountNot({0, 0, 1100, 80}, RGB(255, 255, 255)), 0);
}

}  // namespace
