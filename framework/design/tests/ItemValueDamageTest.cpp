// Damaged item values: a value of each rewritten type (text, text list, compiled formula
// from the platform compiler, collation, rich text from compound text), cut
// at every length and with bytes changed, stored in a note and put through the item-level
// rewrite driver with every offer, and through the factory's values directly. Every call
// answers a status; none reads past the value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ItemValueTestFixture.h"
#include "damage_mutator.h"
#include "design/itemvalues/ItemFactory.h"
#include "design/itemvalues/RewriteNoteItem.h"

namespace {

using damage::Bytes;

// Counts the parts offered when given a counter.
KRVSTATUS ReplacePart(int32_t, const void* text, uint16_t length, uint32_t, CKRVGrowBuffer* out, CKRVLocationPath*,
                      void* offered) {
  damage::Touch(text, length);
  if (offered) ++*static_cast<int*>(offered);
  return out->AppendBytes("Replaced", 8);
}

constexpr uint32_t kOfferAll = REWRITE_OFFER_FORMULA | REWRITE_OFFER_TEXT | REWRITE_OFFER_NAMES |
                               REWRITE_OFFER_SCRIPT | REWRITE_OFFER_TEXT_LIST | REWRITE_OFFER_JAVA;

// The driver's flag sets: find only, replace every part, text read as script source,
// every instance by itself with empty items removed, and store again after the rewrite.
constexpr uint32_t kDriverFlags[] = {
    kOfferAll | REWRITE_FIND_ONLY,
    kOfferAll,
    kOfferAll | REWRITE_TEXT_AS_SCRIPT | REWRITE_TRAILING_NUL,
    kOfferAll | REWRITE_FORMULA_LIST | REWRITE_REMOVE_EMPTY,
    kOfferAll | REWRITE_POST_PROCESS,
};

void Put16(Bytes& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// A collation of two sort keys: header, descriptors, then the names back to back.
Bytes Collation() {
  const std::string names[] = {"Subject", "$Created"};
  const uint16_t header = OdsLength(ODS_COLLATION_HEADER), descriptor = OdsLength(ODS_COLLATION_DESCRIPTOR);
  Bytes bytes;
  Put16(bytes, static_cast<uint16_t>(header + 2 * descriptor + names[0].size() + names[1].size()));
  Put16(bytes, 2);
  bytes.insert(bytes.end(), {0, 0x5A});
  uint16_t offset = 0;
  for (const std::string& name : names) {
    bytes.insert(bytes.end(), {0, 0x5B, 0, 0});
    Put16(bytes, offset);
    Put16(bytes, static_cast<uint16_t>(name.size()));
    offset = static_cast<uint16_t>(offset + name.size());
  }
  for (const std::string& name : names) bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

class ItemValueDamage : public ItemValueTest {
 protected:
  Bytes Compiled(const std::string& text) {
    DHANDLE handle = NULLHANDLE;
    uint16_t length = 0;
    EXPECT_EQ(FormulaCompile(text.data(), static_cast<uint16_t>(text.size()), nullptr, 0, &handle, &length, nullptr,
                             nullptr, nullptr),
              NOERROR);
    const auto* bytes = static_cast<const uint8_t*>(MemLock(handle));
    Bytes compiled(bytes, bytes + length);
    MemUnlock(handle);
    MemFree(handle);
    return compiled;
  }

  // The value (without its type word) an item of the note holds after the platform wrote it.
  Bytes Stored(const char* name) {
    const std::vector<std::string> values = Values(name);
    EXPECT_FALSE(values.empty()) << name;
    return values.empty() ? Bytes() : Bytes(values[0].begin(), values[0].end());
  }

  Bytes RichText() {
    DHANDLE builder = NULLHANDLE;
    EXPECT_EQ(CompoundTextCreate(note_, "Body", &builder), NOERROR);
    EXPECT_EQ(CompoundTextAddParagraph(builder, STYLE_ID_SAME, FONT_ID_DEFAULT, "Damaged body", 12, nullptr),
              NOERROR);
    EXPECT_EQ(CompoundTextClose(builder), NOERROR);
    return Stored("Body");
  }

  // Stores `value` as the only item `name` and rewrites it with every flag set; the number
  // of parts offered.
  int RewriteStored(const char* name, uint16_t type, const Bytes& value) {
    ItemDelete(note_, name, static_cast<uint16_t>(strlen(name)));
    EXPECT_EQ(ItemAppend(note_, 0, name, static_cast<uint16_t>(strlen(name)), type, value.data(),
                         static_cast<uint32_t>(value.size())),
              NOERROR);
    int offered = 0;
    for (uint32_t flags : kDriverFlags) {
      CKRVLocationPath path;
      path.Push(7, "Main");
      RewriteNoteItem(note_, name, flags, &path, ReplacePart, &offered);
    }
    return offered;
  }

  // Makes the factory's value of the bytes and runs its rewrite to the last piece.
  static void RewriteValue(uint16_t type, const Bytes& value) {
    std::unique_ptr<CKRVItemValue> owned;
    ASSERT_EQ(CreateItemValue(type, value.data(), static_cast<uint16_t>(value.size()), 0, &owned), 0u);
    if (!owned) return;
    for (uint32_t flags : kDriverFlags) {
      CKRVGrowBuffer out;
      ASSERT_EQ(out.InitFixed(), 0u);
      void* state = nullptr;
      for (int piece = 0; piece < 64; ++piece) {
        out.SetUsed(0);
        if (owned->Rewrite(flags, &out, nullptr, ReplacePart, nullptr, &state) != 0 || state == nullptr) break;
      }
      ASSERT_EQ(state, nullptr) << "a value left its state behind";
    }
  }
};

TEST_F(ItemValueDamage, DamagedValuesOfEveryRewrittenType) {
  ASSERT_EQ(ItemTextListCreate(note_, "Readers", "Anna", 4), NOERROR);
  ASSERT_EQ(ItemTextListAppend(note_, "Readers", "[Admin]", 7, 0), NOERROR);
  ASSERT_EQ(ItemSetText(note_, "Subject", "A subject line", 14), NOERROR);
  const struct {
    const char* name;
    uint16_t type;
    Bytes valid;
  } cases[] = {
      {"Readers", TYPE_TEXT_LIST, Stored("Readers")},
      {"Subject", TYPE_TEXT, Stored("Subject")},
      {"$Formula", TYPE_FORMULA, Compiled("@If(Total > 1; @Left(Subject; 3); \"none\" : \"x\")")},
      {"$Collation", TYPE_COLLATION, Collation()},
      {"Body", TYPE_COMPOSITE, RichText()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.type != TYPE_COMPOSITE) {
      EXPECT_GT(RewriteStored(c.name, c.type, c.valid), 0);  // the parts are reached
    }
    damage::ForEachDamage(c.valid, [&](const Bytes& value) {
      RewriteStored(c.name, c.type, value);
      if (c.type != TYPE_COMPOSITE) RewriteValue(c.type, value);
    }, 300);
  }
}

}  // namespace
