/*
 * Checks the port finder's command-line reading and matching helpers. ParseCommandLine lower-cases
 * option words in argv itself and collects manufacturer, description, serial, vendor-id and
 * product-id criteria as pointers into argv. It stops at -h after writing help to the console's
 * error stream. ReadHexId turns id text into 16 bits, and MatchesAnyText and MatchesAnyId test a
 * value against the first count entries of a criteria list.
 */
#include "portfinder/PortCriteria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingConsole.h"

namespace plumeta::portfinder {
namespace {

// Mutable argv storage for one command line; argv[0] is "Zolnar".
class Args {
 public:
  // argv_ points into store_'s strings, so changes ParseCommandLine makes through argv show
  // through operator[]; store_ must not change after this loop.
  explicit Args(std::vector<std::string> args) : store_(std::move(args)) {
    store_.insert(store_.begin(), "Zolnar");
    for (auto& a : store_) argv_.push_back(a.data());
  }
  int argc() const { return static_cast<int>(argv_.size()); }
  char** argv() { return argv_.data(); }
  const std::string& operator[](std::size_t i) const { return store_[i]; }

 private:
  std::vector<std::string> store_;
  std::vector<char*> argv_;
};

TEST(ParseCommandLine, LowerCasesOptionsInPlaceButNotValues) {
  Args args({"-MANF", "Tavex GmbH", "-Desc", "-PAD-", "-SN", "TAVEXBSB", "-VID", "0x0403", "-PID",
             "6001", "NotAnOption", "-Unknown", "-S"});
  RecordingConsole console;
  CommandLine line = ParseCommandLine(args.argc(), args.argv(), console);
  EXPECT_EQ(args[1], "-manf");
  EXPECT_EQ(args[3], "-desc");
  EXPECT_EQ(args[4], "-PAD-");  // a value is not lower-cased, even when it begins with "-"
  // Neither the stray word nor -unknown writes anything to the error stream; both are passed over.
  EXPECT_EQ(args[11], "NotAnOption");
  EXPECT_EQ(args[12], "-unknown");
  EXPECT_EQ(args[13], "-s");

  const PortCriteria& c = line.criteria;
  ASSERT_EQ(c.manufacturerCount, 1);
  EXPECT_EQ(c.manufacturers[0], args.argv()[2]);  // the argument itself, not a copy
  ASSERT_EQ(c.descriptionCount, 1);
  EXPECT_STREQ(c.descriptions[0], "-PAD-");
  ASSERT_EQ(c.serialNumberCount, 1);
  EXPECT_STREQ(c.serialNumbers[0], "TAVEXBSB");
  ASSERT_EQ(c.vendorIdCount, 1);
  EXPECT_EQ(c.vendorIds[0], 0x0403);
  ASSERT_EQ(c.productIdCount, 1);
  EXPECT_EQ(c.productIds[0], 0x6001);
  EXPECT_TRUE(line.SilentMode);
  EXPECT_FALSE(line.helpShown);
  EXPECT_TRUE(console.errWrites.empty());
}

TEST(ParseCommandLine, HelpStopsReadingAtOnce) {
  Args args({"-pid", "6001", "-H", "-S", "-VID", "0403"});
  RecordingConsole console;
  CommandLine line = ParseCommandLine(args.argc(), args.argv(), console);
  EXPECT_TRUE(line.helpShown);
  // Silent mode stays off because -S comes after -h and is never applied.
  EXPECT_FALSE(line.SilentMode);
  EXPECT_EQ(args[4], "-S");  // arguments after -h are not read
  EXPECT_EQ(line.criteria.vendorIdCount, 0);
  ASSERT_EQ(console.errWrites.size(), 22u);  // one write per line
  EXPECT_EQ(console.errWrites[0], "Zolnar V2.02\n\n");
  EXPECT_EQ(console.errWrites[1], "Usage: Zolnar [-<option>]...\n");
  EXPECT_EQ(console.errWrites[21],
            "  > 0 is COM port number when matching ports is exactly one.\n");
}

TEST(ParseCommandLine, FullListIgnoresTheOptionAndReadsItsValueOnItsOwn) {
  std::vector<std::string> list;
  for (int i = 0; i < 8; ++i) list.insert(list.end(), {"-vid", std::to_string(i + 1)});
  // Eight -vid values fill the list; the ninth -vid is dropped, and -s, which would have been its
  // value, is read as an option and turns on silent mode.
  list.insert(list.end(), {"-vid", "-s", "-sn", "A"});
  Args args(list);
  RecordingConsole console;
  CommandLine line = ParseCommandLine(args.argc(), args.argv(), console);
  EXPECT_EQ(line.criteria.vendorIdCount, 8);
  EXPECT_EQ(line.criteria.vendorIds[7], 8);
  EXPECT_TRUE(line.SilentMode);
  EXPECT_EQ(line.criteria.serialNumberCount, 1);
}

TEST(ParseCommandLine, OptionStandingLastTakesNoValue) {
  for (const char* option : {"-manf", "-desc", "-sn", "-vid", "-pid"}) {
    Args args({option});
    RecordingConsole console;
    const PortCriteria c = ParseCommandLine(args.argc(), args.argv(), console).criteria;
    EXPECT_EQ(c.manufacturerCount + c.descriptionCount + c.serialNumberCount + c.vendorIdCount +
                  c.productIdCount,
              0)
        << option;
  }
  // No arguments at all, and no invocation name.
  RecordingConsole console;
  EXPECT_FALSE(ParseCommandLine(0, nullptr, console).helpShown);
  char help[] = "-h";
  // A null argv[0] leaves the program name empty in the help banner, hence the banner's leading
  // space.
  char* argv[] = {nullptr, help, nullptr};
  EXPECT_TRUE(ParseCommandLine(2, argv, console).helpShown);
  EXPECT_EQ(console.errWrites[0], " V2.02\n\n");
}

TEST(ReadHexId, ReadsAsHexadecimalIntoSixteenBits) {
  struct Case {
    const char* text;
    std::uint16_t want;
  };
  // Leading blanks, a sign and a 0x prefix are accepted, reading stops at the first non-hex
  // character, and only the low 16 bits are kept (12345 gives 0x2345, -1 gives 0xFFFF); text with
  // no hex digit gives 0.
  for (const Case& c :
       {Case{"0403", 0x0403}, Case{"6001", 0x6001}, Case{"0x7110", 0x7110}, Case{"0XaBc", 0xABC},
        Case{"  \t12", 0x12}, Case{"ffff", 0xFFFF}, Case{"12345", 0x2345}, Case{"-1", 0xFFFF},
        Case{"+a", 0xA}, Case{"6001zz", 0x6001}, Case{"0x", 0}, Case{"0xg", 0}, Case{"xyz", 0},
        Case{"", 0}, Case{"-", 0}}) {
    EXPECT_EQ(ReadHexId(c.text), c.want) << '"' << c.text << '"';
  }
}

TEST(Matches, EmptyListAcceptsAndOtherwiseTheWholeValueMustBeEqual) {
  const char* texts[] = {"Tavex", "Tavex Pad", "unused"};
  // A count of 0 means no criterion, so any value matches; otherwise the match is case-sensitive
  // and must cover the whole text.
  EXPECT_TRUE(MatchesAnyText("anything", texts, 0));
  EXPECT_TRUE(MatchesAnyText("Tavex Pad", texts, 2));
  EXPECT_FALSE(MatchesAnyText("tavex", texts, 2));
  EXPECT_FALSE(MatchesAnyText("Tave", texts, 2));
  EXPECT_FALSE(MatchesAnyText("Tavex Pad2", texts, 2));
  EXPECT_FALSE(MatchesAnyText("unused", texts, 2));  // only the first count entries
  // An empty value does not match a non-empty entry.
  EXPECT_FALSE(MatchesAnyText("", texts, 1));

  const std::uint16_t ids[] = {0x6001, 0x7110, 0x1234};
  EXPECT_TRUE(MatchesAnyId(0x9999, ids, 0));
  EXPECT_TRUE(MatchesAnyId(0x7110, ids, 2));
  EXPECT_FALSE(MatchesAnyId(0x1234, ids, 2));
}

}  // namespace
}  // namespace plumeta::portfinder
