// CDesignSystemInfo: what the module knows of the installation it runs in: the platform's
// version (read once) and the catalogue of the suite's libraries the About box lists.
// One per module, made by the first caller that needs it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The platform version, laid out like the libraries' version record: numbers in the
// 14-byte head, the release text in the second text field.
#pragma pack(push, 1)
struct PlatformVersionRecord {
  uint16_t major;       // offset 0
  uint16_t minor;       // offset 2
  uint16_t unused;      // offset 4
  uint16_t third;       // offset 6
  uint32_t zero;        // offset 8
  uint16_t build;       // offset 12
  char product[80];     // offset 14: empty
  char release[80];     // offset 94: the platform's release text
  char notice[80];      // offset 174: empty
  uint8_t last;         // offset 254
};
#pragma pack(pop)
static_assert(sizeof(PlatformVersionRecord) == 255 && offsetof(PlatformVersionRecord, release) == 94);

// Flags of a catalogue entry.
enum : uint32_t { PRODUCT_LISTED = 0x1, PRODUCT_DATABASE_HOOK = 0x2 };

// One library of the suite: its Windows file name, flags and, for a hook, its ping marker.
struct ProductCatalogueEntry {
  const char16_t* fileName;
  uint32_t flags;
  const char* hookMarker;  // null for all but the three hooks
};

constexpr size_t PRODUCT_CATALOGUE_SIZE = 12;

class CDesignSystemInfo {
 public:
  // The module's instance, made (and the platform version read) on first use.
  static CDesignSystemInfo& Get();
  virtual ~CDesignSystemInfo() = default;
  CDesignSystemInfo(const CDesignSystemInfo&) = delete;
  CDesignSystemInfo& operator=(const CDesignSystemInfo&) = delete;

  // A copy of the platform version; true when it is known.
  bool GetPlatformVersion(PlatformVersionRecord* record) const;

  // The catalogue in the order the About box lists it.
  static const std::array<ProductCatalogueEntry, PRODUCT_CATALOGUE_SIZE>& ListingOrder();

  // Fills `record` from the platform (an empty-path database, its version calls and the
  // platform's string library); `*available` is set only when the release text was read.
  static void ReadPlatformVersion(PlatformVersionRecord* record, bool* available);

 private:
  CDesignSystemInfo();

  PlatformVersionRecord m_version{};
  bool m_versionAvailable = false;
};

// Major.minor of a platform build from the releases before the platform had a version
// call; false for a build that names no release (0 and 137).
bool PlatformReleaseOfBuild(uint16_t build, uint16_t* major, uint16_t* minor);

// The platform's string library ("nstrings.dll") as a built-in module with its release
// text as string 1; defined once per process, before the first read.
void DefinePlatformStringLibrary();
