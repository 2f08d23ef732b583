// Owned-resource holders: each kind released by its tag on an early way out, and nothing
// released without ownership, without an object or for a kind past the last.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/hostui/HostUICallback.h"
#include "data_dir.h"
#include "design/notesets/NoteSet.h"
#include "design/notesets/ResourceHolder.h"
#include "design/references/DesignReference.h"
#include "fixture_notes.h"
#include "richtext/buffer/GrowBuffer.h"
#include "richtext/location/LocationPath.h"
#include "rivov/rivov.h"

namespace {

std::vector<HUIVALUE> g_closed;

HUIVALUE RecordClose(uint16_t kind, HUIVALUE a, HUIVALUE) {
  if (kind == HUI_PROGRESS_CLOSE) g_closed.push_back(a);
  return 0;
}

// A step that takes the object into a holder and fails before doing anything else.
KRVSTATUS FailAfterTaking(void* object, int32_t kind, bool owns) {
  CKRVResourceHolder holder(object, kind, owns);
  return STATUS_NOT_FOUND;
}

class ResourceHolders : public rivov::testkit::PlatformTest {
 protected:
  void SetUp() override { ASSERT_EQ(CKRVLocationPath::Create(&path_), 0u); }
  void TearDown() override { CKRVLocationPath::Destroy(path_); }
  CKRVLocationPath* path_ = nullptr;
};

TEST_F(ResourceHolders, EveryKindReleasedOnAnEarlyReturn) {
  std::unique_ptr<CKRVGrowBuffer> buffer;
  ASSERT_EQ(CKRVGrowBuffer::Create(&buffer), 0u);
  std::unique_ptr<DesignReference> reference;
  ASSERT_EQ(CreateDesignReference(DESIGN_KIND_FORM, "Orders", nullptr, &reference), 0u);
  auto list = std::make_unique<DesignReferenceList>();
  ASSERT_EQ(CreateDesignReference(DESIGN_KIND_VIEW, "All", nullptr, &reference), 0u);
  ASSERT_EQ(AddDesignReference(list.get(), std::move(reference)), 0u);
  ASSERT_EQ(CreateDesignReference(DESIGN_KIND_FORM, "Orders", nullptr, &reference), 0u);
  CKRVLocationPath* owned = nullptr;
  ASSERT_EQ(CKRVLocationPath::Create(&owned), 0u);

  const DBHANDLE db = rivov::testkit::CreateDatabase("held.nsf");
  const NOTEID form = rivov::testkit::AddDesignNote(db, NOTE_CLASS_FORM, "Orders");
  std::unique_ptr<CKRVNoteSet> set;
  ASSERT_EQ(CKRVNoteSet::Create(db, NOTESET_BY_SEARCH, &set), 0u);
  // An entry holding its note open: destroying the set closes it.
  CKRVDIEntry* entry = set->FindById(form)->entry.get();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteOpenById(db, form, 0, &note), NOERROR);
  entry->NoteHandle.handle = note;
  entry->NoteHandle.owns = true;
  entry->OpenCount = 1;

  CKRVHostUIScope scope(RecordClose);
  g_closed.clear();
  path_->Push(3, "Element");
  path_->Push(4, "Body");
  const struct {
    void* object;
    int32_t kind;
  } held[] = {
      {buffer.release(), RK_GROW_BUFFER},
      {set.release(), RK_NOTE_SET},
      {reinterpret_cast<void*>(0x1234), RK_PROGRESS_WINDOW},
      {reference.release(), RK_DESIGN_REFERENCE},
      {list.release(), RK_REFERENCE_LIST},
      {new CKRVNoteIdMap{{{1, nullptr}}}, RK_MAP_OBJECT},
      {path_, RK_LOCATION_ENTRY},
      {owned, RK_LOCATION_PATH},
      {new std::vector<CKRVString>{CKRVString("a"), CKRVString("b")}, RK_STRING_LIST},
  };
  for (const auto& h : held) EXPECT_EQ(FailAfterTaking(h.object, h.kind, true), STATUS_NOT_FOUND);

  EXPECT_EQ(g_closed, std::vector<HUIVALUE>{0x1234});
  EXPECT_EQ(path_->GetDepth(), 1u);  // only the top entry went
  EXPECT_STREQ(path_->GetEntry(0).name, "Element");
  EXPECT_NE(NoteClose(note), NOERROR);  // already closed with the set's entries
  DbClose(db);
}

TEST_F(ResourceHolders, NothingReleasedWithoutOwnershipObjectOrKnownKind) {
  CKRVHostUIScope scope(RecordClose);
  g_closed.clear();
  path_->Push(3, "Element");
  for (int32_t kind = RK_GROW_BUFFER; kind <= RK_NONE + 1; ++kind) {
    FailAfterTaking(path_, kind, false);
    FailAfterTaking(nullptr, kind, true);
  }
  FailAfterTaking(path_, RK_NONE, true);
  FailAfterTaking(path_, RK_NONE + 1, true);
  EXPECT_TRUE(g_closed.empty());
  EXPECT_EQ(path_->GetDepth(), 1u);

  // Released early by hand, the holder does not release again on its way out.
  {
    CKRVResourceHolder holder(path_, RK_LOCATION_ENTRY, true);
    holder.Release();
  }
  EXPECT_EQ(path_->GetDepth(), 0u);
}

}  // namespace
