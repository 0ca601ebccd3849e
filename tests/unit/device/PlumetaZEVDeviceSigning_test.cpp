// The road of one signing, in-process on the fakes: the host creates the
// device, opens the pad, hands over the display content, shows the capture;
// the signer pages through the text on the LCD, signs and taps "OK "; the host
// fetches the result inside its NewDataNotification, loads and exports the pen
// data under a document hash, terminates and lets the object go.
#include <algorithm>

#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

// The hot spots of the LCD buttons.
constexpr std::int32_t kHotSpotOk = 1;
constexpr std::int32_t kHotSpotNext = 3;

const String kHash = u"4f1c0e5a9b7d2c3e8f6a1b0c9d8e7f6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e";
const Calls kButtonStates{"NextSignatureEnabled", "PreviousSignatureEnabled"};

// Twenty lines: two text pages of thirteen lines on a 320 x 240 LCD, then the signing page.
String TwentyLines() {
  String text;
  for (int i = 1; i <= 20; ++i) text += u"Clause " + FromAscii(std::to_string(i)) + u" of the agreement\r\n";
  return text;
}

class SigningRoad : public DeviceFixture {
 protected:
  SigningRoad() {
    Setting("LCDButtons", "1");
    fake.files.AddFolder(u"C:\\Sig");
  }

  // A tap of the pen on an LCD button; the pen-up timer then runs out
  // (600 ms after the pen-down) and so does the activity timer.
  void Tap(std::int32_t hot_spot) {
    pad->touched_hot_spots = {hot_spot};
    pad->RaisePenDown();
    pad->touched_hot_spots.clear();
    pad->RaisePenUp();
    if (Form()) Form()->Advance(700);
  }

  // A stroke in the signing area that leaves the pad with `points` points.
  void Stroke(std::int32_t points) {
    pad->RaisePenDown();
    pad->points = points;
    pad->RaisePenUp();
  }

  // The messages of the window's pen lines since Mark().
  Calls PenLines() const {
    Calls out;
    for (const std::string& line : NewLogLines()) {
      if (line.starts_with("SignCaptureForm|PEN_")) out.push_back(line.substr(line.find('|') + 1));
    }
    return out;
  }
};

TEST_F(SigningRoad, OneSigningFromCreationToRelease) {
  // 1-2. Creation step and Initialize with the recording host.
  Create();
  ASSERT_TRUE(device->Initialize(host));
  const std::weak_ptr<PlumetaZEVDevice> device_watch = device;
  const std::weak_ptr<SignCaptureForm> window_watch = Window();

  // 3. The pad: an LCD of 320 x 240.
  ASSERT_TRUE(device->DetectDevice());
  EXPECT_EQ(Window()->AnnotationFontHeight(), 19);

  // 4. Display content, annotation and time stamp.
  EXPECT_TRUE(device->AcceptsDisplayContent());
  String content = TwentyLines();
  device->SetDisplayContent(content);
  EXPECT_TRUE(Window()->m_MultiPage);
  EXPECT_EQ(Window()->m_PageCount, 2);
  device->SetAnnotation(u"Signed for J. Doe");
  device->SetTimeStamp(u"05.03.2024 08:08");
  EXPECT_EQ(device->TimeStamp(), u"05.03.2024 08:08");

  // 5. Display: the first text page with its "->" button; the window stays
  // hidden (HideCapWin is on by default).
  ASSERT_TRUE(device->Display());
  EXPECT_FALSE(Form()->Visible());
  EXPECT_EQ(Window()->m_Page, 0);
  EXPECT_FALSE(Window()->OnSigningPage());
  EXPECT_EQ(Form()->Property(u"m_CmdAccept", u"Enabled"), Variant(false));

  // 6. The signer pages forward twice to the signing page.
  Mark();
  Tap(kHotSpotNext);
  EXPECT_EQ(Window()->m_Page, 1);
  Tap(kHotSpotNext);
  EXPECT_EQ(Window()->m_Page, 2);
  EXPECT_TRUE(Window()->OnSigningPage());
  EXPECT_EQ(Form()->Property(u"m_CmdAccept", u"Enabled"), Variant(true));
  // Each tap: the real pen-up, then the pen-up timer's run; each tells the device.
  EXPECT_EQ(PenLines(), (Calls{"PEN_DOWN LcdClear=False", "PEN_UP", "PEN_UP", "PEN_DOWN LcdClear=False",
                               "PEN_UP", "PEN_UP"}));
  Calls expected_callbacks;
  for (int i = 0; i < 4; ++i)
    expected_callbacks.insert(expected_callbacks.end(), kButtonStates.begin(), kButtonStates.end());
  EXPECT_EQ(host->calls, expected_callbacks);

  // The signer signs; the host polls between the strokes.
  pad->SetSigString(u"PZ1;2000;1000;0;2;60:ink");
  Mark();
  Stroke(60);
  EXPECT_TRUE(device->NewDataCheck());
  EXPECT_TRUE(device->ActivelySigning());
  Stroke(120);

  // 7-8. "OK ": the host fetches the result inside its NewDataNotification.
  String pen_data, image;
  bool active = false, new_data = false;
  std::int32_t type_seen = 0;
  host->During("NewDataNotification", [&] {
    std::int32_t type = 1;
    pen_data = device->GetSigData(type, 0, 0);
    type = 3;
    image = device->GetSigData(type, 0, 0);
    type_seen = type;
    active = device->ActivelySigning();
    new_data = device->NewDataCheck();
  });
  Tap(kHotSpotOk);
  EXPECT_EQ(pen_data, u"PZ1;2000;1000;0;2;60:ink");
  EXPECT_EQ(image, u"Qk0=");  // the fake render instance's buffer, "BM"
  EXPECT_EQ(type_seen, 3);
  EXPECT_TRUE(active);
  EXPECT_TRUE(new_data);
  // The render instance got the time stamp and the ink, not the annotation.
  EXPECT_EQ(Render()->Str("timeStamp"), u"05.03.2024 08:08");
  EXPECT_EQ(Render()->Int("ImageTimeStamp"), 1);
  EXPECT_EQ(Render()->Str("AnnotationText"), u"");
  EXPECT_EQ(pad->Str("AnnotationText"), u"Signed for J. Doe");
  // Accept closes the window (AcceptClose is on by default).
  EXPECT_EQ(host->calls,
            (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled",  // pen-up of stroke 1
                   "NextSignatureEnabled", "PreviousSignatureEnabled",  // pen-up of stroke 2
                   "NextSignatureEnabled", "PreviousSignatureEnabled",  // Accept, before its event
                   "NewDataNotification", "DisplayClosing(False)", "NextSignatureEnabled",
                   "PreviousSignatureEnabled",                             // the pen-up after Accept
                   "NextSignatureEnabled", "PreviousSignatureEnabled"}));  // the pen-up timer's run
  EXPECT_EQ(PenLines(), (Calls{"PEN_DOWN LcdClear=False", "PEN_UP", "PEN_DOWN LcdClear=False", "PEN_UP",
                               "PEN_DOWN LcdClear=False", "PEN_UP", "PEN_UP"}));

  // The host loads the pen data under the document's hash and exports it.
  Mark();
  pad->load_points = 120;
  EXPECT_TRUE(device->SetSigData(1, pen_data, kHash));
  EXPECT_EQ(device->m_SavedSigString, pen_data);
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\doc.sig", kHash));
  // The window-less controls: the render instance, then the export instance.
  ASSERT_EQ(window_less.size(), 2u);
  EXPECT_EQ(window_less[1]->Calls(),
            (Calls{"SetKey(\"" + ToUtf8(kHash) + "\")", "EncryptionMode=2",
                   "SigString=\"" + ToUtf8(pen_data) + "\"", "ExportSigFile(\"C:\\Sig\\doc.sig\")"}));

  // 10. Terminate, then the host lets the object go.
  device->Terminate();
  EXPECT_FALSE(Window());
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));  // SetSigData's
  device.reset();
  EXPECT_TRUE(device_watch.expired());
  EXPECT_TRUE(window_watch.expired());
  EXPECT_EQ(fake.forms.Last(), nullptr);
  for (const auto& entry : globals.g_LcdButtons) EXPECT_FALSE(entry);
  // The pad control outlives them; its late pen events reach nothing.
  pad->ClearCalls();
  host->calls.clear();
  pad->RaisePenDown();
  pad->RaisePenUp();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(Boxes().empty());

  // The device's lines of the whole road, in order.
  log_mark = 0;
  const std::string data_length = std::to_string(pen_data.size());
  EXPECT_EQ(DeviceLog(), (Calls{">Initialize Plumeta V2018.5.92.0",
                                "  <Initialize=True",
                                ">DetectDevice",
                                "  <DetectDevice=True",
                                "><AcceptsDisplayContent=True",
                                ">DisplayContent",
                                ">Display",
                                ">NewDataCheck LastFP=False LastPoints=0 Points=60",
                                "  <NewDataCheck=True",
                                ">ActivelySigning",
                                "  <ActivelySigning=True",
                                ">GetSigData(DataType:1 XSize:0,YSize0)",
                                "  <GetSigData Len=" + data_length,
                                ">GetSigData(DataType:3 XSize:0,YSize0)",
                                "  <GetSigData Len=4",
                                ">ActivelySigning",
                                "  <ActivelySigning=True",
                                ">NewDataCheck LastFP=False LastPoints=60 Points=120",
                                "  <NewDataCheck=True",
                                ">SetSigData(DataType:1 data:" + data_length + " DocHash:64)",
                                "  <SetSigData=True",
                                ">SaveSigData(SigPath:'C:\\Sig\\doc.sig')",
                                "SaveSigData() NumTabletPts 0",
                                "  <SaveSigData=True",
                                ">Terminate",
                                "  <Terminate"}));
}

// The host ends everything from inside its NewDataNotification after an
// "OK " tap: the window's pen-up handler and Accept action are still on the
// stack and finish on objects that are kept alive, quietly.
TEST_F(SigningRoad, TheHostTerminatesAndDropsTheDeviceInsideNewDataNotification) {
  Create();
  ASSERT_TRUE(device->Initialize(host));
  ASSERT_TRUE(device->DetectDevice());
  ASSERT_TRUE(device->Display());
  const std::weak_ptr<PlumetaZEVDevice> device_watch = device;
  const std::weak_ptr<SignCaptureForm> window_watch = Window();
  Stroke(40);
  Form()->Focus(u"m_CmdAccept");  // the window has an active control: Terminate shuts the pad down
  Mark();

  String pen_data;
  host->During("NewDataNotification", [&] {
    std::int32_t type = 1;
    pen_data = device->GetSigData(type, 0, 0);
    device->Terminate();
    device.reset();
  });
  Tap(kHotSpotOk);
  EXPECT_TRUE(device_watch.expired());
  EXPECT_TRUE(window_watch.expired());
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled", "NewDataNotification"}));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(DeviceLog(), (Calls{">GetSigData(DataType:1 XSize:0,YSize0)", "  <GetSigData Len=0", ">Terminate",
                                "  <Terminate"}));
  EXPECT_TRUE(globals.g_Terminating);
  // Terminate shut the pad down; the pen-up that was running then ended its
  // own steps on the pad control it still holds.
  EXPECT_EQ(CallsFrom(pad->Calls(), "SetPenEventMask(0)"),
            (Calls{"SetPenEventMask(0)", "KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0",
                   "SigCompressionMode=0", "ClearTablet()", "#109(1)", "SetPenEventMask(3)"}));
  // Later pen events reach nothing.
  pad->ClearCalls();
  pad->RaisePenDown();
  pad->RaisePenUp();
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace plumeta
