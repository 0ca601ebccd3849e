// The simulated fingerprint reader created by its ProgID.

#include <gtest/gtest.h>

#include <cstdlib>

#include "PadTestSupport.h"
#include "fakes/FakeIniFile.h"
#include "pad/SimulatedFingerprintReader.h"
#include "automation/Conversions.h"

namespace plumeta::pad {
namespace {

// Builds a LinuxObjectFactory on a fake INI file, fake files and a manual clock, with the pad
// window off and notes kept in a string; the only setting a test changes is the reader's bitmap
// path.
struct ReaderRig {
  explicit ReaderRig(const std::string& bmp) {
    LinuxObjectFactory::Options o;
    o.show_pad_window = false;
    o.notes = &notes;
    o.fingerprint_bmp = bmp;
    // The factory is declared last, so it is destroyed before the fakes handed to it here.
    factory = std::make_unique<LinuxObjectFactory>(ini, files, clock, o);
  }
  fakes::FakeIniFile ini;
  fakes::FakeFileSystem files;
  fakes::ManualClock clock;
  std::ostringstream notes;
  std::unique_ptr<LinuxObjectFactory> factory;
};

// The narrow path given to the rig and the char16_t name later added to the fake files must name
// the same file, or the last ConnectQuery would stay false.
TEST(LinuxObjectFactory, DactyqIsTheSimulatedReaderWhenOneIsConfigured) {
  ReaderRig rig("C:\\Fingers\\f\xc3\xa9.bmp");
  rig.files.AddFolder(u"C:\\Fingers");
  for (const char16_t* id : {u"Dactyq", u"DACTYQ", u"dactyq"}) {
    const ObjectRef reader = rig.factory->CreateObject(id);
    ASSERT_NE(dynamic_cast<fingerprint::SimulatedFingerprintReader*>(reader.get()), nullptr) << ToUtf8(id);
    // Only the folder exists so far, so every reader, whatever the ProgID's case, reports no
    // connection.
    EXPECT_FALSE(CBool(CallByName(reader, u"ConnectQuery")));
  }
  rig.files.AddFile(u"C:\\Fingers\\f\u00e9.bmp", {'B', 'M'});
  const ObjectRef reader = rig.factory->CreateObject(u"Dactyq");
  EXPECT_TRUE(CBool(CallByName(reader, u"ConnectQuery")));
  // The bytes come back as a ByteArray held in the returned variant, exactly as written to the
  // fake file.
  EXPECT_EQ(std::get<ByteArray>(CallByName(reader, u"GetBmpBufferBytes")).Bytes(),
            (std::vector<std::uint8_t>{'B', 'M'}));
  EXPECT_NE(rig.factory->CreateObject(u"Dactyq"), reader) << "each creation gives a new reader";
}

// No reader installed: creating one fails with 429, as a missing component does.
TEST(LinuxObjectFactory, WithoutAReaderDactyqFailsWith429) {
  // An empty bitmap path means no reader is configured.
  ReaderRig rig("");
  try {
    rig.factory->CreateObject(u"Dactyq");
    ADD_FAILURE() << "created";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kCannotCreateObject);
    EXPECT_EQ(e.Description(), u"ActiveX component can't create object");
  }
}

// The variable is set and removed within the test, so no other test sees it; once it is removed
// the path is empty, which makes Dactyq fail with 429.
TEST(LinuxObjectFactory, TheReadersFileComesFromTheEnvironment) {
  ::setenv("PLUMETA_FINGERPRINT_BMP", "C:\\Fingers\\finger.bmp", 1);
  EXPECT_EQ(LinuxObjectFactory::OptionsFromEnvironment().fingerprint_bmp, "C:\\Fingers\\finger.bmp");
  ::unsetenv("PLUMETA_FINGERPRINT_BMP");
  EXPECT_EQ(LinuxObjectFactory::OptionsFromEnvironment().fingerprint_bmp, "");
}

}  // namespace
}  // namespace plumeta::pad
