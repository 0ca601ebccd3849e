// Runs the real Zolnar program, with our D2XX library, against device tables
// and checks its standard output, standard error and exit status, on Linux and
// on Windows alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ProgramRun.h"

namespace plumeta {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempFolder;

// The exit status that the caller of the program reads for a status: all 32
// bits of it on Windows, the 8-bit mapping of the README on Linux.
constexpr int Exits([[maybe_unused]] std::int32_t on_windows, [[maybe_unused]] int on_linux) {
#ifdef _WIN32
  // Picked at compile time; each call writes the pair out by hand, e.g. Exits(-4, 252), since -4
  // read as an unsigned 8-bit value is 252.
  return on_windows;
#else
  return on_linux;
#endif
}

// The pad with port 7 between two other devices.
const char* const kThreeDevices = R"(# three devices
device type=5 vid=0403 pid=6015 port=12 serial=KB4712A desc="Serial Cable" manf=Kabelwerk driver=0x020c1c
device flags=2 type=5 vid=0403 pid=6001 port=7 serial=TAVEXBSB desc="Tavex Pad" manf=Tavex driver=0x020c1c
device type=8 vid=1A86 pid=7523 port=3 serial=X1 desc="Other" manf=Else driver=0x010203
)";

// flags=2 shows as HISPEED, type 5 as 232R, port 7 is padded to two characters plus a space, and
// driver 0x020c1c prints as 2.c.1c.
const char* const kPadReport =
    "COM7  VID/PID:0403/6001 HISPEED dev:232R manf:Tavex\n"
    "      sn:TAVEXBSB desc:Tavex Pad\n"
    "      FTDI Driver V2.c.1c\n\n";

class ZolnarProgram : public ::testing::Test {
 protected:
  // Runs Zolnar with the table text as its device table.
  ProgramResult Run(const std::string& table, const std::vector<std::string>& args) {
    // Writes the table into devices.txt in the temporary folder and passes its path in
    // D2XX_DEVICE_TABLE, with argv[0] "Zolnar".
    return RunProgram(ZOLNAR_PATH, "Zolnar", args, "D2XX_DEVICE_TABLE", temp.Write("devices.txt", table),
                      temp);
  }

  TempFolder temp;
};

TEST_F(ZolnarProgram, NoDeviceReportsZeroPortsAndExitsZero) {
  const std::string expected = "FTDI Library V3.2.16\nNo matching ports of 0 total FTDI ports\nExit(0)\n";
  // An empty table, a missing file and no variable at all all mean no devices.
  for (const std::optional<std::string>& table :
       {std::optional<std::string>(temp.Write("empty.txt", "# nothing here\n\n")),
        std::optional<std::string>((temp.Path() / "missing.txt").string()), std::optional<std::string>()}) {
    // Run cannot be used here, since the third case sets no variable at all.
    ProgramResult r = RunProgram(ZOLNAR_PATH, "Zolnar", {"-vid", "0403"}, "D2XX_DEVICE_TABLE", table, temp);
    EXPECT_EQ(r.out, expected) << table.value_or("(no variable)");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exitStatus, 0);
  }
}

TEST_F(ZolnarProgram, OneOfThreeMatchesWithPortSeven) {
  // Only the pad matches: the cable has pid 6015 and the third device has vid 1A86. Exactly one
  // match makes its port the exit status.
  ProgramResult r = Run(kThreeDevices, {"-vid", "0403", "-pid", "6001", "-pid", "7110"});
  EXPECT_EQ(r.out, std::string("FTDI Library V3.2.16\n") + kPadReport +
                       "1 matching of 3 total FTDI ports\n1st match is COM7\nExit(7)\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exitStatus, 7);
}

TEST_F(ZolnarProgram, TwoMatchesReportBothAndExitZero) {
  ProgramResult r = Run(kThreeDevices, {"-vid", "0403"});
  // Both matches are reported in table order, the first is named as the 1st match, and with two
  // matches the status is 0.
  EXPECT_EQ(r.out, std::string("FTDI Library V3.2.16\n") +
                       "COM12 VID/PID:0403/6015 dev:232R manf:Kabelwerk\n"
                       "      sn:KB4712A desc:Serial Cable\n"
                       "      FTDI Driver V2.c.1c\n\n" +
                       kPadReport + "2 matching of 3 total FTDI ports\n1st match is COM12\nExit(0)\n");
  EXPECT_EQ(r.exitStatus, 0);
}

TEST_F(ZolnarProgram, ATotalOfOneSaysPortWithoutS) {
  // The library line sets the library version to V1.a.0, type 99 prints as UNKNOWN, and a device
  // without a driver key reports V0.0.0.
  const std::string table = "library 0x010a00\ndevice vid=0403 pid=6001 port=4 type=99\n";
  ProgramResult match = Run(table, {});
  EXPECT_EQ(match.out,
            "FTDI Library V1.a.0\n"
            "COM4  VID/PID:0403/6001 dev:UNKNOWN manf:\n      sn: desc:\n      FTDI Driver V0.0.0\n\n"
            "1 matching of 1 total FTDI port\n1st match is COM4\nExit(4)\n");
  EXPECT_EQ(match.exitStatus, 4);
  ProgramResult none = Run(table, {"-pid", "7110"});
  // With a total of 1 the word is "port", with or without a match.
  EXPECT_EQ(none.out, "FTDI Library V1.a.0\nNo matching ports of 1 total FTDI port\nExit(0)\n");
}

TEST_F(ZolnarProgram, SilentModeWritesNothingAndKeepsTheStatus) {
  // The same table is run loud and silent, once as it stands and once with FT_EE_Read failing with
  // 4, so the status must agree in both success and failure.
  for (const char* failure : {"", "fail FT_EE_Read 4\n"}) {
    const std::string table = std::string(kThreeDevices) + failure;
    ProgramResult loud = Run(table, {"-pid", "6001"});
    ProgramResult silent = Run(table, {"-s", "-pid", "6001"});
    EXPECT_NE(loud.out, "");
    EXPECT_EQ(silent.out, "") << failure;
    EXPECT_EQ(silent.err, "");
    EXPECT_EQ(silent.exitStatus, loud.exitStatus) << failure;
  }
  // The server's own command line.
  ProgramResult server =
      Run(kThreeDevices, {"-s", "-vid", "0403", "-pid", "6001", "-pid", "7110", "-sn", "TAVEXBSB"});
  // All five criteria pick out only the pad, so the status is its port, 7, with nothing written.
  EXPECT_EQ(server.out, "");
  EXPECT_EQ(server.exitStatus, 7);
}

TEST_F(ZolnarProgram, OptionsInCapitalsActAsLowerCaseButValuesKeepTheirCase) {
  // Option names are compared without case, so this spelling matches exactly as the lower-case
  // one.
  ProgramResult upper = Run(kThreeDevices, {"-VID", "0403", "-PiD", "6001", "-SN", "TAVEXBSB", "-Manf",
                                            "Tavex", "-DESC", "Tavex Pad"});
  EXPECT_EQ(upper.exitStatus, 7);
  EXPECT_NE(upper.out.find("1 matching of 3 total FTDI ports\n"), std::string::npos);
  ProgramResult silent = Run(kThreeDevices, {"-S", "-pid", "6001"});
  EXPECT_EQ(silent.out, "");
  EXPECT_EQ(silent.exitStatus, 7);
  // Text criteria compare with case.
  for (const char* option : {"-sn", "-manf", "-desc"}) {
    // Each value differs from the pad's text only in case, so no device matches and the status is
    // 0.
    const char* value = std::string(option) == "-sn"     ? "tavexbsb"
                        : std::string(option) == "-manf" ? "TAVEX"
                                                         : "tavex pad";
    ProgramResult r = Run(kThreeDevices, {option, value});
    EXPECT_EQ(r.exitStatus, 0) << option;
    EXPECT_NE(r.out.find("No matching ports of 3 total FTDI ports\n"), std::string::npos) << option;
  }
}

TEST_F(ZolnarProgram, PortTextIsLeftAlignedInTwoCharacters) {
  struct Case {
    const char* port;
    const char* line;
  };
  for (const Case& c :
       {Case{"7", "COM7  VID/PID:"}, Case{"12", "COM12 VID/PID:"}, Case{"123", "COM123 VID/PID:"},
        Case{"0", "COM?? VID/PID:"}, Case{"-1", "COM-1 VID/PID:"}}) {
    ProgramResult r = Run(std::string("device vid=0403 pid=6001 port=") + c.port + "\n", {});
    // Skips the library version line and compares the start of the first device line.
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, std::strlen(c.line)), c.line) << c.port;
  }
}

TEST_F(ZolnarProgram, SingleMatchWithoutComPortExitsMinusOne) {
  // The added device is the only one with pid 7110, and its port of -1 becomes the status, which
  // on Linux reads as 255.
  ProgramResult r =
      Run(std::string(kThreeDevices) + "device vid=0403 pid=7110 port=-1 serial=NOPORT desc=Bare\n",
          {"-pid", "7110"});
  EXPECT_EQ(r.out,
            "FTDI Library V3.2.16\n"
            "COM-1 VID/PID:0403/7110 dev:BM manf:\n      sn:NOPORT desc:Bare\n      FTDI Driver "
            "V0.0.0\n\n"
            "1 matching of 4 total FTDI ports\n1st match is COM-1\nExit(-1)\n");
  EXPECT_EQ(r.exitStatus, Exits(-1, 255));
}

TEST_F(ZolnarProgram, DeviceThatCannotBeOpenedCountsOnlyInTheTotal) {
  const std::string pad = "device vid=0403 pid=6001 port=7 serial=TAVEXBSB\n";
  // Open statuses 2 and 3 skip the device: it adds to the total but is not reported, and the order
  // of the two lines changes nothing.
  for (const char* status : {"2", "3"}) {
    const std::string skipped = std::string("device vid=0403 pid=6001 port=9 open=") + status + "\n";
    for (const std::string& table : {skipped + pad, pad + skipped}) {
      ProgramResult r = Run(table, {"-pid", "6001"});
      EXPECT_EQ(r.exitStatus, 7) << table;
      EXPECT_NE(r.out.find("COM7 "), std::string::npos);
      EXPECT_EQ(r.out.find("COM9"), std::string::npos) << table;
      EXPECT_NE(r.out.find("1 matching of 2 total FTDI ports\n1st match is COM7\nExit(7)\n"),
                std::string::npos)
          << table;
    }
  }
  // Another open failure ends the scan with the counts gathered so far.
  ProgramResult r = Run(pad + "device vid=0403 pid=6001 port=9 open=4\n" + pad, {"-pid", "6001"});
  // Status 4 from Open stops the scan, so the second pad is never reached, yet the total of 3 from
  // the list is kept and the status is -4.
  EXPECT_EQ(r.out.substr(r.out.find("1 matching")),
            "1 matching of 3 total FTDI ports\n1st match is COM7\nExit(-4)\n");
  EXPECT_EQ(r.exitStatus, Exits(-4, 252));
}

TEST_F(ZolnarProgram, DevicesOpenElsewhereAreCountedAndNeverOpened) {
  // open=5 on them would fail the scan if they were opened.
  const std::string busy = "device flags=1 vid=0403 pid=6001 port=8 open=5\n";
  const std::string pad = "device vid=0403 pid=6001 port=7\n";
  ProgramResult one = Run(busy + pad, {});
  // One busy device adds "1 inaccessible open port." and the pad's port is still the status.
  EXPECT_EQ(one.out,
            "FTDI Library V3.2.16\n"
            "COM7  VID/PID:0403/6001 dev:BM manf:\n      sn: desc:\n      FTDI Driver V0.0.0\n\n"
            "1 matching of 2 total FTDI ports\n1st match is COM7\n1 inaccessible open port.\n"
            "Exit(7)\n");
  EXPECT_EQ(one.exitStatus, 7);
  ProgramResult two = Run(busy + busy, {});
  EXPECT_EQ(two.out,
            "FTDI Library V3.2.16\nNo matching ports of 2 total FTDI ports\n"
            "2 inaccessible open ports.\nExit(0)\n");
}

TEST_F(ZolnarProgram, NinthValueOfAListIsIgnoredAndItsArgumentReadOnItsOwn) {
  // The value after the ninth option is "-s": read on its own, it silences.
  for (const char* option : {"-manf", "-desc", "-sn", "-vid", "-pid"}) {
    std::vector<std::string> args;
    // Eight values fill the option's list; with these values the loud run prints something.
    for (int i = 0; i < 8; ++i) {
      args.push_back(option);
      args.push_back(std::string(option) == "-vid" || std::string(option) == "-pid" ? "6001" : "Tavex");
    }
    ProgramResult eight = Run(kThreeDevices, args);
    EXPECT_NE(eight.out, "") << option;
    args.push_back(option);
    // The ninth option's value is not taken, so "-s" is then read as an option of its own and
    // silences the run; the status stays the one from eight values.
    args.push_back("-s");
    ProgramResult nine = Run(kThreeDevices, args);
    EXPECT_EQ(nine.out, "") << option;
    EXPECT_EQ(nine.exitStatus, eight.exitStatus) << option;
  }
  // A ninth serial number that would match is not taken.
  std::vector<std::string> args;
  // Eight non-matching serials fill the list; the ninth, which would match the pad, is dropped, so
  // nothing matches and the status is 0.
  for (int i = 0; i < 8; ++i) args.insert(args.end(), {"-sn", "NONE"});
  args.insert(args.end(), {"-sn", "TAVEXBSB"});
  EXPECT_EQ(Run(kThreeDevices, args).exitStatus, 0);
}

TEST_F(ZolnarProgram, OptionWithoutValueAtTheEndAddsNothing) {
  for (const char* option : {"-manf", "-desc", "-sn", "-vid", "-pid"}) {
    // An option given last with no value adds no criterion, so -pid 6001 alone still picks out the
    // pad.
    ProgramResult r = Run(kThreeDevices, {"-pid", "6001", option});
    EXPECT_EQ(r.exitStatus, 7) << option;
  }
}

TEST_F(ZolnarProgram, HelpWritesTheUsageAndEndsAtOnce) {
  // The usage text goes to standard error and none of it to standard output.
  const std::string usage =
      "Zolnar V2.02\n\n"
      "Usage: Zolnar [-<option>]...\n"
      "Where -<option> is one of the following:\n"
      "\t-h : This help message\n"
      "\t-manf \"manufacturer\" : Search by Manufacturer name\n"
      "\t-pid <pid> : Search by Product ID\n"
      "\t-sn <sn> : Search by serial number\n"
      "\t-vid <vid> : Search by Vendor ID\n"
      "\t-desc \"Description\" : Search by description\n\n"
      "\t-s : Silent mode.  Returns status without screen output.\n"
      "This console application scans all the FTDI serial port devices and\n"
      "searches for ports with matching criteria specified via options on\n"
      "the command line such as Serial Number, VID, PID and Manufacturer.\n"
      "If exactly one match is found then it is returned as the exit status\n"
      "code.  If no matches or more than one match is found it returns 0.\n"
      "If an FTDI error is encountered then the error code is returned as\n"
      "the exit status code but as the negation of that error code (FTDI\n"
      "error #'s as defined by FTDI are all positive values) So to\n"
      "summarize the exit status code:\n\n"
      "  < 0 is negated FTDI error code\n"
      "  = 0 is No port found or more than one port found\n"
      "  > 0 is COM port number when matching ports is exactly one.\n";
  // -s does not silence it; -h after other options still ends the program.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-h"}, {"-s", "-pid", "6001", "-H", "-sn"}}) {
    // Both lists end the program at -h or -H with status 0, even after -s and earlier criteria;
    // the trailing -sn with no value makes no difference.
    ProgramResult r = Run(kThreeDevices, args);
    EXPECT_EQ(r.err, usage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.exitStatus, 0);
  }
  // As the value of -sn it is a serial number.
  ProgramResult value = Run(std::string(kThreeDevices) + "device pid=7110 port=5 serial=-h\n", {"-sn", "-h"});
  EXPECT_EQ(value.err, "");
  EXPECT_EQ(value.exitStatus, 5);
  EXPECT_NE(value.out.find("sn:-h desc:"), std::string::npos);
}

TEST_F(ZolnarProgram, LibraryFailureStillWritesSummaryAndExitsWithNegatedStatus) {
  struct Case {
    const char* function;
    std::string summary;  // the output after the library version line
    int exitStatus;
  };
  // After a failing call the output still has the summary and the exit line; the failure status 4
  // comes back negated.
  const std::string noMatch = "No matching ports of 3 total FTDI ports\nExit(-4)\n";
  for (const Case& c : {
           // When the list cannot be created, no total is known, so the summary reports 0 ports.
           Case{"FT_CreateDeviceInfoList", "No matching ports of 0 total FTDI ports\nExit(-4)\n",
                Exits(-4, 252)},
           Case{"FT_GetDeviceInfoList", noMatch, Exits(-4, 252)},
           Case{"FT_Open", noMatch, Exits(-4, 252)},
           Case{"FT_GetComPortNumber", noMatch, Exits(-4, 252)},
           Case{"FT_EE_Read", noMatch, Exits(-4, 252)},
           Case{"FT_Close", noMatch, Exits(-4, 252)},
       }) {
    // A "fail <function> 4" line in the table makes that library call return status 4.
    ProgramResult r = Run(std::string(kThreeDevices) + "fail " + c.function + " 4\n", {"-pid", "6001"});
    EXPECT_EQ(r.out, "FTDI Library V3.2.16\n" + c.summary) << c.function;
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.function;
  }
  // The two version calls only leave their texts empty.
  ProgramResult library = Run(std::string(kThreeDevices) + "fail FT_GetLibraryVersion 4\n", {"-pid", "6001"});
  // The version line is left with an empty version, and the first device line follows right after
  // it.
  EXPECT_EQ(library.out.substr(0, 20), "FTDI Library V\nCOM7 ");
  EXPECT_EQ(library.exitStatus, 7);
  ProgramResult driver = Run(std::string(kThreeDevices) + "fail FT_GetDriverVersion 4\n", {"-pid", "6001"});
  // Only the driver text is left empty; the status is still the pad's port.
  EXPECT_NE(driver.out.find("desc:Tavex Pad\n      FTDI Driver V\n\n"), std::string::npos);
  EXPECT_EQ(driver.exitStatus, 7);
}

TEST_F(ZolnarProgram, ExitStatusNeverTurnsIntoAnotherPort) {
  struct Case {
    std::string table;
    std::string exitLine;
    int exitStatus;
  };
  for (const Case& c : {
           // On Linux a port above 127 exits 0 and a negated status below -128 exits 255, so the
           // 8-bit status never reads as some other port: for 263 it would otherwise read as 7.
           Case{"device port=1", "Exit(1)\n", 1},
           Case{"device port=127", "Exit(127)\n", 127},
           Case{"device port=128", "Exit(128)\n", Exits(128, 0)},
           Case{"device port=200", "Exit(200)\n", Exits(200, 0)},
           Case{"device port=263", "Exit(263)\n", Exits(263, 0)},  // 263 & 0xFF would read as 7
           Case{"device port=32767", "Exit(32767)\n", Exits(32767, 0)},
           Case{"device port=-1", "Exit(-1)\n", Exits(-1, 255)},
           Case{"device\nfail FT_Open 128", "Exit(-128)\n", Exits(-128, 128)},
           Case{"device\nfail FT_Open 129", "Exit(-129)\n", Exits(-129, 255)},
           Case{"device\nfail FT_Open 249", "Exit(-249)\n", Exits(-249, 255)},  // -249 & 0xFF: 7
           // Statuses that no 32-bit negation holds: never a port.
           Case{"device\nfail FT_Open 4294967289", "Exit(-2147483648)\n", Exits(INT32_MIN, 255)},
           Case{"device\nfail FT_Open 2147483648", "Exit(-2147483648)\n", Exits(INT32_MIN, 255)},
           Case{"device\nfail FT_Open 2147483647", "Exit(-2147483647)\n", Exits(-2147483647, 255)},
       }) {
    // A table with only "device" and no criteria makes that device the single match, so its port
    // (or the forced Open failure) sets the status.
    ProgramResult r = Run(c.table + "\n", {});
    ASSERT_GE(r.out.size(), c.exitLine.size());
    // Compares only the last line, since the lines before it differ from case to case.
    EXPECT_EQ(r.out.substr(r.out.size() - c.exitLine.size()), c.exitLine) << c.table;
    EXPECT_EQ(r.exitStatus, c.exitStatus) << c.table;
  }
}

TEST_F(ZolnarProgram, MalformedTableNamesFileAndLine) {
  const std::string table = "# fine\ndevice port=7\ndevice colour=blue\n";
  ProgramResult r = Run(table, {});
  EXPECT_EQ(r.err, "d2xx: " + (temp.Path() / "devices.txt").string() + ":3: unknown key \"colour\"\n");
  // A bad table fails the library as a whole: the library version is empty, no devices are listed
  // and the status is -4.
  EXPECT_EQ(r.out, "FTDI Library V\nNo matching ports of 0 total FTDI ports\nExit(-4)\n");
  EXPECT_EQ(r.exitStatus, Exits(-4, 252));
}

TEST_F(ZolnarProgram, AFolderOrADeviceAsTableEndsWithStatus4) {
#ifdef _WIN32
  const std::vector<std::string> tables{temp.Path().string()};
#else
  // On Linux a device file is rejected too, as well as a folder; both give status 4, negated.
  const std::vector<std::string> tables{temp.Path().string(), std::string("/dev/zero")};
#endif
  for (const std::string& table : tables) {
    // RunProgram is called directly because the table is a path that Run's Write would not
    // produce.
    ProgramResult r = RunProgram(ZOLNAR_PATH, "Zolnar", {}, "D2XX_DEVICE_TABLE", table, temp);
    EXPECT_EQ(r.err, "d2xx: " + table + ": is not a regular file\n");
    EXPECT_EQ(r.out, "FTDI Library V\nNo matching ports of 0 total FTDI ports\nExit(-4)\n");
    EXPECT_EQ(r.exitStatus, Exits(-4, 252));
  }
}

}  // namespace
}  // namespace plumeta
