// Test environment: the framework's English messages for every test.
#include <gtest/gtest.h>

#include "core/messages/FrameworkMessages.h"

namespace {

class EnglishMessages : public ::testing::Environment {
 public:
  void SetUp() override { SelectMessageLanguage(MESSAGE_LANGUAGE_ENGLISH); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new EnglishMessages);

}  // namespace
