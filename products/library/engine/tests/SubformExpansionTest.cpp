// Expanding a form's subforms before its preview: faces merged with the next free ids,
// records moved in with their font ids remapped, computed and missing subforms, and a face
// table with no id left.
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "HolbFixture.h"
#include "design/itemvalues/ItemComposite.h"
#include "design/itemvalues/ItemFactory.h"
#include "engine/copy/HOLBDatabase.h"
#include "engine/preview/SubformExpansion.h"
#include "render/routines/FontList.h"

namespace {

using namespace composite_test;

// These tests build forms and subforms as raw composite records, run ExpandSubforms on an open
// form and compare the text runs and face table it leaves in the note. AddForm and AddSubform
// write the elements into the current database, and Expand performs the call and turns the result
// into short strings. Faces are matched by id and name together, so a run such as "7:one" shows
// which id its face received. The elements must be saved before Expand, which hands the database's
// collection to the expansion for finding subforms by name.
struct Face {
  uint8_t id;
  std::string name;
};
using Faces = std::vector<Face>;

// A text run in face `face`, and the face and text of every text record read back.
std::string TextRun(const std::string& text, uint8_t face) { return Text(text, 0x0A000000u | face); }

class SubformExpansionTest : public HolbFixture {
 protected:
  // The base step comes first because it prepares the data directory; a database is then ready for
  // tests that do not open their own.
  void SetUp() override {
    HolbFixture::SetUp();
    Open("forms.nsf");
  }
  // Assigning m_db destroys the previous database object, so a collection or handle obtained from
  // it must not be used after this call.
  void Open(const std::string& path) { m_db = std::make_unique<CHOLBDatabase>(MakeDatabase(path, "Forms", "")); }

  // Writes the "$Fonts" item in one of its two stored shapes, a text list or a composite record.
  // With no faces the item is not created, which is how a form without a table is made.
  static void AppendFaces(NOTEHANDLE note, const Faces& faces, bool asRecord) {
    if (faces.empty()) return;
    if (!asRecord) {
      // Each face takes three consecutive list entries, so {5, "Arial"} becomes "5", "0", "Arial".
      for (const Face& face : faces)
        for (const std::string& text : {std::to_string(face.id), std::string("0"), face.name})
          ASSERT_EQ(ItemTextListAppend(note, "$Fonts", text.data(), static_cast<uint16_t>(text.size()), 1), NOERROR);
      return;
    }
    // The record body is a count word followed by entries of 34 bytes: the id in byte 0, and the
    // name from byte 2 padded with zeros. A name may have at most 31 characters to keep a closing
    // zero, and one over 32 would lengthen its entry and shift those after it.
    std::string body = WordBytes(static_cast<uint16_t>(faces.size()));
    for (const Face& face : faces) {
      std::string entry(34, '\0');
      entry[0] = static_cast<char>(face.id);
      entry.replace(2, face.name.size(), face.name);
      body += entry;
    }
    const std::string value = WordRecord(0xFF8B, body);
    ASSERT_EQ(ItemAppend(note, 0, "$Fonts", 6, TYPE_COMPOSITE, value.data(), static_cast<uint32_t>(value.size())),
              NOERROR);
  }

  NOTEID AddForm(const std::string& title, const char* flags, const Faces& faces,
                 const std::vector<std::string>& records, bool asRecord = false) {
    // AddNote saves and closes the note, so it is opened again here to add the composite items and
    // saved a second time.
    const NOTEID id = AddNote(m_db->GetHandle(), NOTE_CLASS_FORM, title, {{"$Flags", flags}});
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db->GetHandle(), id, 0, &note), NOERROR);
    AppendFaces(note, faces, asRecord);
    const std::string bytes = Records(records);
    EXPECT_EQ(ItemAppend(note, 0, "$Body", 5, TYPE_COMPOSITE, bytes.data(), static_cast<uint32_t>(bytes.size())),
              NOERROR);
    EXPECT_EQ(NoteSave(note, 0), NOERROR);
    NoteClose(note);
    return id;
  }
  NOTEID AddSubform(const std::string& title, const Faces& faces, const std::vector<std::string>& runs) {
    std::vector<std::string> records{Paragraph()};
    records.insert(records.end(), runs.begin(), runs.end());
    // The subforms of these tests carry the flag "U"; plain forms are given an empty flag text.
    return AddForm(title, "U", faces, records);
  }

  // Expands the form in an open note; the body's runs as "face:text" and the face table
  // as "id name", read back from the note.
  struct Result {
    KRVSTATUS status;
    std::vector<std::string> runs;
    std::vector<std::string> faces;
    bool fontsAsRecord;
  };
  Result Expand(NOTEID form) {
    Result result{};
    NOTEHANDLE note = NULLHANDLE;
    EXPECT_EQ(NoteOpenById(m_db->GetHandle(), form, 0, &note), NOERROR);
    // The expansion changes the open note, and Expand does not save it. Everything below is
    // therefore read through the same handle, and the stored form stays as it was.
    result.status = ExpandSubforms(note, m_db->GetCollection());
    KRVSTATUS status = NOERROR;
    CKRVItemComposite body(note, "$Body", &status);
    for (const auto& record : body.GetRecords()) {
      // The font id begins at byte 4 with its low byte first, and that byte is the face id; the
      // text begins at byte 8. A run "top" in face 5 reads as "5:top".
      if (record->GetKind() == CD_KIND_TEXT)
        result.runs.push_back(std::to_string(record->GetData()[4]) + ":" +
                              std::string(reinterpret_cast<const char*>(record->GetData()) + 8, record->GetLength() - 8u));
      // A reference that was not replaced shows up as "ref", so the run lists reveal both the
      // leftover references and their place among the text.
      if (record->GetKind() == CD_KIND_HOTSPOT_BEGIN) result.runs.push_back("ref");
    }
    std::unique_ptr<CKRVItemValue> value;
    // Without a "$Fonts" item the faces stay empty and fontsAsRecord keeps the false from the
    // initialization above.
    if (ReadItemValue(note, "$Fonts", nullptr, &value) == NOERROR) {
      CKRVFontList list;
      list.Load(value.get());
      for (const KRVFontFace& face : list.GetFaces()) result.faces.push_back(std::to_string(face.faceId) + " " + face.name);
      result.fontsAsRecord = value->GetItemType() == TYPE_COMPOSITE;
    }
    NoteClose(note);
    return result;
  }

  std::unique_ptr<CHOLBDatabase> m_db;
};

TEST_F(SubformExpansionTest, SubformsTakeTheirReferencesPlaceWithFacesMerged) {
  // In the second case the form owns 5 and 6, so Times, 5 in its subform, becomes 7 and "5:one"
  // turns into "7:one", while Courier matches at 6 and its run stays. In the third, the first
  // subform's 9 becomes 5 and the second's 9 becomes 6, giving Times twice.
  struct Case {
    const char* name;
    Faces formFaces;
    bool asRecord;
    Faces firstFaces, secondFaces;
    std::vector<std::string> runs, faces;
  } cases[] = {
      {"faces equal to the form's add none", {{5, "Arial"}}, false, {{5, "Arial"}}, {{5, "Arial"}},
       {"5:top", "5:one", "5:two", "5:end"}, {"5 Arial"}},
      {"a new face takes the id after the last", {{5, "Arial"}, {6, "Courier"}}, true, {{5, "Times"}}, {{6, "Courier"}},
       {"5:top", "7:one", "6:two", "5:end"}, {"5 Arial", "6 Courier", "7 Times"}},
      // A face matches only with its id: the second subform's 9 is not the added 5.
      {"an empty table starts at 5", {}, false, {{9, "Times"}}, {{9, "Times"}}, {"5:top", "5:one", "6:two", "5:end"},
       {"5 Times", "6 Times"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each case, named by its index from 0.nsf, keeps the subforms called First
    // and Second from meeting those of the case before.
    Open(std::to_string(&c - cases) + ".nsf");
    AddSubform("First", c.firstFaces, {TextRun("one", c.firstFaces.front().id)});
    AddSubform("Second", c.secondFaces, {TextRun("two", c.secondFaces.front().id)});
    // The second reference has a zero byte after its name and must still find "Second". The runs
    // before and after the references show that the inserted text lands between them and that the
    // form's own face ids are untouched.
    const NOTEID form = AddForm("Main", "", c.formFaces,
                                {Paragraph(), TextRun("top", 5), HotspotBegin(HOTSPOT_SUBFORM, 0, "First"), HotspotEnd(),
                                 HotspotBegin(HOTSPOT_SUBFORM, 0, std::string("Second") + '\0'), HotspotEnd(),
                                 TextRun("end", 5)},
                                c.asRecord);
    const Result result = Expand(form);
    EXPECT_EQ(result.status, NOERROR);
    EXPECT_EQ(result.runs, c.runs);
    EXPECT_EQ(result.faces, c.faces);
    // The merged table keeps the shape it was stored in; a form that had none gets a text list.
    EXPECT_EQ(result.fontsAsRecord, c.asRecord);
  }
}

TEST_F(SubformExpansionTest, FailuresAndComputedSubformsLeaveTheFormAsItWas) {
  Faces many;
  // Ids are one byte, so 300 faces cannot all be given one; the cast wraps, and face 256 is stored
  // with id 0 again.
  for (int id = 0; id < 300; ++id) many.push_back({static_cast<uint8_t>(id), "Face" + std::to_string(id)});
  AddForm("Wide", "U", many, {Paragraph(), TextRun("wide", 5)}, true);
  // Plain exists so that the formula case cannot stay unexpanded merely because its subform is
  // missing.
  AddSubform("Plain", {{5, "Arial"}}, {TextRun("plain", 5)});
  // A reference with flag 0x10 holds a formula, here a quoted name, and is passed over without an
  // error. A missing subform and a full face table each return their own status.
  struct Case {
    const char* name;
    std::string reference;
    KRVSTATUS status;
  } cases[] = {
      {"by formula", HotspotBegin(HOTSPOT_SUBFORM, 0x10, "\"Plain\""), NOERROR},
      {"missing", HotspotBegin(HOTSPOT_SUBFORM, 0, "Gone"), MSG_ENTRY_NOT_FOUND},
      {"no face id left", HotspotBegin(HOTSPOT_SUBFORM, 0, "Wide"), STATUS_LIST_FULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NOTEID form = AddForm(std::string("Main ") + c.name, "", {{5, "Arial"}},
                                {Paragraph(), c.reference, HotspotEnd(), TextRun("after", 5)});
    const Result result = Expand(form);
    EXPECT_EQ(result.status, c.status);
    // The reference must survive in all three cases, and the table must still hold just Arial. For
    // "Wide" this means that faces merged before the ids ran out may not remain in the note.
    EXPECT_EQ(result.runs, (std::vector<std::string>{"ref", "5:after"}));
    EXPECT_EQ(result.faces, std::vector<std::string>{"5 Arial"});
  }
}

}  // namespace
