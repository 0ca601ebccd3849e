// What every fingerprint reader promises (the fake and the simulated reader),
// and the simulated reader's own behaviour.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pad/SimulatedFingerprintReader.h"
#include "automation/AutomationError.h"
#include "automation/Conversions.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeFingerprintReader.h"
#include "helpers/ErrorOf.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kFinger{'B', 'M', 1, 2, 3};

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

template <class Maker>
class FingerprintReaderContract : public ::testing::Test {
 protected:
  Maker maker;
};
using Makers = ::testing::Types<FakeMaker, SimulatedMaker>;
TYPED_TEST_SUITE(FingerprintReaderContract, Makers);

using testing_support::ErrorOf;

TYPED_TEST(FingerprintReaderContract, MembersByNameWithoutCase) {
  const ObjectRef reader = this->maker.Make();
  EXPECT_TRUE(CBool(CallByName(reader, u"ConnectQuery")));
  EXPECT_TRUE(CBool(CallByName(reader, u"connectquery")));
  CallByName(reader, u"SetWindowPosMode", {std::int16_t{1}});
  CallByName(reader, u"SETWINDOWPOS", {64.0, -110.5});
  const Variant captured = CallByName(reader, u"GetBmpBufferBytes");
  ASSERT_TRUE(std::holds_alternative<ByteArray>(captured));
  EXPECT_EQ(std::get<ByteArray>(captured).Bytes(), kFinger);
  EXPECT_EQ(std::get<ByteArray>(captured).LBound(), 0);
}

TYPED_TEST(FingerprintReaderContract, AnythingElseIs438) {
  const ObjectRef reader = this->maker.Make();
  std::vector<Variant> none;
  EXPECT_EQ(ErrorOf([&] { CallByName(reader, u"Capture"); }), err::kNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { PutByName(reader, u"ConnectQuery", true); }), err::kNoSuchMember);
  EXPECT_EQ(ErrorOf([&] { reader->InvokeById(1, InvokeKind::Method, none); }), err::kNoSuchMember);
  // A member called without its arguments fails instead of reading past them.
  EXPECT_EQ(ErrorOf([&] { CallByName(reader, u"SetWindowPos", {1.0}); }), err::kInvalidProcedureCall);
}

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
