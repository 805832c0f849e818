#include "cli/config/patterns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <string>

#include "cli/config/settings.h"
#include "cli/terminal/failure.h"

namespace {

using ia::cli::Complete;
using ia::cli::ExitStatus;
using ia::cli::Failure;
using ia::cli::HostOfDeviceUri;
using ia::cli::PrinterLocation;
using ia::cli::QueueWords;
using ia::cli::ReplacePatterns;
using ia::cli::Settings;
using ia::cli::SettingValue;
using testing::AllOf;
using testing::HasSubstr;

QueueWords Words(const std::string& queue, const std::string& host, const std::string& model) {
  return {.queue = queue, .host = [host] { return host; }, .model = [model] { return model; }};
}

std::string Replace(const std::string& text, const QueueWords& words = Words("office", "h", "RA")) {
  return ReplacePatterns({.text = text, .source = "SOURCE"}, words);
}

std::string FailureOf(const std::string& text, const QueueWords& words) {
  try {
    return "no failure: " + Replace(text, words);
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.status(), ExitStatus::kQueue);
    return failure.what();
  }
}

TEST(Patterns, AreReplacedWhereverTheyAre) {
  EXPECT_EQ(Replace("/var/{queue}/{host}-{model}{queue}"), "/var/office/h-RAoffice");
  EXPECT_EQ(Replace("{queue}"), "office");
}

TEST(Patterns, OtherTextInBracesStays) {
  EXPECT_EQ(Replace("/{}{Queue}{ queue}{queues}{{queue}}{queue"),
            "/{}{Queue}{ queue}{queues}{office}{queue");
}

TEST(Patterns, InWordsAreNotReplaced) {
  EXPECT_EQ(Replace("/{host}", Words("office", "{queue}", "")), "/{queue}");
}

TEST(Patterns, WordsThatAreUnknownAreFailures) {
  EXPECT_THAT(FailureOf("/{host}", Words("office", "", "RA")),
              AllOf(HasSubstr("cannot replace {host} of SOURCE: "), HasSubstr("\"office\"")));
  EXPECT_THAT(FailureOf("/{model}", Words("office", "h", "")),
              AllOf(HasSubstr("{model} of SOURCE: QVAnlz_DriverName"), HasSubstr("\"office\"")));
  EXPECT_THAT(FailureOf("/{queue}", Words("", "h", "RA")), HasSubstr("{queue} of SOURCE"));
}

TEST(Patterns, WordsThatLeadToADifferentFolderAreFailures) {
  for (const char* word : {".", "..", "/", "../../etc", "a/b", "/etc"}) {
    for (const char* pattern : {"{queue}", "{host}", "{model}"}) {
      EXPECT_THAT(FailureOf(pattern, Words(word, word, word)),
                  HasSubstr(std::string(pattern) + " of SOURCE: \"" + word +
                            "\" is not the name of one folder"));
    }
  }
  EXPECT_EQ(Replace("/{host}", Words("", "...", "")), "/...");
}

TEST(Patterns, WordsAreLookedUpOnlyWhereTheyAreNeeded) {
  const auto fail = []() -> std::string { throw Failure(ExitStatus::kQueue, "looked up"); };
  const QueueWords words = {.queue = "office", .host = fail, .model = fail};
  EXPECT_EQ(Replace("/{queue}", words), "/office");
  EXPECT_EQ(FailureOf("/{host}", words), "looked up");
}

TEST(HostOfDeviceUri, IsThatOfNetworkDevices) {
  EXPECT_EQ(HostOfDeviceUri("net:192.0.2.10/PDLType=kappa2"), "192.0.2.10");
  EXPECT_EQ(HostOfDeviceUri("net6:2001:db8::1/PDLType=kappa2"), "2001:db8::1");
  EXPECT_EQ(HostOfDeviceUri("mdns:office/PDLType=ps"), "office");
  EXPECT_EQ(HostOfDeviceUri("socket://printer.example.com:9100"), "printer.example.com");
  EXPECT_EQ(HostOfDeviceUri("ipp://user:word@printer.example.com/ipp?a=b"), "printer.example.com");
  EXPECT_EQ(HostOfDeviceUri("ipps://[2001:db8::1]:631/ipp"), "2001:db8::1");
  EXPECT_EQ(HostOfDeviceUri("dnssd://Office%20MFP._ipp._tcp.local/"),
            "Office%20MFP._ipp._tcp.local");
}

TEST(HostOfDeviceUri, IsEmptyForOtherDevicesAndTexts) {
  for (const char* uri :
       {"", "office", ":", "://", "usb://Vorel/MFP?serial=1", "USB://Vorel/MFP", "ncap_usb_cdc://x",
        "file:///dev/null", "parallel:/dev/lp0", "ipp:///", "ipp://:631", "ipp://[", "ipp://@/"}) {
    EXPECT_EQ(HostOfDeviceUri(uri), "") << uri;
  }
}

class CompleteTest : public testing::Test {
 protected:
  CompleteTest() {
    given_.queue = "office";
    given_.needs_driver = true;
    given_.needs_documents = true;
  }
  PrinterLocation CompleteFor(const std::string& model) {
    return Complete(given_, settings_,
                    {.queue = "office",
                     .host = [] { return "h"; },
                     .model =
                         [this, model] {
                           ++lookups_;
                           return model;
                         }});
  }

  PrinterLocation given_;
  Settings settings_ = {.driver_folder = SettingValue{.text = "/driver", .source = "FILE"},
                        .model_folders = {{"RA*", "/for/{model}", "FILE"}},
                        .device_info = SettingValue{.text = "/info/{queue}", .source = "FILE"},
                        .timeout = SettingValue{.text = "7", .source = "FILE"},
                        .files = {}};
  int lookups_ = 0;
};

TEST_F(CompleteTest, TakesWhatIsNotGivenFromTheSettings) {
  const PrinterLocation location = CompleteFor("RB");
  EXPECT_EQ(location.driver_folder, "/driver");
  EXPECT_EQ(location.device_info, "/info/office");
  EXPECT_EQ(location.timeout, 7);
}

TEST_F(CompleteTest, LooksUpTheModelOnce) {
  EXPECT_EQ(CompleteFor("RA-1").driver_folder, "/for/RA-1");
  EXPECT_EQ(lookups_, 1);
}

TEST_F(CompleteTest, OptionsWinAndHavePatternsToo) {
  given_.driver_folder = "/{queue}";
  given_.device_info = "/{host}";
  const PrinterLocation location = CompleteFor("RA-1");
  EXPECT_EQ(location.driver_folder, "/office");
  EXPECT_EQ(location.device_info, "/h");
  EXPECT_EQ(lookups_, 0);
}

TEST_F(CompleteTest, LeavesOutWhatIsNotNeeded) {
  given_.needs_driver = false;
  given_.needs_documents = false;
  settings_.device_info.reset();
  const PrinterLocation location = CompleteFor("");
  EXPECT_EQ(location.driver_folder, "");
  EXPECT_EQ(location.device_info, "");
}

TEST_F(CompleteTest, KeepsTheDocumentsOfASnapshot) {
  given_.snapshot = "saved";
  given_.device_info = "saved/{queue}";
  EXPECT_EQ(CompleteFor("RB").device_info, "saved/{queue}");
}

TEST_F(CompleteTest, ModelWithoutADriverFolderIsAFailureOfTheSettings) {
  settings_.driver_folder.reset();
  EXPECT_EQ(CompleteFor("RA").driver_folder, "/for/RA");
  try {
    (void)CompleteFor("RB");
    ADD_FAILURE();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.status(), ExitStatus::kUsage);
    EXPECT_THAT(failure.what(), AllOf(HasSubstr("driver folder of queue \"office\""),
                                      HasSubstr("[driver-folders] matches its model code RB")));
  }
  EXPECT_THROW((void)CompleteFor(""), Failure);
}

TEST_F(CompleteTest, WhatIsMissingIsNamedInAllItsForms) {
  settings_ = {};
  for (const char* option : {"--driver-folder", "--device-info"}) {
    given_.needs_driver = option == std::string("--driver-folder");
    try {
      (void)CompleteFor("RA");
      ADD_FAILURE() << option;
    } catch (const CLI::RequiredError& error) {
      EXPECT_THAT(error.what(), AllOf(HasSubstr(std::string(option) + " is required"),
                                      HasSubstr("set INFO_ANALYZE_D"), HasSubstr("write d"),
                                      HasSubstr("/info-analyze.conf")));
    }
  }
}

}  // namespace
