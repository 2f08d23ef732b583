// The design services of record rewrites: an action-bar action's simple actions rewritten
// record by record under its entry, and a navigator action's named view as a reference.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CompositeRecordBuilder.h"
#include "design/itemvalues/DesignItemServices.h"
#include "design/references/DesignReference.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "richtext/records/RecordFactory.h"
#include "richtext/rewrite/DesignServices.h"

namespace {

using namespace composite_test;

std::unique_ptr<CKRVCDRecord> Make(uint16_t family, uint16_t signature, const std::string& bytes) {
  std::unique_ptr<CKRVCDRecord> record;
  CreateCDRecord(family, signature, bytes.data(), static_cast<uint16_t>(bytes.size()), &record);
  return record;
}

// A copy-to-folder simple action naming `folder`.
std::string CopyToFolder(const std::string& folder) {
  std::string body;
  body += LongBytes(0);
  body += WordBytes(static_cast<uint32_t>(folder.size()));
  body += WordBytes(0);
  return WordRecord(0xFF8D, body + folder);
}

// An action-bar action of type 3 whose body is a list of simple actions.
std::string SimpleActionsAction(const std::string& title, const std::string& list) {
  std::string fixed;
  fixed += WordBytes(0xFFBE);
  fixed += LongBytes(0);
  fixed += WordBytes(3);
  fixed += WordBytes(0);
  fixed += LongBytes(0);
  fixed += WordBytes(static_cast<uint32_t>(title.size()));
  fixed += WordBytes(0);
  fixed += LongBytes(0);
  std::string bytes = fixed + title + (title.size() % 2 ? std::string(1, '\0') : "");
  bytes += WordBytes(16);
  bytes += list;
  bytes[2] = static_cast<char>(bytes.size());
  return bytes;
}

std::vector<std::string> g_places;
KRVSTATUS NotePlace(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out,
                    CKRVLocationPath* path, void*) {
  std::string place;
  for (size_t i = 0; i < path->GetDepth(); ++i) place += std::to_string(path->GetEntry(i).code) + "/";
  g_places.push_back(place + std::to_string(path->GetDetailKind()));
  return out->AppendBytes("Moved", 5);
}

class DesignItemServices : public ::testing::Test {
 protected:
  void SetUp() override { InstallDesignItemServices(); }
  void TearDown() override { InstallDesignServices({}); }
};

TEST_F(DesignItemServices, SimpleActionsOfAnActionAreRewrittenUnderIt) {
  auto record = Make(1, 0xFFBE, SimpleActionsAction("Go", CopyToFolder("Old")));
  CKRVGrowBuffer out;
  ASSERT_EQ(out.InitFixed(), 0u);
  CKRVLocationPath path;
  g_places.clear();
  ASSERT_EQ(record->Rewrite(0x0002, &out, &path, NotePlace, nullptr), 0u);
  // Codes: "Action", "Simple Action", "Copy to Folder"; detail kinds "Title" and "Name".
  EXPECT_EQ(g_places, (std::vector<std::string>{"1/13", "1/72/74/8"}));
  const std::string output(reinterpret_cast<const char*>(out.GetData()), out.GetUsed());
  // The list pads its records to even length.
  EXPECT_EQ(output, SimpleActionsAction("Moved", CopyToFolder("Moved") + std::string(1, '\0')));
}

TEST_F(DesignItemServices, NavigatorActionNamesItsView) {
  std::string action(72, '\0');
  action[0] = static_cast<char>(0xBA);
  action[1] = static_cast<char>(0xFF);
  action[12] = 1;  // open a view
  action[14] = 6;
  action += "Orders";
  action[2] = static_cast<char>(action.size());
  DesignReferenceList list;
  CKRVLocationPath path;
  ASSERT_EQ(Make(19, 0xFFBA, action)->CollectReferences(0, &path, &list), 0u);
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetReference(0).Kind, DESIGN_KIND_VIEW);
  EXPECT_STREQ(list.GetReference(0).Name, "Orders");
}

}  // namespace
