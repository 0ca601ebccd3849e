/*
 * Checks ParseDeviceTable, which turns table text into a library version, a failure status for
 * each exported function and an ordered list of device entries. Lines are device, library or fail,
 * and blank lines and # comments are skipped. The first malformed line yields an error with that
 * line's number and a message, and the table then keeps no devices.
 */
#include "d2xx/DeviceTable.h"

#include <gtest/gtest.h>

namespace plumeta::d2xx {
namespace {

TEST(ParseDeviceTable, ReadsDevicesInOrderWithKeysInAnyOrder) {
  // The text mixes CRLF, leading blanks, trailing comments, escaped quotes, and a # inside both a
  // quoted and an unquoted value, to show that # starts a comment only outside a value.
  ParsedTable parsed = ParseDeviceTable(
      "# comment\n"
      "\n"
      "library 0x020304   # trailing comment\r\n"
      "fail FT_EE_Read 4\n"
      "device flags=2 type=5 vid=0403 pid=6001 port=7 serial=TAVEXBSB desc=\"Tavex Pad\" "
      "manf=Tavex driver=0x020c1c open=0\n"
      "  device desc=\"say \\\"hi\\\" \\\\ #not a comment\" open=3 pid=0x7110 port=-1 "
      "serial=A#1 loc=17 mid=TX type=0x10\n"
      "device\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  const DeviceTable& t = parsed.table;
  EXPECT_EQ(t.libraryVersion, 0x020304u);
  EXPECT_EQ(t.FailureOf(Function::kEeRead), 4u);
  EXPECT_EQ(t.FailureOf(Function::kOpen), 0u);
  ASSERT_EQ(t.devices.size(), 3u);

  const DeviceEntry& pad = t.devices[0];
  EXPECT_EQ(pad.flags, 2u);
  EXPECT_EQ(pad.type, 5u);
  // vid=0403 reads as 0x0403 because vendor and product ids are hexadecimal even without 0x, while
  // loc=17 below reads as decimal 17.
  EXPECT_EQ(pad.vendorId, 0x0403);
  EXPECT_EQ(pad.productId, 0x6001);
  EXPECT_EQ(pad.port, 7);
  EXPECT_EQ(pad.serial, "TAVEXBSB");
  EXPECT_EQ(pad.description, "Tavex Pad");
  EXPECT_EQ(pad.manufacturer, "Tavex");
  EXPECT_EQ(pad.driverVersion, 0x020c1cu);
  EXPECT_EQ(pad.openStatus, 0u);

  const DeviceEntry& second = t.devices[1];
  EXPECT_EQ(second.description, "say \"hi\" \\ #not a comment");
  EXPECT_EQ(second.openStatus, 3u);
  EXPECT_EQ(second.productId, 0x7110);
  EXPECT_EQ(second.port, -1);
  EXPECT_EQ(second.serial, "A#1");
  EXPECT_EQ(second.location, 17u);
  EXPECT_EQ(second.manufacturerId, "TX");
  // type=0x10 gives 16: the 0x prefix makes the other numeric keys hexadecimal.
  EXPECT_EQ(second.type, 16u);

  // A bare device line gives zero numbers and empty texts.
  const DeviceEntry& empty = t.devices[2];
  EXPECT_EQ(empty.port, 0);
  EXPECT_EQ(empty.vendorId, 0);
  EXPECT_EQ(empty.serial, "");
}

TEST(ParseDeviceTable, DefaultsWithoutLines) {
  ParsedTable parsed = ParseDeviceTable("");
  EXPECT_FALSE(parsed.error);
  // 0x030216 is the version used when no library line is given.
  EXPECT_EQ(parsed.table.libraryVersion, 0x030216u);
  EXPECT_TRUE(parsed.table.devices.empty());
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    EXPECT_EQ(parsed.table.failures[f], 0u);
  }
}

TEST(ParseDeviceTable, EveryFunctionCanBeMadeToFail) {
  for (std::size_t f = 0; f < kFunctionCount; ++f) {
    const Function function = static_cast<Function>(f);
    // FunctionName gives the exact name a fail line must use, and f + 10 keeps each status
    // non-zero, since 0 is what FailureOf returns for a function without a fail line.
    ParsedTable parsed = ParseDeviceTable("fail " + std::string(FunctionName(function)) + " " +
                                          std::to_string(f + 10));
    ASSERT_FALSE(parsed.error) << FunctionName(function);
    EXPECT_EQ(parsed.table.FailureOf(function), f + 10);
  }
}

TEST(ParseDeviceTable, MalformedLineGivesItsNumberAndNoDevices) {
  struct Case {
    const char* line;
    const char* message;
  };
  for (const Case& c : {
           // Each key has a range: port is signed 32-bit, vid 16-bit and flags unsigned 32-bit;
           // values outside the range, with trailing text or empty are rejected with the key
           // named.
           Case{"device colour=blue", "unknown key \"colour\""},
           Case{"device port", "\"port\" is not key=value"},
           Case{"device =7", "a value without a key"},
           Case{"device desc=\"open", "a quoted value without its closing quote"},
           Case{"device desc=\"a\"b", "text right after a closing quote"},
           Case{"device desc=a\"b", "a quote inside an unquoted value"},
           Case{"device \"desc\"=a", "a quote outside a value"},
           Case{"device port=7x", "bad number \"7x\" for port"},
           Case{"device port=2147483648", "bad number \"2147483648\" for port"},
           Case{"device port=-2147483649", "bad number \"-2147483649\" for port"},
           Case{"device vid=10000", "bad number \"10000\" for vid"},
           Case{"device vid=", "bad number \"\" for vid"},
           Case{"device flags=4294967296", "bad number \"4294967296\" for flags"},
           Case{"device flags=-1", "bad number \"-1\" for flags"},
           Case{"device driver=0x", "bad number \"0x\" for driver"},
           Case{"library", "library takes one number"},
           Case{"library 1 2", "library takes one number"},
           Case{"library v3", "bad number \"v3\" for library"},
           Case{"fail FT_Open", "fail takes a function name and a status"},
           Case{"fail FT_Read 4", "unknown function \"FT_Read\""},
           Case{"fail FT_Open -4", "bad status \"-4\""},
           Case{"devices port=7", "unknown line kind \"devices\""},
           Case{"port=7", "a line must begin with device, library or fail"},
       }) {
    ParsedTable parsed = ParseDeviceTable(std::string("device port=7\n# two\n") + c.line + "\n");
    ASSERT_TRUE(parsed.error) << c.line;
    EXPECT_EQ(parsed.error->line, 3u) << c.line;
    EXPECT_EQ(parsed.error->message, c.message) << c.line;
    EXPECT_TRUE(parsed.table.devices.empty());
  }
}

}  // namespace
}  // namespace plumeta::d2xx
