// Every bitmap, icon and cursor that a library of the suite declares has a picture: none
// is left to be drawn as a placeholder (a resource without file data).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "libloaderapi.h"
#include "win/resources.h"

namespace {

constexpr const char* kKindNames[] = {"bitmap", "icon", "cursor"};

TEST(ResourcePictures, NoModuleImageIsAPlaceholder) {
  std::istringstream names(SUITE_MODULES);
  int modules = 0;
  for (std::string name; std::getline(names, name, ',');) {
    const std::string file = name + ".dll";
    HMODULE module = LoadLibraryW(std::u16string(file.begin(), file.end()).c_str());
    ASSERT_NE(module, nullptr) << name;
    ++modules;
    for (const win::res::ImageTemplate* image : win::res::ModuleImages(module))
      EXPECT_FALSE(image->data.empty()) << name << ": " << kKindNames[static_cast<int>(image->kind)] << " " << image->id
                                        << " is drawn as a placeholder";
  }
  EXPECT_GT(modules, 0);
}

}  // namespace
