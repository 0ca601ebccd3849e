// The fingerprint reader suite against the fake and the simulated reader, and
// the simulated reader's own behaviour.

#include "contract/FingerprintReaderContract.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeFingerprintReader.h"
#include "helpers/ErrorOf.h"
#include "pad/SimulatedFingerprintReader.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& kFinger = contract::kFingerprintBytes;

// A reader that is connected and captures kFinger.
struct FakeMaker {
  std::shared_ptr<FingerprintReader> Make() {
    auto reader = std::make_shared<fakes::FakeFingerprintReader>();
    reader->captures = {ByteArray(kFinger)};
    return reader;
  }
};
struct SimulatedMaker {
  fakes::FakeFileSystem files;
  std::shared_ptr<FingerprintReader> Make() {
    files.AddFolder(u"C:\\Fingers");
    files.AddFile(u"C:\\Fingers\\f.bmp", kFinger);
    return std::make_shared<fingerprint::SimulatedFingerprintReader>(files, u"c:/fingers/F.BMP");
  }
};

}  // namespace
}  // namespace plumeta

namespace plumeta::contract {
namespace {
using Makers = ::testing::Types<FakeMaker, SimulatedMaker>;
INSTANTIATE_TYPED_TEST_SUITE_P(Linux, FingerprintReaderContract, Makers);
}  // namespace
}  // namespace plumeta::contract

namespace plumeta {
namespace {

class SimulatedReader : public ::testing::Test {
 protected:
  SimulatedReader() { files.AddFolder(u"C:\\Fingers"); }
  fakes::FakeFileSystem files;
  fingerprint::SimulatedFingerprintReader reader{files, u"C:\\Fingers\\f.bmp"};

  Bytes Capture() {
    const Variant v = reader.GetBmpBufferBytes();
    EXPECT_TRUE(std::holds_alternative<ByteArray>(v));
    const ByteArray& a = std::get<ByteArray>(v);
    EXPECT_TRUE(a.IsAllocated()) << "a capture without bytes is still an array";
    return a.Bytes();
  }
};

// Without its file the reader is not connected and a capture has no bytes;
// each capture takes the file as it is then.
TEST_F(SimulatedReader, TheFileIsTheFinger) {
  EXPECT_FALSE(CBool(reader.ConnectQuery()));
  EXPECT_TRUE(Capture().empty());
  files.AddFile(u"C:\\Fingers\\f.bmp", kFinger);
  EXPECT_TRUE(CBool(reader.ConnectQuery()));
  EXPECT_EQ(Capture(), kFinger);
  files.AddFile(u"C:\\Fingers\\f.bmp", Bytes{'B', 'M'});
  EXPECT_EQ(Capture(), (Bytes{'B', 'M'}));
  files.RemoveFile(u"C:\\Fingers\\f.bmp");
  EXPECT_TRUE(Capture().empty());
}

// A file system that fails: not connected, no bytes, nothing thrown.
TEST_F(SimulatedReader, AFailingFileSystemIsNoFinger) {
  files.AddFile(u"C:\\Fingers\\f.bmp", kFinger);
  files.FailEverything(err::kPermissionDenied);
  EXPECT_FALSE(CBool(reader.ConnectQuery()));
  EXPECT_TRUE(Capture().empty());
}

TEST_F(SimulatedReader, KeepsWhereItsWindowWouldStand) {
  reader.SetWindowPosMode(1);
  reader.SetWindowPos(64, -110.5);
  EXPECT_EQ(reader.WindowPosMode(), 1);
  EXPECT_EQ(reader.WindowX(), 64);
  EXPECT_EQ(reader.WindowY(), -110.5);
}

}  // namespace
}  // namespace plumeta
