#include "cli/printer/queue_facts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ia::cli::FactsIn;
using ia::cli::QueueAttributes;
using ia::cli::WithoutCredentials;

constexpr char kConfiguration[] =
    "# comment\r\n"
    "<Printer first>\n  Info One\n DeviceURI usb://Vorel/X1?serial=1\n</Printer>\n"
    "Location nowhere\n"
    "<DefaultPrinter Office>\nDeviceURI\tsocket://10.0.0.1:9100 \nLocation Tower 7 \ninfo Two\n"
    "State Idle\n</DefaultPrinter>\n"
    "<Class office2>\nInfo Three\n</Class>\n";

TEST(QueueAttributes, AreThoseOfTheQueue) {
  const QueueAttributes first = FactsIn(kConfiguration, "first");
  EXPECT_EQ(first.device_uri, "usb://Vorel/X1?serial=1");
  EXPECT_EQ(first.description, "One");
  EXPECT_EQ(first.location, "");
  const QueueAttributes office = FactsIn(kConfiguration, "office");
  EXPECT_EQ(office.device_uri, "socket://10.0.0.1:9100");
  EXPECT_EQ(office.location, "Tower 7");
  EXPECT_EQ(office.description, "Two");
}

TEST(QueueAttributes, AreUnknownForOtherQueues) {
  for (const char* const queue : {"offic", "office2", "", "other"}) {
    EXPECT_EQ(FactsIn(kConfiguration, queue).device_uri, "") << queue;
    EXPECT_EQ(FactsIn(kConfiguration, queue).description, "") << queue;
  }
  EXPECT_EQ(FactsIn("", "office").device_uri, "");
  EXPECT_EQ(FactsIn("<Printer office\nInfo x", "office").description, "");
}

TEST(DeviceUri, LosesUserAndPassword) {
  EXPECT_EQ(WithoutCredentials("ipp://user:word@host:631/x"), "ipp://host:631/x");
  EXPECT_EQ(WithoutCredentials("ipp://user:w@rd@host"), "ipp://host");
  EXPECT_EQ(WithoutCredentials("smb://user@[fd00::1]/share"), "smb://[fd00::1]/share");
}

TEST(DeviceUri, KeepsTheRest) {
  for (const char* const uri : {"", "usb", "net:192.0.2.10/PDLType=kappa2", "ipp://host/a@b",
                                "ipp://host?u=a@b", "mailto:a@b", "ipp://"}) {
    EXPECT_EQ(WithoutCredentials(uri), uri);
  }
}

}  // namespace
