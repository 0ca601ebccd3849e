// Signature output: GetImage and GetSigData on the recording pad control and
// render instance.
#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

// Checks the device's two output paths. GetImage renders the pad's pen data through a separate
// render instance into a file named from the user and the UTC clock. GetSigData hands back pen
// data, a key, a fixed path or a Base64 bitmap, chosen by the data type. The fixture starts from
// an initialized device whose pad holds 57 points and a fixed set of properties, which the render
// instance receives as eight copies between its setup calls and its justification calls. Tests
// read the render instance's recorded calls by position, so the order of the render steps is part
// of what they check. Failures appear as warning boxes carrying an error number, a method label
// and a step label.
class SignatureOutput : public DeviceFixture {
 protected:
  // Zoom on with a border of 10 makes the justification margins 10% of the logical sizes: 2000
  // gives JustifyX=200 and 600 gives JustifyY=60.
  SignatureOutput() : DeviceFixture(kInitialized) {
    // The file name takes this UTC time with the milliseconds padded to three digits, giving
    // 20240305070809045. The pad's time stamp set below is an hour later and never appears in the
    // name.
    fake.clock.utc = DateTime{2024, 3, 5, 7, 8, 9, 45};
    globals.g_Zoom = true;
    globals.g_Border = 10;
    globals.g_ImageFileFormat = 0;
    pad->SetTabletLogicalXSize(2000);
    pad->SetTabletLogicalYSize(600);
    pad->SetSigCompressionMode(1);
    pad->SetKeyString(u"DOCKEY");
    pad->SetImageTimeStamp(true);
    pad->SettimeStamp(u"2024-03-05 08:08:09");
    pad->SetEncryptionMode(0);
    pad->SetSigString(u"PZ1;2000;600;1;1;2:ABCD");
    // A nonzero point count makes GetImage render. With zero points it returns an empty name
    // without touching the render instance.
    pad->points = 57;
    // Mark sets the point from which the device log, boxes and call lists are read, so the setup
    // calls above are not seen by the checks.
    Mark();
  }

  // The render instance's calls of the eight copies, as the pad above gives them.
  static Calls Copies() {
    return {"TabletLogicalXSize=2000", "TabletLogicalYSize=600",
            "SigCompressionMode=1",    "KeyString=\"DOCKEY\"",
            "ImageTimeStamp=True",     "timeStamp=\"2024-03-05 08:08:09\"",
            "EncryptionMode=0",        "SigString=\"PZ1;2000;600;1;1;2:ABCD\""};
  }

  // Concatenates the call lists in the given order, so an expected render sequence can be written
  // as setup calls, Copies() and tail calls.
  static Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  }

  // Returns the calls made on the pad control that match one of the names (gets included).
  Calls PadCallsOf(std::initializer_list<std::string> names) const {
    // Matching is by prefix, so "TabletState" catches both the read "TabletState?" and writes such
    // as "TabletState=0". The outer loop keeps the pad's own order.
    Calls out;
    for (const auto& call : pad->AllCalls()) {
      for (const auto& name : names) {
        if (call.compare(0, name.size(), name) == 0) out.push_back(call);
      }
    }
    return out;
  }
};

// --- GetImage

TEST_F(SignatureOutput, GetImageNamesTheFileAfterUserAndUtcTimeWithTheFormatsExtension) {
  const struct {
    std::int16_t format;
    const char16_t* extension;
  } cases[] = {{0, u".bmp"}, {1, u".bmp"}, {2, u".bmp"}, {3, u".jpg"}, {4, u".jpg"},
               {5, u".tif"}, {6, u".tif"}, {7, u".wmf"}, {8, u".emf"}, {9, u".img"}};
  // Formats 0 to 2 share .bmp, 3 and 4 give .jpg, 5 and 6 give .tif, 7 gives .wmf, 8 gives .emf
  // and 9 gives .img. The render calls are cleared each round, so the indexes below count from
  // this call only.
  for (const auto& c : cases) {
    globals.g_ImageFileFormat = c.format;
    Render()->ClearCalls();
    const String expected = String(u"C:\\Tavex\\Temp\\jdoe_20240305070809045") + c.extension;
    EXPECT_EQ(device->GetImage(0, 0), expected) << c.format;
    // Index 1 follows the first ClearTablet(), so the format reaches the render instance before
    // the sizes do.
    EXPECT_EQ(Render()->Calls()[1], "ImageFileFormat=" + std::to_string(c.format));
    // The returned name is exactly the path the render instance was told to write.
    EXPECT_EQ(Render()->Calls().back(), "WriteImageFile(\"" + ToUtf8(expected) + "\")");
  }
  // Midnight on the first of January keeps its zeros.
  fake.clock.utc = DateTime{2025, 1, 1, 0, 0, 0, 7};
  // The last format left in the globals is 9, hence .img, and the milliseconds 7 are padded to
  // 007.
  EXPECT_EQ(device->GetImage(0, 0), u"C:\\Tavex\\Temp\\jdoe_20250101000000007.img");
}

TEST_F(SignatureOutput, GetImageRendersOnTheRenderInstanceInOrderAndOnlyReadsThePad) {
  const String name = device->GetImage(0, 0);
  // Host sizes of 0 give the defaults 1000 by 350. The tablet is cleared before and after the
  // sizes, and encryption is set to 0 before the eight copies. Justification and pen width come
  // last, just before the write.
  EXPECT_EQ(Render()->Calls(), Join({{"ClearTablet()", "ImageFileFormat=0", "ImageXSize=1000",
                                      "ImageYSize=350", "ClearTablet()", "EncryptionMode=0"},
                                     Copies(),
                                     {"JustifyMode=5", "JustifyX=200", "JustifyY=60", "ImagePenWidth=10",
                                      "WriteImageFile(\"C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp\")"}}));
  // pad->Calls() holds only writes and method calls, while the reads show up in AllCalls(). An
  // empty list therefore means the pad control was only read.
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_EQ(DeviceLog(), (Calls{">GetImage(XSize:0 YSize:0)",
                                "  <GetImage File='C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp'"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

// Host sizes replace the 1000 by 350 defaults, and 500 by 200 gives a pen width of 6 instead of
// 10.
TEST_F(SignatureOutput, GetImageTakesTheHostsSizeAndPenWidthFromIt) {
  device->GetImage(500, 200);
  const Calls calls = Render()->Calls();
  EXPECT_EQ(calls[2], "ImageXSize=500");
  EXPECT_EQ(calls[3], "ImageYSize=200");
  // The pen width is second to last, just before WriteImageFile.
  EXPECT_EQ(calls[calls.size() - 2], "ImagePenWidth=6");
}

TEST_F(SignatureOutput, GetImageJustifiesOnABigPadOrWithZoom) {
  const struct {
    bool zoom;
    std::int32_t logical_y;
    Calls justify;
  } cases[] = {
      {false, 3001, {"JustifyMode=5", "JustifyX=200", "JustifyY=300"}},
      {false, 3000, {"JustifyMode=0"}},
      {true, 3000, {"JustifyMode=5", "JustifyX=200", "JustifyY=300"}},
      {true, 600, {"JustifyMode=5", "JustifyX=200", "JustifyY=60"}},
  };
  // Justification is on when zoom is on or the logical Y size exceeds 3000. At exactly 3000
  // without zoom only JustifyMode=0 is sent. A Y size of 3001 gives JustifyY=300, which is 10%
  // with the fraction dropped.
  for (const auto& c : cases) {
    globals.g_Zoom = c.zoom;
    pad->SetTabletLogicalYSize(c.logical_y);
    Render()->ClearCalls();
    device->GetImage(0, 0);
    const Calls calls = Render()->Calls();
    // Between the last copy and the pen width.
    const Calls got(calls.begin() + 14, calls.end() - 2);
    // Six setup calls plus eight copies put the first justification call at index 14, and the last
    // two calls are the pen width and the write.
    EXPECT_EQ(got, c.justify) << c.zoom << " " << c.logical_y;
  }
}

// With both sizes at 30000 and a border of 10, each margin comes out as 3000 and no overflow box
// appears, although 30000 times 10 would not fit in sixteen bits.
TEST_F(SignatureOutput, JustificationMarginsDoNotOverflowSixteenBits) {
  globals.g_Border = 10;
  pad->SetTabletLogicalXSize(30000);
  pad->SetTabletLogicalYSize(30000);
  device->GetImage(0, 0);
  const Calls calls = Render()->Calls();
  EXPECT_EQ(Calls(calls.begin() + 14, calls.begin() + 17),
            (Calls{"JustifyMode=5", "JustifyX=3000", "JustifyY=3000"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(SignatureOutput, APenWidthBeyondThirtyTwoBitsIsAnOverflowAndTheImageIsStillWritten) {
  const String name = device->GetImage(0, 800000000);
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #6 PlumetaZEVDevice:IESigDevice_GetImage:700 Overflow"}));
  // A Y size of 800000000 overflows the pen-width arithmetic. The error is boxed at step 700, the
  // pen width reads as 0, and rendering still goes on to the write, so a name comes back.
  EXPECT_EQ(Render()->Int("ImagePenWidth"), 0);
  EXPECT_EQ(Render()->Calls().back(), "WriteImageFile(\"" + ToUtf8(name) + "\")");
  EXPECT_FALSE(name.empty());
}

TEST_F(SignatureOutput, GetImageWithoutInkOrWithAFailedWriteGivesNoName) {
  // A false result from WriteImageFile raises no box; it only empties the returned name.
  Render()->write_image_result = false;
  EXPECT_EQ(device->GetImage(0, 0), u"");
  EXPECT_EQ(DeviceLog().back(), "  <GetImage File=''");

  Mark();
  Render()->ClearCalls();
  // With no ink the render instance is never used, not even for ClearTablet().
  pad->points = 0;
  EXPECT_EQ(device->GetImage(0, 0), u"");
  EXPECT_TRUE(Render()->Calls().empty());
  EXPECT_EQ(DeviceLog(), (Calls{">GetImage(XSize:0 YSize:0)", "  <GetImage File=''"}));
}

TEST_F(SignatureOutput, AWriteThatRaisesIsReportedAndGivesNoName) {
  // A raising write is boxed as error 70 at step 710 and, as with a false result, the name is
  // empty.
  Render()->Fail("WriteImageFile", err::kPermissionDenied);
  EXPECT_EQ(device->GetImage(0, 0), u"");
  EXPECT_EQ(Boxes(),
            (Calls{"warning|ERROR #70 PlumetaZEVDevice:IESigDevice_GetImage:710 Permission denied"}));
  EXPECT_EQ(DeviceLog().back(), "  <GetImage File=''");
}

TEST_F(SignatureOutput, AFailingPointCountLeadsToTheRender) {
  // The failing point count is boxed at step 360 but does not stop the render, so the file is
  // still written.
  pad->Fail("numberOfTabletPoints", err::kOverflow);
  EXPECT_FALSE(device->GetImage(0, 0).empty());
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #6 PlumetaZEVDevice:IESigDevice_GetImage:360 Overflow"}));
  EXPECT_EQ(Render()->Calls().back(), "WriteImageFile(\"C:\\Tavex\\Temp\\jdoe_20240305070809045.bmp\")");
}

TEST_F(SignatureOutput, GetImageWithoutWindowOrPadControlLogsItsGuard) {
  WithoutWindow();
  EXPECT_EQ(device->GetImage(10, 20), u"");
  EXPECT_EQ(DeviceLog(),
            (Calls{">GetImage(XSize:10 YSize:20)", "  <GetImage FAIL SignCaptureForm Is Nothing"}));

  Mark();
  // Each guard returns an empty name with a FAIL line naming what is missing, before any render
  // call or box.
  WindowWithoutPadControl();
  EXPECT_EQ(device->GetImage(0, 0), u"");
  EXPECT_EQ(DeviceLog(), (Calls{">GetImage(XSize:0 YSize:0)", "  <GetImage FAIL Scrivex Is Nothing"}));
  EXPECT_TRUE(Render()->Calls().empty());
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(SignatureOutput, WithAFingerprintGetImageWritesItWhateverTheInkAndOnlyWhenItCan) {
  ASSERT_TRUE(LoadFingerprint());
  globals.g_ImageFileFormat = 3;
  const String name = device->GetImage(0, 0);
  // With a fingerprint loaded, GetImage saves the fingerprint picture itself. The name takes the
  // configured extension, .jpg for format 3, and neither the render instance nor the pad is used.
  EXPECT_EQ(name, u"C:\\Tavex\\Temp\\jdoe_20240305070809045.jpg");
  const auto bytes = fake.files.Contents(name);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 2), "BM");  // a BMP whatever the extension
  EXPECT_TRUE(Render()->Calls().empty());
  EXPECT_TRUE(pad->AllCalls().empty());  // the ink is not even looked at
  EXPECT_EQ(NewLogLines(),
            (Calls{"PlumetaZEVDevice|>GetImage(XSize:0 YSize:0)",
                   "PlumetaZEVDevice|  <GetImage File='C:\\Tavex\\Temp\\jdoe_20240305070809045.jpg'"}));
  EXPECT_TRUE(Boxes().empty());

  // A fingerprint file that cannot be written is not reported as written.
  globals.g_ImagePath = u"C:\\Missing\\";
  EXPECT_EQ(device->GetImage(0, 0), u"");
  EXPECT_EQ(DeviceLog().back(), "  <GetImage File=''");
}

// --- GetSigData

TEST_F(SignatureOutput, DataTypeZeroGivesThePenDataAndComesBackAsOne) {
  // DataType is in-out: 0 asks for pen data and is written back as 1. The pen data is the pad's
  // 23-character SigString, which the log shows only as a length.
  std::int32_t type = 0;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"PZ1;2000;600;1;1;2:ABCD");
  EXPECT_EQ(type, 1);
  // Writing the key text and then EncryptionMode=0 is the key reset that ends GetSigData.
  EXPECT_EQ(pad->Calls(), (Calls{"KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0"}));
  EXPECT_EQ(DeviceLog(), (Calls{">GetSigData(DataType:0 XSize:0,YSize0)", "  <GetSigData Len=23"}));

  Mark();
  WithoutWindow();
  type = 0;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"");
  // The guard returns before DataType is rewritten, so it stays 0.
  EXPECT_EQ(type, 0);
  EXPECT_EQ(DeviceLog(), (Calls{">GetSigData(DataType:0 XSize:0,YSize0)",
                                "  <GetSigData FAIL SignCaptureForm Is Nothing"}));
}

TEST_F(SignatureOutput, TheKeyResetWritesTheConfiguredKeyText) {
  // The key reset writes g_PadKeyString as it stands, in place of the text seen in the other
  // tests.
  globals.g_PadKeyString = u"00112233AABBCCDD";
  std::int32_t type = 1;
  device->GetSigData(type, 0, 0);
  EXPECT_EQ(pad->Calls(), (Calls{"KeyString=\"00112233AABBCCDD\"", "EncryptionMode=0"}));
}

TEST_F(SignatureOutput, TabletTypeFourIsSwitchedOffOnlyAroundTheReadingOfAnOpenTablet) {
  pad->SetTabletType(4);
  pad->SetTabletState(1);
  Mark();
  std::int32_t type = 1;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"PZ1;2000;600;1;1;2:ABCD");
  // For tablet type 4 in state 1, the state is set to 0 just around the SigString read and set
  // back to 1 afterwards, so the pad ends open.
  EXPECT_EQ(PadCallsOf({"TabletState", "SigString"}),
            (Calls{"TabletState?", "TabletState=0", "SigString?", "TabletState=1"}));
  EXPECT_EQ(pad->TabletState(), 1);

  pad->SetTabletState(0);
  Mark();
  device->GetSigData(type, 0, 0);
  // In state 0 the state is read but never written.
  EXPECT_EQ(PadCallsOf({"TabletState", "SigString"}), (Calls{"TabletState?", "SigString?"}));

  pad->SetTabletType(2);
  pad->SetTabletState(1);
  Mark();
  device->GetSigData(type, 0, 0);
  // With other tablet types the state is not even read.
  EXPECT_EQ(PadCallsOf({"TabletState", "SigString"}), (Calls{"SigString?"}));
}

TEST_F(SignatureOutput, OtherTypesGiveNothingButStillStampAndResetTheKey) {
  // With the pad's time stamp empty, the stamp step calls #80() before the key reset. Types 2, 6
  // and -1 return empty text and keep their DataType.
  pad->SettimeStamp(u"");
  for (std::int32_t type : {2, 6, -1}) {
    Mark();
    std::int32_t asked = type;
    EXPECT_EQ(device->GetSigData(asked, 0, 0), u"");
    EXPECT_EQ(asked, type);
    EXPECT_EQ(pad->Calls(), (Calls{"#80()", "KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0"})) << type;
    EXPECT_EQ(DeviceLog().back(), "  <GetSigData Len=0");
  }
  EXPECT_TRUE(Render()->Calls().empty());
}

TEST_F(SignatureOutput, TypeFourIsTheFixedPathWithOrWithoutInk) {
  for (std::int32_t points : {57, 0}) {
    pad->points = points;
    std::int32_t type = 4;
    // Type 4 returns the same fixed path whatever the point count, and nothing is written there.
    EXPECT_EQ(device->GetSigData(type, 0, 0), u"C:\\Tavex\\Temp\\tavexsigimage.bmp");
  }
  EXPECT_FALSE(fake.files.FileExists(u"C:\\Tavex\\Temp\\tavexsigimage.bmp"));
}

TEST_F(SignatureOutput, TypeFiveGivesTheShortKeyAndLogsOnlyItsLength) {
  pad->short_key = u"0123456789ABCDEF";
  std::int32_t type = 5;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"0123456789ABCDEF");
  // Type 5 adds a SigGetShortKey log line holding the key's length, 16, but never the key itself.
  EXPECT_EQ(DeviceLog(), (Calls{">GetSigData(DataType:5 XSize:0,YSize0)", "SigGetShortKey:Len=16",
                                "  <GetSigData Len=16"}));
}

TEST_F(SignatureOutput, TypeThreeRendersABase64BitmapWithAntiAliasing) {
  std::int32_t type = 3;
  // Type 3 renders as GetImage does, with two differences: anti-aliasing is set after the sizes,
  // and the image format is sent only just before the memory-buffer write. The buffer bytes are
  // then Base64-encoded.
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"Qk0=");  // the fake's buffer: "BM"
  EXPECT_EQ(Render()->Calls(),
            Join({{"ClearTablet()", "ImageXSize=1000", "ImageYSize=350", "SetAntiAliasParameters(1,300,400)",
                   "ClearTablet()", "EncryptionMode=0"},
                  Copies(),
                  {"JustifyMode=5", "JustifyX=200", "JustifyY=60", "ImagePenWidth=10", "ImageFileFormat=0",
                   "BitMapBufferWrite()", "GetBitmapBufferBytes()", "BitMapBufferClose()"}}));
  EXPECT_EQ(pad->Calls(), (Calls{"KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0"}));
  EXPECT_EQ(DeviceLog().back(), "  <GetSigData Len=4");

  Render()->ClearCalls();
  device->GetSigData(type, 500, 200);
  const Calls calls = Render()->Calls();
  EXPECT_EQ(calls[1], "ImageXSize=500");
  EXPECT_EQ(calls[2], "ImageYSize=200");
  // The three justification calls sit at indexes 14 to 16, which puts the pen width at 17. A size
  // of 500 by 200 again gives a pen width of 6.
  EXPECT_EQ(calls[17], "ImagePenWidth=6");

  // GetImage never sets anti-aliasing.
  Render()->ClearCalls();
  device->GetImage(0, 0);
  for (const auto& call : Render()->Calls())
    EXPECT_EQ(call.find("SetAntiAliasParameters"), std::string::npos);
}

TEST_F(SignatureOutput, TypeThreeTakesTheBigPadFromItsOwnValueAndRendersWithoutInkToo) {
  globals.g_Zoom = false;
  pad->points = 0;
  // Type 3 decides the big-pad case from kUnnamed3 rather than the logical Y size: 3001 turns
  // justification on even without zoom. Zero points still renders.
  pad->unnamed[pad::kUnnamed3] = std::int32_t{3001};
  std::int32_t type = 3;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"Qk0=");
  const Calls calls = Render()->Calls();
  EXPECT_EQ(Calls(calls.begin() + 14, calls.begin() + 17),
            (Calls{"JustifyMode=5", "JustifyX=200", "JustifyY=60"}));

  Render()->ClearCalls();
  pad->unnamed[pad::kUnnamed3] = std::int32_t{3000};
  pad->SetTabletLogicalYSize(4000);  // what GetImage would look at
  device->GetSigData(type, 0, 0);
  EXPECT_EQ(Render()->Calls()[14], "JustifyMode=0");
  // With JustifyMode=0 only one justification call is sent, so the pen width moves up to index 15.
  EXPECT_EQ(Render()->Calls()[15], "ImagePenWidth=10");
}

TEST_F(SignatureOutput, WithAFingerprintGetSigDataGivesTheFingerprintWithoutStampOrKeyReset) {
  ASSERT_TRUE(LoadFingerprint());
  pad->SettimeStamp(u"");
  Mark();
  std::int32_t type = 0;
  // With a fingerprint loaded, type 0 returns the fingerprint text and still rewrites DataType as
  // 1.
  EXPECT_EQ(device->GetSigData(type, 0, 0), FingerprintText());
  EXPECT_EQ(type, 1);
  type = 5;
  const String key = device->GetSigData(type, 0, 0);
  EXPECT_EQ(key.size(), 12u);
  EXPECT_EQ(key.back(), u'=');
  type = 3;
  const String framed = device->GetSigData(type, 500, 200);
  EXPECT_EQ(framed.substr(0, 2), u"Qk");
  // The type 3 bitmap starts with Qk, the encoding of BM, yet prefixing it does not rebuild the
  // stored fingerprint text.
  EXPECT_NE(u"FINGERPRINT|" + framed, FingerprintText());
  for (std::int32_t other : {4, 2}) {
    type = other;
    EXPECT_EQ(device->GetSigData(type, 0, 0), u"") << other;
  }
  // Neither the time stamp step nor the key reset runs on this path.
  EXPECT_TRUE(pad->Calls().empty());
  EXPECT_TRUE(Render()->Calls().empty());
  EXPECT_EQ(DeviceLog(), (Calls{">GetSigData(DataType:0 XSize:0,YSize0)",
                                "  <GetSigData Len=" + std::to_string(FingerprintText().size()),
                                ">GetSigData(DataType:5 XSize:0,YSize0)", "  <GetSigData Len=12",
                                ">GetSigData(DataType:3 XSize:500,YSize200)",
                                "  <GetSigData Len=" + std::to_string(framed.size()),
                                ">GetSigData(DataType:4 XSize:0,YSize0)", "  <GetSigData Len=0",
                                ">GetSigData(DataType:2 XSize:0,YSize0)", "  <GetSigData Len=0"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SignatureOutput, AFailedBufferGivesAnEmptyTextAndTheKeyIsStillReset) {
  // The failing buffer read is boxed as error 7 at step 860. Encoding what it left raises a second
  // box from Base64Encode, the result is empty, and the key reset still runs afterwards.
  Render()->Fail("GetBitmapBufferBytes", err::kOutOfMemory);
  std::int32_t type = 3;
  EXPECT_EQ(device->GetSigData(type, 0, 0), u"");
  const Calls boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "warning|ERROR #7 PlumetaZEVDevice:ISigDevice_GetSigData:860 Out of memory");
  EXPECT_EQ(boxes[1].rfind("warning|ERROR #9 Base64Funcs:Base64Encode:10 ", 0), 0u) << boxes[1];
  EXPECT_EQ(pad->Calls(), (Calls{"KeyString=\"7E3A91C4B58D26F1\"", "EncryptionMode=0"}));
  EXPECT_EQ(DeviceLog().back(), "  <GetSigData Len=0");
}

class OlderEditionOutput : public DeviceFixture {
 protected:
  // Builds the 2015 edition with 3 points, so both methods go past their ink checks.
  OlderEditionOutput() : DeviceFixture(editions::k2015, kInitialized) { pad->points = 3; }
};

TEST_F(OlderEditionOutput, GetSigDataTakesTheEditionsPrefixAndGetImageNever) {
  pad->Fail("SigString", err::kObjectNotSet);
  Render()->write_image_result = false;
  Render()->Fail("WriteImageFile", err::kPermissionDenied);
  std::int32_t type = 1;
  device->GetSigData(type, 0, 0);
  device->GetImage(0, 0);
  // The SigString read fails in both methods: at step 370 in GetSigData, and at step 590 in
  // GetImage, where it is copied to the render instance. GetSigData's label takes this edition's
  // IESigDevice_ prefix, while GetImage keeps its own. A write that both returns false and raises
  // gives one box.
  EXPECT_EQ(Boxes(),
            (Calls{"warning|ERROR #91 PlumetaZEVDevice:IESigDevice_GetSigData:370 Object variable or With "
                   "block variable "
                   "not set",
                   "warning|ERROR #91 PlumetaZEVDevice:IESigDevice_GetImage:590 Object variable or With "
                   "block variable "
                   "not set",
                   "warning|ERROR #70 PlumetaZEVDevice:IESigDevice_GetImage:710 Permission denied"}));
}

}  // namespace
}  // namespace plumeta
