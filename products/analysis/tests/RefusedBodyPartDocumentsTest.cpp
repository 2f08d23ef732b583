// Refused saves of the body-part, frame, hotspot, action-bar, applet, chunk and Java-class documents:
// each is reported once and answered marked as reported, and the node keeps no document.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PartDocumentFixture.h"
#include "core/hostui/HostUICallback.h"
#include "core/messages/MessageText.h"
#include "model/AnalyzerServices.h"

namespace qord_test {
namespace {

// Puts the type word in front of the records, so that the bytes read like a whole composite item
// value.
std::string Composite(const std::string& records) { return WordBytes(TYPE_COMPOSITE) + records; }

class RefusedBodyPartDocuments : public PartDocuments {
 protected:
  // The refusal is switched on before the base fixture starts and switched off after it has ended
  // (see TearDown), so it encloses everything the base sets up. Keep the two orders mirrored.
  void SetUp() override {
    StartRefusingSaves();
    PartDocuments::SetUp();
    InstallHostUICallback(RecordLine);
    // Eight form codes for the eight runs of the test. A run added below needs its form in this
    // list, and a failed assertion here skips the test body.
    ASSERT_EQ(EnvironmentSetText("QordRefusedForm", "CFRE00,CIMH00,CACB00,CEMV00,CPOP00,CCHU00,CJVC00,CEMA00"), NOERROR);
  }
  void TearDown() override {
    ClearHostUICallback();
    PartDocuments::TearDown();
    StopRefusingSaves();
  }
  // The caller must keep the returned object alive as long as it uses iterators into GetRecords().
  std::unique_ptr<CKRVItemComposite> Records(const std::string& records) {
    const std::string value = Composite(records);
    KRVSTATUS status = 0;
    return std::make_unique<CKRVItemComposite>(value.data(), static_cast<uint32_t>(value.size()), &status);
  }
};

TEST_F(RefusedBodyPartDocuments, RefusedSavesAreReportedAndMarked) {
  const auto frameRecords = Records(WordRecord(0xFFF1, std::string(32, '\0')));
  // Three records in order: an opening 0xDD, the hotspot itself, a closing 0xDE. The run starts at
  // the first one.
  const auto areaRecords = Records(ByteRecord(0xDD, std::string(4, '\0')) + WordRecord(0xFFF5, std::string(26, '\0')) +
                                   ByteRecord(0xDE, std::string(4, '\0')));
  const auto barRecords = Records(ByteRecord(0xBD, std::string(26, '\0')));
  CModuleChunk module;
  // Each run hands its node out through `node` before it writes, so the node can be examined
  // although the write fails. The lambdas capture by reference: the record objects and `module`
  // have to outlive the array.
  const PartRun runs[] = {
      [&](CQORDNode** node) {
        auto* frame = NewPart<CQORDFrame>(nullptr);
        *node = frame;
        auto position = frameRecords->GetRecords().cbegin();
        return frame->WriteDocument({0, &frameRecords->GetRecords(), &position, nullptr, nullptr, nullptr, nullptr});
      },
      [&](CQORDNode** node) {
        auto* hotspot = NewPart<CQORDImageHotspot>(nullptr);
        *node = hotspot;
        auto position = areaRecords->GetRecords().begin();
        const KRVSTATUS status = hotspot->WriteDocument(0, areaRecords->GetRecords(), &position, nullptr);
        EXPECT_EQ(position, areaRecords->GetRecords().begin());  // the first save failed: not moved
        return status;
      },
      [&](CQORDNode** node) {
        auto* bar = NewPart<CQORDActionBar>(nullptr);
        *node = bar;
        return bar->WriteDocument(barRecords->GetRecords(), nullptr);
      },
      [&](CQORDNode** node) {
        auto* view = NewPart<CQORDEmbeddedView>(nullptr);
        *node = view;
        return view->WriteDocument(0, EmbeddedParts{}, nullptr);
      },
      [&](CQORDNode** node) {
        auto* popup = NewPart<CQORDPopup>(nullptr);
        *node = popup;
        return popup->WriteDocument(0, EmbeddedParts{}, nullptr);
      },
      [&](CQORDNode** node) {
        auto* applet = NewPart<CQORDEmbeddedApplet>(nullptr);
        *node = applet;
        return AnalyzeEmbeddedApplet(applet, 0, {}, {}, BodyPosition{}, BodyPartContext{}, nullptr, nullptr);
      },
      [&](CQORDNode** node) {
        auto* chunk = NewPart<CQORDScriptChunk>(nullptr);
        *node = chunk;
        return chunk->Analyze(&module, 1);
      },
      [&](CQORDNode** node) {
        auto* java = NewPart<CQORDJavaClass>(nullptr);
        *node = java;
        return java->Analyze("Util.java", "class Util {}", 0);
      },
  };
  // One expected line serves all the runs, since the refusal comes from the save and not from the
  // kind of document.
  ExpectEveryRunFails(runs, "Error: 'Update refused' updating note");  // 67609
}

}  // namespace
}  // namespace qord_test
