// The road of one signing on our Linux pad control, the virtual pad and the Qt
// window toolkit (offscreen): a scripted signer pages through the display
// content with the LCD's "->" button, signs two strokes and taps "OK "; the host
// fetches pen data and an image inside its NewDataNotification, writes an image
// file, exports the pen data under a document hash and imports it again.
#include <gtest/gtest.h>

#include <QTest>

#include "LinuxDeviceRig.h"
#include "ink/PenDataText.h"
#include "automation/Conversions.h"
#include "helpers/LogLines.h"
#include "support/Base64Funcs.h"

namespace plumeta {
namespace {

using testing_support::LinuxDeviceRig;
using Strings = std::vector<std::string>;

// The signer: the LCD buttons sit at the left edge of the 320 x 240 LCD, "->"
// around 40 % of its height and "OK " at its foot; the strokes lie in the
// signing area right of them. Each tap is held 100 ms, and the next action
// waits until the window's pen-up timer (600 ms after the pen-down) has run.
constexpr const char* kSigner =
    "tap lcd 4,96\n"
    "wait 900\n"
    "tap lcd 4,96\n"
    "wait 900\n"
    "stroke lcd 80,150 120,120 160,170 200,130 240,160\n"
    "wait 50\n"
    "stroke lcd 90,190 170,195 260,190\n"
    "wait 50\n"
    "tap lcd 4,232\n"
    "wait 900\n";

// The width and height a BMP file's header gives.
std::pair<std::int32_t, std::int32_t> BmpSize(const std::vector<std::uint8_t>& b) {
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return {0, 0};
  auto i32 = [&](std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (b[at + 3] << 24));
  };
  return {i32(18), i32(22)};
}

String Content() {
  String text;
  for (int i = 1; i <= 20; ++i) text += u"Clause " + FromAscii(std::to_string(i)) + u" of the agreement\r\n";
  return text;
}

TEST(DeviceSigningOnLinux, OneSigningWithAScriptedSigner) {
  LinuxDeviceRig rig(kSigner);
  ASSERT_NE(rig.objects.Player(), nullptr) << rig.notes.str();
  rig.Setting(u"LCDButtons", u"1");
  rig.files.CreateFolder(u"C:\\Sig");

  ASSERT_TRUE(rig.Initialize());
  const std::weak_ptr<PlumetaZEVDevice> device_watch = rig.device;
  const std::weak_ptr<SignCaptureForm> window_watch = rig.Window();
  ASSERT_TRUE(rig.device->DetectDevice());  // opening the tablet starts the signer
  EXPECT_TRUE(rig.device->AcceptsDisplayContent());
  String content = Content();
  rig.device->SetDisplayContent(content);
  ASSERT_TRUE(rig.Window()->m_MultiPage);
  ASSERT_EQ(rig.Window()->m_PageCount, 2);
  rig.device->SetAnnotation(u"Signed for J. Doe");
  rig.device->SetTimeStamp(u"05.03.2024 08:08");
  ASSERT_TRUE(rig.device->Display());

  String pen_data, image;
  bool new_data = false;
  rig.host->During("NewDataNotification", [&] {
    std::int32_t type = 1;
    pen_data = rig.device->GetSigData(type, 0, 0);
    type = 3;
    image = rig.device->GetSigData(type, 0, 0);
    new_data = rig.device->NewDataCheck();
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.objects.Player()->Finished(); }, 60000))
      << "the signer stalled";
  // The pen-up timer's run after the tap on "OK ".
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !CBool(rig.Window()->form()->GetProperty(SignCaptureForm::kPenUpTimer, u"Enabled")); },
      10000));

  // The pages went by and Accept ran: the host was told, and the window closed (AcceptClose).
  EXPECT_EQ(rig.Window()->m_Page, 2);
  EXPECT_TRUE(new_data);
  const Strings button_states{"NextSignatureEnabled", "PreviousSignatureEnabled"};
  Strings expected;
  auto add = [&](const Strings& calls, int times) {
    for (int i = 0; i < times; ++i) expected.insert(expected.end(), calls.begin(), calls.end());
  };
  add(button_states, 1);  // Display
  add(button_states, 4);  // two taps on "->": each pen-up and each pen-up timer's run
  add(button_states, 2);  // the two strokes' pen-ups
  add(button_states, 1);  // Accept, before its event
  expected.insert(expected.end(), {"NewDataNotification", "DisplayClosing(False)"});
  add(button_states, 2);  // the pen-up after Accept and the timer's run
  EXPECT_EQ(rig.host->calls, expected);

  // The pen data holds the two strokes the signer drew, as the pad has them.
  ASSERT_FALSE(pen_data.empty());
  const ink::Signature signature = ink::DecodePenData(ToUtf8(pen_data));
  ASSERT_EQ(signature.strokes.size(), 2u);
  EXPECT_EQ(signature.strokes[0].points.size(), 5u);
  EXPECT_EQ(signature.strokes[1].points.size(), 3u);
  EXPECT_EQ(signature, rig.pad->Ink());

  // The base64 image: a BMP of 1000 x 350.
  EXPECT_EQ(BmpSize(Base64Decode(rig.globals, image).Bytes()), std::make_pair(1000, 350));

  // An image file in the image folder.
  rig.clock.utc = DateTime{2024, 3, 5, 7, 8, 9, 45};
  const String file = rig.device->GetImage(0, 0);
  EXPECT_EQ(file, u"C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp");
  EXPECT_EQ(BmpSize(rig.files.ReadBytes(file)), std::make_pair(1000, 350));

  // The signature file: exported under one document's hash, it opens under
  // that hash with the same pen data, and under another's not at all.
  ASSERT_TRUE(rig.device->SetSigData(1, pen_data, u"hash of document A"));
  ASSERT_TRUE(rig.device->SaveSigData(u"C:\\Sig\\doc.sig", u"hash of document A"));
  rig.device->ClearPadDisplay();
  EXPECT_EQ(rig.pad->numberOfTabletPoints(), 0);
  EXPECT_TRUE(rig.device->SetSigData(2, u"C:\\Sig\\doc.sig", u"hash of document A"));
  EXPECT_EQ(rig.pad->Ink(), signature);
  EXPECT_TRUE(rig.boxes.boxes.empty());
  EXPECT_FALSE(rig.device->SetSigData(2, u"C:\\Sig\\doc.sig", u"hash of document B"));
  EXPECT_EQ(rig.pad->numberOfTabletPoints(), 0);
  ASSERT_EQ(rig.boxes.boxes.size(), 1u);
  EXPECT_NE(ToUtf8(rig.boxes.boxes[0].text).find("ISigDevice_SetSigData:410 "), std::string::npos);

  // Terminate; the host lets the object go.
  rig.device->Terminate();
  rig.device.reset();
  rig.pad.reset();
  LinuxDeviceRig::FlushDeletes();
  EXPECT_TRUE(device_watch.expired());
  EXPECT_TRUE(window_watch.expired());

  // The device's lines of the road, in order.
  const Strings lines = testing_support::MessagesOf(
      testing_support::SourcesAndMessages(
          testing_support::SplitLogLines(rig.root.Read("drive_c/Tavex/Temp/Plumetajdoe261214.log"))),
      "PlumetaZEVDevice");
  const std::string data_length = std::to_string(pen_data.size());
  const std::string points = std::to_string(signature.PointCount());
  EXPECT_EQ(lines, (Strings{">Initialize Plumeta V2018.5.92.0",
                            "  <Initialize=True",
                            ">DetectDevice",
                            "  <DetectDevice=True",
                            "><AcceptsDisplayContent=True",
                            ">DisplayContent",
                            ">Display",
                            ">GetSigData(DataType:1 XSize:0,YSize0)",
                            "  <GetSigData Len=" + data_length,
                            ">GetSigData(DataType:3 XSize:0,YSize0)",
                            "  <GetSigData Len=" + std::to_string(image.size()),
                            ">NewDataCheck LastFP=False LastPoints=0 Points=" + points,
                            "  <NewDataCheck=True",
                            ">GetImage(XSize:0 YSize:0)",
                            "  <GetImage File='C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp'",
                            ">SetSigData(DataType:1 data:" + data_length + " DocHash:18)",
                            "  <SetSigData=True",
                            ">SaveSigData(SigPath:'C:\\Sig\\doc.sig')",
                            "SaveSigData() NumTabletPts " + points,
                            "  <SaveSigData=True",
                            ">ClearPadDisplay",
                            "  <ClearPadDisplay",
                            ">SetSigData(DataType:2 data:14 DocHash:18)",
                            "  <SetSigData=True",
                            ">SetSigData(DataType:2 data:14 DocHash:18)",
                            "  <SetSigData=False",
                            ">Terminate",
                            "  <Terminate"}));
}

}  // namespace
}  // namespace plumeta
