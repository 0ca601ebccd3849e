/*
 * Tests registry reads and writes and INI reads through the fake registry and INI file. Every
 * value type that is read comes back as text. Missing names or keys give an empty string without a
 * box, and every key handle that was opened is closed again.
 */
#include "support/RegistryFuncs.h"

#include "SupportFixture.h"

namespace plumeta {
namespace {

class RegistryFuncsTest : public SupportFixture {
 protected:
  // Each separator is two backslash characters, used the same way in the fake's key and in the
  // text passed to the functions.
  const std::string kKey = "SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";
  const String kKeyText = u"SOFTWARE\\\\Tavex\\\\PlumetaZEVDevice2018\\\\Properties";
  String Get(const String& name) { return RegKeyGetString(globals, kHkeyLocalMachine, kKeyText, name); }
};

TEST_F(RegistryFuncsTest, ValueTypesReadAsText) {
  auto& r = fake.registry;
  r.Set(kHkeyLocalMachine, kKey, "Three", reg::kSz, {'a', 'b', 'c', 0});
  r.Set(kHkeyLocalMachine, kKey, "NoTerminator", reg::kSz, {'a', 'b', 'c'});
  r.Set(kHkeyLocalMachine, kKey, "Empty", reg::kSz, {});
  // A byte above 127 is converted rather than copied, so 0x80 reads as the euro sign.
  r.Set(kHkeyLocalMachine, kKey, "Euro", reg::kSz, {0x80, 0});
  // DWORD bytes are little-endian and signed: FF FF FF FF reads -1, and 34 12 reads 0x1234 = 4660.
  r.Set(kHkeyLocalMachine, kKey, "MinusOne", reg::kDword, {0xFF, 0xFF, 0xFF, 0xFF});
  r.Set(kHkeyLocalMachine, kKey, "FortyTwo", reg::kDword, {42, 0, 0, 0});
  r.Set(kHkeyLocalMachine, kKey, "ShortDword", reg::kDword, {0x34, 0x12});
  // A DWORD with no bytes, or with more than four, reads as 0.
  r.Set(kHkeyLocalMachine, kKey, "EmptyDword", reg::kDword, {});
  r.Set(kHkeyLocalMachine, kKey, "LongDword", reg::kDword, {1, 0, 0, 0, 0});
  // Binary data is read as UTF-16 little-endian: 41 00 42 00 43 00 gives ABC, and a trailing odd
  // byte is dropped.
  r.Set(kHkeyLocalMachine, kKey, "Binary", reg::kBinary, {0x41, 0, 0x42, 0, 0x43, 0});
  r.Set(kHkeyLocalMachine, kKey, "OddBinary", reg::kBinary, {0x41, 0, 0x42});
  // Expandable and multi-string values both read as an empty string.
  r.Set(kHkeyLocalMachine, kKey, "Expand", reg::kExpandSz, {'%', 'X', '%', 0});
  r.Set(kHkeyLocalMachine, kKey, "Multi", reg::kMultiSz, {'a', 0, 0});
  struct Case {
    String name;
    String want;
  };
  for (const Case& c : {Case{u"Three", u"abc"}, Case{u"NoTerminator", u"abc"}, Case{u"Empty", u""},
                        Case{u"Euro", u"\u20AC"}, Case{u"MinusOne", u"-1"}, Case{u"FortyTwo", u"42"},
                        Case{u"ShortDword", u"4660"}, Case{u"EmptyDword", u"0"}, Case{u"LongDword", u"0"},
                        Case{u"Binary", u"ABC"}, Case{u"OddBinary", u"A"}, Case{u"Expand", u""},
                        Case{u"Multi", u""}, Case{u"three", u"abc"}, Case{u"Missing", u""}}) {
    // The lowercase name three still finds Three, so names are matched without regard to case.
    EXPECT_EQ(Get(c.name), c.want) << ToUtf8(c.name);
  }
  // A key that does not exist gives an empty string and shows no box.
  EXPECT_EQ(RegKeyGetString(globals, kHkeyLocalMachine, u"SOFTWARE\\\\Nowhere", u"Three"), u"");
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // No handle stays open after any of the reads, whether they succeeded or failed.
  EXPECT_EQ(r.OpenHandles(), 0u);
}

TEST_F(RegistryFuncsTest, SetStringStoresTheTextWithItsTerminator) {
  EXPECT_EQ(RegKeySetString(globals, kHkeyCurrentUser, kKeyText, u"CapWinTop", u"2895"), 0);
  const auto* v = fake.registry.Find(kHkeyCurrentUser, kKey, "CapWinTop");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->type, reg::kSz);
  // Stored one byte per character, with a single terminating zero.
  EXPECT_EQ(v->data, (std::vector<std::uint8_t>{'2', '8', '9', '5', 0}));
  // The key is created with class text 0.
  EXPECT_EQ(fake.registry.FindKey(kHkeyCurrentUser, kKey)->key_class, "0");
  EXPECT_EQ(RegKeyGetString(globals, kHkeyCurrentUser, kKeyText, u"CapWinTop"), u"2895");
  EXPECT_EQ(fake.registry.OpenHandles(), 0u);
}

TEST_F(RegistryFuncsTest, SetStringReturnsTheStatusOfAFailedCreate) {
  fake.registry.FailWith(reg::kAccessDenied);
  // A failed create returns the registry status unchanged and shows no box.
  EXPECT_EQ(RegKeySetString(globals, kHkeyCurrentUser, kKeyText, u"CapWinTop", u"1"), reg::kAccessDenied);
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(RegistryFuncsTest, IniGetStringCutsTo254CharactersAndFallsBackToTheDefault) {
  fake.ini.Set("C:\\WINDOWS\\Scrivex.ini", "LumavoLCD4X3", "Long", std::string(300, 'x'));
  fake.ini.Set("C:\\WINDOWS\\Scrivex.ini", "LumavoLCD4X3", "TabletXStart", "0");
  // Values longer than 254 characters are cut to 254.
  EXPECT_EQ(IniGetString(globals, u"C:\\WINDOWS\\Scrivex.ini", u"LumavoLCD4X3", u"Long", u""),
            String(254, u'x'));
  // An existing value is returned in place of the default; a missing entry or a missing file gives
  // the default.
  EXPECT_EQ(IniGetString(globals, u"C:\\WINDOWS\\Scrivex.ini", u"LumavoLCD4X3", u"TabletXStart", u"9"), u"0");
  EXPECT_EQ(IniGetString(globals, u"C:\\WINDOWS\\Scrivex.ini", u"LumavoLCD4X3", u"Missing", u"dflt"),
            u"dflt");
  EXPECT_EQ(IniGetString(globals, u"C:\\None.ini", u"S", u"K", u""), u"");
}

}  // namespace
}  // namespace plumeta
