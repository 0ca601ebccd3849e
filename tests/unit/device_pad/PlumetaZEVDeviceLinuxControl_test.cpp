// The device's signature output and signature files on our Linux pad control:
// real pen data, keys, signature files and images, no fake pad.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "LinuxDeviceRig.h"
#include "ink/PenDataText.h"
#include "support/Base64Funcs.h"

namespace plumeta {
namespace {

using testing_support::LinuxDeviceRig;

// Three strokes of forty points each on a 2000 x 600 logical area: stroke s starts at x 100 + 500s
// and time 800s and steps 10 in x and time, while y = 150 + (i * 37 mod 300) stays within
// 150..449.
ink::Signature Sample() {
  ink::Signature sig;
  sig.logical_width = 2000;
  sig.logical_height = 600;
  for (int s = 0; s < 3; ++s) {
    sig.strokes.emplace_back();
    for (int i = 0; i < 40; ++i)
      sig.strokes.back().points.push_back(
          ink::InkPoint{100 + s * 500 + i * 10, 150 + (i * 37 % 300), s * 800 + i * 10});
  }
  return sig;
}

// The width and height a BMP file's header gives.
std::pair<std::int32_t, std::int32_t> BmpSize(const std::vector<std::uint8_t>& b) {
  // Reads a little-endian 32-bit field; 18 and 22 are the width and height offsets of the BMP
  // header.
  auto i32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
  };
  return {i32(18), i32(22)};
}

class DeviceOnLinuxControl : public ::testing::Test {
 protected:
  // Each test needs the created device and rig.pad; a failed Initialize stops the test here.
  void SetUp() override { ASSERT_TRUE(rig.Initialize()); }

  LinuxDeviceRig rig;
  const String pen_data = FromUtf8(ink::EncodePenData(Sample(), 0));
};

TEST_F(DeviceOnLinuxControl, ASignatureFileOpensUnderItsOwnDocumentHashOnly) {
  auto& device = *rig.device;
  rig.files.CreateFolder(u"C:\\Sig");
  ASSERT_TRUE(device.SetSigData(1, pen_data, u"document hash A"));
  EXPECT_EQ(rig.pad->Ink(), Sample());
  ASSERT_TRUE(device.SaveSigData(u"C:\\Sig\\doc.sig", u"document hash A"));
  const auto file = rig.files.ReadBytes(u"C:\\Sig\\doc.sig");
  ASSERT_GT(file.size(), 6u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 5), "PZSIG");

  rig.pad->ClearTablet();
  // Type 2 takes a signature file's path instead of pen text; it opens only under the hash it was
  // saved with.
  EXPECT_TRUE(device.SetSigData(2, u"C:\\Sig\\doc.sig", u"document hash A"));
  EXPECT_EQ(rig.pad->Ink(), Sample());
  EXPECT_EQ(rig.pad->SigString(), pen_data);  // the key reset leaves plain, uncompressed pen data
  EXPECT_TRUE(rig.boxes.boxes.empty());

  // Under another document's hash the file does not open: nothing is loaded.
  EXPECT_FALSE(device.SetSigData(2, u"C:\\Sig\\doc.sig", u"document hash B"));
  // The failed load leaves the pad empty and clears the saved pen string, and reports one error
  // box.
  EXPECT_EQ(rig.pad->numberOfTabletPoints(), 0);
  EXPECT_EQ(device.m_SavedSigString, u"");
  ASSERT_EQ(rig.boxes.boxes.size(), 1u);
  EXPECT_EQ(ToUtf8(rig.boxes.boxes[0].text),
            "ERROR #" + std::to_string(pad::padErr::kSigFile) +
                " PlumetaZEVDevice:ISigDevice_SetSigData:410 Scrivex: the signature file cannot be read: "
                "signature file: wrong key or damaged data");
}

TEST_F(DeviceOnLinuxControl, APipeGivenAsSignatureFileIsNotWaitedOn) {
  std::filesystem::create_directories(rig.root.Path() / "drive_c" / "Sig");
  // A named pipe stands where the file is expected; the call must return false instead of blocking
  // on it, and the ink set before stays on the pad.
  ASSERT_EQ(::mkfifo((rig.root.Path() / "drive_c" / "Sig" / "pipe.sig").c_str(), 0600), 0);
  rig.pad->SetSigString(pen_data);
  EXPECT_FALSE(rig.device->SetSigData(2, u"C:\\Sig\\pipe.sig", u"document hash A"));
  EXPECT_EQ(rig.pad->Ink(), Sample());
}

TEST_F(DeviceOnLinuxControl, GetImageWritesTheImageFileAndGetSigDataAnImageInBase64) {
  rig.pad->SetSigString(pen_data);
  // The image file is named from the user and this UTC time to the millisecond: 2024-03-05
  // 07:08:09.045 gives 20240305070809045.
  rig.clock.utc = DateTime{2024, 3, 5, 7, 8, 9, 45};
  const String name = rig.device->GetImage(0, 0);
  EXPECT_EQ(name, u"C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp");
  const auto file = rig.files.ReadBytes(name);
  ASSERT_GT(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(BmpSize(file), std::make_pair(1000, 350));

  std::int32_t type = 3;
  const String text = rig.device->GetSigData(type, 500, 200);
  // The Base64 text decodes to a BMP whose header carries the requested 500 x 200.
  const ByteArray bytes = Base64Decode(rig.globals, text);
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(BmpSize(bytes.Bytes()), std::make_pair(500, 200));
  EXPECT_TRUE(rig.boxes.boxes.empty());
}

}  // namespace
}  // namespace plumeta
