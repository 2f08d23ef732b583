// Owners of platform handles release exactly what they own; the temporary-file guard and
// the plain node list.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "core/handles/INAPHandle.h"
#include "core/handles/NodeChain.h"
#include "core/handles/OwnedPointer.h"
#include "core/handles/TempFileGuard.h"
#include "data_dir.h"
#include "fixture_notes.h"
#include "rivov/rivov.h"

namespace {

using rivov::testkit::PlatformTest;

// Each test starts with a newly created owners.nsf and opens its own handles to it, so what an
// owner released can be probed through the handle's value afterwards.
class HandleOwners : public PlatformTest {
 protected:
  // The caller has to close the handle or pass it to an owner. After a failed open the test is
  // marked failed and NULLHANDLE comes back.
  DBHANDLE OpenFixture() {
    DBHANDLE db = NULLHANDLE;
    EXPECT_EQ(DbOpenByPath("owners.nsf", &db), NOERROR);
    return db;
  }
  // Creating the database returns an open handle, closed at once so that it does not stay open
  // beside those the tests count on.
  void SetUp() override { DbClose(rivov::testkit::CreateDatabase("owners.nsf")); }
};

// Uses the status of a harmless query as the probe; no path is wanted, hence the null outputs.
bool DbIsOpen(DBHANDLE db) { return DbPathGet(db, nullptr, nullptr) == NOERROR; }

TEST_F(HandleOwners, DatabaseIsClosedOnlyWhenOwned) {
  // The holder that does not own goes first, because the owning one ends the handle's life.
  const DBHANDLE kept = OpenFixture();
  { CINAPDbHandle holder(kept, false); }
  EXPECT_TRUE(DbIsOpen(kept));
  { CINAPDbHandle holder(kept, true); }
  EXPECT_FALSE(DbIsOpen(kept));
  EXPECT_EQ(DbClose(kept), STATUS_INVALID_HANDLE);  // nothing left open to close again
}

TEST_F(HandleOwners, HandingOnClearsOwnsSoTheNewOwnerAloneReleases) {
  const DBHANDLE db = OpenFixture();
  // Declared outside the inner block so that it outlives the first owner.
  CINAPDbHandle second;
  {
    CINAPDbHandle first(db, true);
    second.handle = first.handle;
    second.owns = true;
    // Must happen before the block ends. With both flags set, the first owner would close the
    // handle while the second still holds it.
    first.owns = false;
  }
  EXPECT_TRUE(DbIsOpen(db));
}

TEST_F(HandleOwners, NoteTableAndMemoryAreReleased) {
  const DBHANDLE db = OpenFixture();
  NOTEHANDLE note = NULLHANDLE;
  ASSERT_EQ(NoteCreate(db, &note), NOERROR);
  DHANDLE table = NULLHANDLE, block = NULLHANDLE, locked = NULLHANDLE;
  ASSERT_EQ(IdTableCreate(0, &table), NOERROR);
  ASSERT_EQ(MemAlloc(MEM_SCRATCH, 16, &block), NOERROR);
  ASSERT_EQ(MemAlloc(MEM_SCRATCH, 16, &locked), NOERROR);
  // One block stays unlocked and one is locked, because each state has its own owner type.
  ASSERT_NE(MemLock(locked), nullptr);
  {
    CINAPNoteHandle noteOwner(note, true);
    CINAPTableHandle tableOwner(table, true);
    CINAPMemoryHandle blockOwner(block, true);
    // Owners go in reverse order of declaration, so the note is released last, still before its
    // database is closed below.
    CINAPLockedMemoryHandle lockedOwner(locked, true);
  }
  // A second release, or a lock for memory, must fail: that is the proof that the owner has
  // already let go.
  EXPECT_EQ(NoteClose(note), STATUS_INVALID_HANDLE);
  EXPECT_EQ(IdTableDestroy(table), STATUS_INVALID_HANDLE);
  EXPECT_EQ(MemLock(block), nullptr);
  EXPECT_EQ(MemLock(locked), nullptr);
  DbClose(db);
}

TEST_F(HandleOwners, TempFileIsDeletedUnlessKept) {
  for (const bool keep : {false, true}) {
    const std::string path = data_dir_.File(keep ? "kept.tmp" : "gone.tmp");
    // The stream is a temporary and closes at the end of this statement, so the file is no longer
    // open when the guard deletes it.
    std::ofstream(path) << "x";
    {
      TempFileGuard guard;
      guard.fileName = path;
      guard.created = true;
      guard.keep = keep;
    }
    EXPECT_EQ(std::ifstream(path).good(), keep) << path;
  }
}

// The pointer is passed by reference, so the caller's own variable becomes null and a repeated
// call does nothing.
TEST(OwnedPointer, DeletesAndForgets) {
  auto* block = new int(5);
  DeleteOwnedPointer(block);
  EXPECT_EQ(block, nullptr);
  DeleteOwnedPointer(block);  // a null pointer is left alone
}

TEST(NodeChain, InsertsAfterTheHeadOrBeforeANode) {
  CKRVNodeList list;
  // Nodes store only the addresses of these variables; freeing the chain must not free the data.
  int head = 0, a = 1, b = 2, c = 3;
  CKRVListNode* headNode = InsertListNode(&list, nullptr, &head);
  // A null position means directly after the head, or the head itself in an empty list. Here the
  // new node also becomes the last.
  CKRVListNode* aNode = InsertListNode(&list, nullptr, &a);  // the head had no successor
  EXPECT_EQ(list.last, aNode);
  InsertListNode(&list, nullptr, &b);  // directly after the head: head, b, a
  InsertListNode(&list, aNode, &c);    // directly before a: head, b, c, a
  EXPECT_EQ(list.count, 4);
  std::vector<int> order;
  // Follows the next links; the checks after it cover the head, the last node and a previous link,
  // which this walk would not notice.
  for (CKRVListNode* node = list.head; node; node = node->next) order.push_back(*static_cast<int*>(node->data));
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(list.head, headNode);
  EXPECT_EQ(list.last, aNode);
  EXPECT_EQ(aNode->previous->data, &c);
  // Also resets the list's count and head, so no pointer to a freed node remains there.
  FreeNodeChain(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.head, nullptr);
}

}  // namespace
