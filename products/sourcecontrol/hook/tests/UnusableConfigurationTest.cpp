// A configuration database that the settings name but that cannot be used (missing, or
// malformed), tried with the rivov tool in a process of its own: a server that enforces
// refuses another user's save of a design element and says why, at start-up and with the
// refusal; a client lets the save through with the same words as a warning.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "HookFixture.h"
#include "tool_run.h"

namespace {

class UnusableConfiguration : public HookFixture {
 protected:
  // A copy of the configuration database whose every byte after the file's header is
  // garbage: the file says it is a database, and nothing in it can be read.
  void MakeMalformed(const std::string& name) {
    const std::string path = data_dir_.File(name);
    std::filesystem::copy_file(data_dir_.File("config.nsf"), path);
    const auto size = std::filesystem::file_size(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(HEADER_BYTES);
    for (uintmax_t at = HEADER_BYTES; at < size; ++at) file.put(static_cast<char>(0xA5 ^ (at & 0xFF)));
  }
  ToolRun SetBody(NOTEID id) {
    char noteId[16];
    std::snprintf(noteId, sizeof noteId, "%X", static_cast<unsigned>(id));
    return RunTool(std::string("./rivov set orders.nsf ") + noteId + " Body changed", data_dir_.path(),
                   data_dir_.File("tool.err"));
  }
  static constexpr uintmax_t HEADER_BYTES = 100;
};

TEST_F(UnusableConfiguration, AServerRefusesAndAClientWarns) {
  const struct {
    int kit;
    const char* configDb;
    const char* reason;  // nullptr: whatever the platform says of the malformed file
  } cases[] = {
      {KIT_TYPE_SERVER, "nothere.nsf", "File does not exist"},
      {KIT_TYPE_SERVER, "broken.nsf", nullptr},
      {KIT_TYPE_CLIENT, "nothere.nsf", "File does not exist"},
      {KIT_TYPE_CLIENT, "broken.nsf", nullptr},
  };
  for (const auto& c : cases) {
    const bool server = c.kit == KIT_TYPE_SERVER;
    SCOPED_TRACE(std::string(server ? "server, " : "client, ") + c.configDb);
    Start(c.kit);
    // Another user's save: of an element nobody holds on a server, of one Ann holds on a client.
    const NOTEID id = server ? Unheld("Order") : HeldBy(ANN, "Order");
    if (std::string(c.configDb) == "broken.nsf") MakeMalformed(c.configDb);
    WriteIniString(NOLVA_SETTINGS_SECTION, NOLVA_KEY_CONFIG_DB, CKRVString(c.configDb));

    const ToolRun run = SetBody(id);
    const std::string said = std::string("Nolva!: The configuration database ") + c.configDb +
                             " cannot be used: " + (c.reason ? c.reason : "");
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    EXPECT_EQ(run.code, server ? 1 : 0) << run.err;
    EXPECT_EQ(Text(id, "Body"), server ? "" : "changed");
    if (server) {
      const std::string startUp =
          std::string("Nolva Server Hook: Configuration File ") + c.configDb + " cannot be used: " + (c.reason ? c.reason : "");
      EXPECT_NE(ConsoleLog().find(startUp), std::string::npos) << ConsoleLog();
      EXPECT_EQ(ConsoleLog().find("Using Configuration File"), std::string::npos) << ConsoleLog();
    }
    Stop();
  }
}

}  // namespace
