// The verb "acquire" with attributes from files; device_check.py has its tests over the network.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/process.h"
#include "tests/cli/sample_printer.h"
#include "tests/support/temp_folder.h"

namespace {

using ia_test::CountEntries;
using ia_test::Finished;
using ia_test::ReadFile;
using ia_test::SamplePrinter;
using Json = nlohmann::ordered_json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace fs = std::filesystem;

class ToolAcquire : public SamplePrinter {
 protected:
  std::string attributes() const { return root_ / "printer/device.attributes"; }
  std::string profile() const { return root_ / "printer/device-profile.json"; }
  std::string folder() const { return root_ / "acquired"; }

  Finished Acquire(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> words = {IA_TEST_TOOL, "acquire",         attributes(),
                                      folder(),     "--driver-folder", IA_TEST_DRIVER_FOLDER};
    words.insert(words.end(), more.begin(), more.end());
    return RunTool(words);
  }
  Finished Ask(const std::string& verb, const std::vector<std::string>& more) const {
    std::vector<std::string> words = {
        IA_TEST_TOOL,  verb,        "--queue",         "office-mfp",
        "--cups-root", cups_root(), "--driver-folder", IA_TEST_DRIVER_FOLDER};
    words.insert(words.end(), more.begin(), more.end());
    return RunTool(words);
  }
};

TEST_F(ToolAcquire, WritesTheDocumentsThatAreKnown) {
  const auto run = Acquire({"--profile", profile()});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, HasSubstr("  duplex                        1                 "
                                 "sides-supported\n"));
  EXPECT_THAT(run.out,
              HasSubstr("    alias                       [100, 101]        profile bins[2]\n"));
  EXPECT_EQ(run.err,
            "info-analyze: warning: document Fax_line_list.xml is left out: the device does not "
            "report this list\n");
  EXPECT_EQ(CountEntries(folder()), 8);
  EXPECT_THAT(ReadFile(folder() + "/Functions.xml"), HasSubstr("<long key=\"duplex\">1</long>"));
  EXPECT_THAT(ReadFile(folder() + "/Functions.xml"), Not(HasSubstr("trustprint")));
}

TEST_F(ToolAcquire, WritesTheSameBytesAgain) {
  (void)Acquire({"--profile", profile()});
  const std::string first = ReadFile(folder() + "/Finisher_list.xml");
  (void)Acquire({"--profile", profile()});
  EXPECT_EQ(ReadFile(folder() + "/Finisher_list.xml"), first);
}

TEST_F(ToolAcquire, ReportsEachKeyInJson) {
  const auto run = Acquire({"--profile", profile(), "--format", "json"});
  const Json answer = Json::parse(run.out);
  ASSERT_EQ(answer["documents"].size(), 9U);
  const Json& accessories = answer["documents"][0];
  EXPECT_EQ(accessories["keys"][0],
            Json::parse(R"({"item": null, "part": "device", "key": "hd", "value": null,
                            "origin": "not reported", "source": null})"));
  EXPECT_EQ(answer["documents"][5]["keys"][0],
            Json::parse(R"({"item": 0, "part": "tray \"By-pass\"", "key": "type", "value": 1,
                            "origin": "profile", "source": "trays[0]"})"));
  EXPECT_EQ(answer["documents"][7]["left_out"], "the device does not report this list");
}

TEST_F(ToolAcquire, TakesTheProfileOfTheDriverFolder) {
  const std::string driver = root_ / "driver";
  fs::create_directories(driver);
  fs::create_directory_symlink(IA_TEST_DRIVER_FOLDER "/Bidi", driver + "/Bidi");
  fs::copy_file(profile(), driver + "/device-profile.json");
  const auto run =
      RunTool({IA_TEST_TOOL, "acquire", attributes(), folder(), "--driver-folder", driver});
  EXPECT_THAT(run.out, HasSubstr("profile device[0]"));
}

TEST_F(ToolAcquire, NamesWhatNoRuleOfTheProfileMatches) {
  root_.Write("printer/device-profile.json",
              R"({"profile_version": 1, "trays": [{"if": {"name": "By-pass"},
                  "then": {"type": 1, "alias": [7], "medium_type": 0}}]})");
  EXPECT_THAT(Acquire({"--profile", profile()}).err,
              HasSubstr("warning: tray \"Cassette 1\": no rule of the profile gives type, alias, "
                        "medium_type\n"));
}

TEST_F(ToolAcquire, WithoutAProfileNoOptionIsTakenForKnown) {
  const auto run = Acquire();
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.err, HasSubstr("document Finisher_list.xml is left out: detail_func of finishing "
                                 "unit \"Vorel Booklet Finisher-W1\" is unknown"));
  const auto snapshot =
      RunTool({IA_TEST_TOOL, "snapshot", root_ / "s", "--partial", "--queue", "office-mfp",
               "--cups-root", cups_root(), "--device-info", folder()});
  EXPECT_EQ(snapshot.status, 0) << snapshot.err;
  const auto audit = RunTool({IA_TEST_TOOL, "audit", "--snapshots", root_ / "s", "--driver-folder",
                              IA_TEST_DRIVER_FOLDER, "--format", "json"});
  const Json options = Json::parse(audit.out.substr(0, audit.out.find('\n')))["options"];
  for (const Json& option : options) {
    const std::string keyword = option["keyword"];
    const bool is_known = keyword == "QVDupUnit" || keyword == "QVUseSecuredPrint" ||
                          keyword == "QVUseJobAccount" || keyword.starts_with("QVEnable");
    EXPECT_TRUE(is_known || option["state"] == "unknown") << option.dump();
  }
}

TEST_F(ToolAcquire, ADeviceCanReplaceTheDocumentDirectory) {
  const auto query = Ask("query", {"--device", attributes(), "--profile", profile()});
  EXPECT_EQ(query.status, 0) << query.err;
  EXPECT_THAT(query.out, HasSubstr("QVFinisher=BKFINW1\n"));
  const auto explain =
      Ask("explain", {"QVFinisher", "--device", attributes(), "--profile", profile()});
  EXPECT_THAT(explain.out, HasSubstr("QVFinisher=BKFINW1"));
}

TEST_F(ToolAcquire, ADeviceReplacesADirectoryThatIsGiven) {
  EXPECT_EQ(Ask("query", {"--device", attributes(), "--device-info", device_info()}).status, 2);
}

TEST_F(ToolAcquire, NeedsADeviceAndAFolder) {
  const auto none = RunTool({IA_TEST_TOOL, "acquire"});
  EXPECT_EQ(none.status, 2);
  EXPECT_THAT(none.err, HasSubstr("a URI or --queue, and DIR are required"));
  const auto both =
      RunTool({IA_TEST_TOOL, "acquire", "--queue", "office-mfp", attributes(), folder(),
               "--cups-root", cups_root(), "--driver-folder", IA_TEST_DRIVER_FOLDER});
  EXPECT_EQ(both.status, 2);
  EXPECT_THAT(both.err, HasSubstr("without a URI beside --queue"));
}

TEST_F(ToolAcquire, KeepsTheAttributesOfDevicesOnly) {
  const std::string before = ReadFile(attributes());
  const auto run = Acquire({"--keep-attributes", attributes()});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("needs a device, not a file of attributes"));
  EXPECT_EQ(ReadFile(attributes()), before);
}

TEST_F(ToolAcquire, ADeviceReplacesTheDirectoryOfTheLiveQueueInADiff) {
  ASSERT_EQ(RunTool({IA_TEST_TOOL, "snapshot", root_ / "s", "--queue", "office-mfp", "--cups-root",
                     cups_root(), "--device-info", device_info()})
                .status,
            0);
  const std::vector<std::string> diff = {
      IA_TEST_TOOL,          "diff",        root_ / "s", "queue:office-mfp", "--driver-folder",
      IA_TEST_DRIVER_FOLDER, "--cups-root", cups_root(), "--device",         attributes(),
      "--profile",           profile()};
  const auto run = RunTool(diff);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("QVHardDisk: True -> False"));
  std::vector<std::string> live = diff;
  live[2] = "queue:office-mfp";
  EXPECT_EQ(RunTool(live).status, 2) << "one device is not two";
}

TEST_F(ToolAcquire, WritesNothingWhenItFails) {
  root_.Write("printer/device.attributes", "ATTR integer a b");
  const auto run = Acquire();
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("line 1: \"b\" is not a number"));
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ToolAcquire, NamesTheHostThatDoesNotAnswer) {
  const auto run = RunTool({IA_TEST_TOOL, "acquire", "ipp://user:secret@127.0.0.2:9/x", folder(),
                            "--driver-folder", IA_TEST_DRIVER_FOLDER});
  EXPECT_EQ(run.status, 13);
  EXPECT_THAT(run.err,
              StartsWith("info-analyze: error: cannot read device ipp://127.0.0.2:9/x: it does "
                         "not answer (Connection refused); "));
  EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ToolAcquire, NeedsAUriWithAHost) {
  const auto run = RunTool({IA_TEST_TOOL, "acquire", "usb://Vorel/MF", folder(), "--driver-folder",
                            IA_TEST_DRIVER_FOLDER});
  EXPECT_EQ(run.status, 13);
  EXPECT_THAT(run.err, HasSubstr("the URI does not name a host; pass ipp://HOST/ipp/print"));
}

TEST_F(ToolAcquire, HostileNamesAreShownAsText) {
  root_.Write("printer/device.attributes",
              "ATTR octetString printer-input-tray <6E616D653D1B5B324A41E280AE42FF3B>\n");
  const auto run = Acquire();
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out + run.err, Not(HasSubstr("\x1B")));
  EXPECT_THAT(run.out, HasSubstr("tray \"[2JA\\xe2\\x80\\xaeB"));
}

}  // namespace
