// Loading and exporting signature data: SetSigData and SaveSigData on the
// recording pad control and export instances.
#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

// Checks SetSigData, which loads pen data into the pad control from text (type 1) or a file (type
// 2), and SaveSigData, which writes the device's kept pen data through a freshly created export
// instance. Loading sets the document hash as the key with encryption mode 2, then reads the pad's
// SigString back into m_SavedSigString, and ends with the key reset and compression mode 0.
// SaveSigData sets the same key on the export instance, exports m_SavedSigString and empties it
// only on success. Text or files starting with the upper-case FINGERPRINT| prefix instead show a
// fingerprint in place of the pad control.
const std::string kKeyReset = "KeyString=\"7E3A91C4B58D26F1\"";
// 23 characters long, matching the data:23 in the log.
const String kPenData = u"PZ1;2000;600;1;1;2:ABCD";
// 64 characters long, logged only as DocHash:64.
const String kHash = u"4f1c0e5a9b7d2c3e8f6a1b0c9d8e7f6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e";

class SignatureData : public DeviceFixture {
 protected:
  SignatureData() : DeviceFixture(kInitialized) {
    pad->load_points = 5;
    fake.files.AddFolder(u"C:\\Sig");
    // Each SaveSigData creates its export object through this factory. Each instance is kept in
    // exporters so its calls can be read, and it takes export_result as it is at that moment.
    fake.objects.Register(kPadProgIdExport, [this] {
      exporters.push_back(std::make_shared<fakes::FakePadControl>());
      exporters.back()->export_result = export_result;
      return exporters.back();
    });
  }

  // The log must never show pen data, paths given as data, or hashes.
  void ExpectNothingSecretLogged() const {
    // Scans every log line, not just the new ones; ABCD is the tail of kPenData.
    for (const auto& line : LogLines()) {
      EXPECT_EQ(line.find(ToUtf8(kHash)), std::string::npos) << line;
      EXPECT_EQ(line.find("ABCD"), std::string::npos) << line;
    }
  }

  // What ExportSigFile reports on the next instance created; it must be set before the SaveSigData
  // that should see it.
  bool export_result = true;
  std::vector<std::shared_ptr<fakes::FakePadControl>> exporters;
};

// --- SetSigData

TEST_F(SignatureData, PenDataTextIsLoadedUnderTheHashAndKeptSealed) {
  // Compression mode 1 is overwritten with 0 both before the text is loaded and again at the end.
  pad->SetSigCompressionMode(1);
  Mark();
  EXPECT_TRUE(device->SetSigData(1, kPenData, kHash));
  // The fingerprint cleared (the pad control shown again), the text loaded
  // under the hash, then the common end: the pen data kept, the key reset.
  EXPECT_EQ(pad->AllCalls(),
            (Calls{"Visible=True", "ClearTablet()", kKeyReset, "EncryptionMode=0", "SigCompressionMode=0",
                   "SigString=\"PZ1;2000;600;1;1;2:ABCD\"", "SetKey(\"" + ToUtf8(kHash) + "\")",
                   "EncryptionMode=2", "numberOfTabletPoints?", "TabletType?", "SigString?", kKeyReset,
                   "EncryptionMode=0", "SigCompressionMode=0",
                   // SetButtonStates (no AcceptLogic): the point count for the Fingerprint button
                   "numberOfTabletPoints?"}));
  // Read while the key was in force: what the pad gave under encryption mode 2.
  EXPECT_EQ(device->m_SavedSigString, kPenData);
  // After a pen-data load the host is asked about the next and previous signature buttons.
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  EXPECT_EQ(NewLogLines(), (Calls{"PlumetaZEVDevice|>SetSigData(DataType:1 data:23 DocHash:64)",
                                  "PlumetaZEVDevice|  <SetSigData=True"}));
  EXPECT_TRUE(Boxes().empty());
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, TheResultIsWhetherThePadHoldsInkAfterwards) {
  // An empty text clears the pad and loads nothing.
  EXPECT_FALSE(device->SetSigData(1, u"", kHash));
  // An empty text gives false because the pad holds no ink afterwards.
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData=False");
  // A load that fails is reported; the result still comes from the pad.
  pad->Fail("SetKey", err::kInvalidProcedureCall);
  Mark();
  // The SetKey failure is boxed at step 580, yet the result is true because the pad reports points
  // after the load.
  EXPECT_TRUE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(
      Boxes(),
      (Calls{
          "warning|ERROR #5 PlumetaZEVDevice:ISigDevice_SetSigData:580 Invalid procedure call or argument"}));
}

TEST_F(SignatureData, OnlyAnUpperCasePrefixMakesFingerprintData) {
  const String lower = u"fingerprint|Qk0=";
  EXPECT_TRUE(device->SetSigData(1, lower, kHash));
  // Index 5 is the text path's SigString write, so the lower-case prefix reached the pad as
  // ordinary pen data.
  EXPECT_EQ(pad->Calls()[5], "SigString=\"fingerprint|Qk0=\"");
  EXPECT_FALSE(Window()->FingerprintIsLoaded());
}

TEST_F(SignatureData, FingerprintTextThatDoesNotLoadIsNotReportedAsLoaded) {
  device->m_SavedSigString = u"KEPT";
  // The prefix alone carries no picture, so the fingerprint does not load and m_SavedSigString is
  // left untouched.
  EXPECT_FALSE(device->SetSigData(1, u"FINGERPRINT|", kHash));
  EXPECT_FALSE(Window()->FingerprintIsLoaded());
  // Shown and cleared again: no key reset, nothing loaded as pen data.
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "Visible=False", "Visible=True"}));
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, FingerprintTextIsShownAndSetsTheButtons) {
  device->m_SavedSigString = u"KEPT";
  EXPECT_TRUE(device->SetSigData(1, FingerprintText(), kHash));
  EXPECT_TRUE(Window()->FingerprintIsLoaded());
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  // Cleared, then shown in place of the pad control; no key reset.
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "Visible=False"}));
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  // The Fingerprint button is disabled while a fingerprint is shown.
  EXPECT_EQ(Form()->Property(u"m_CmdFingerprint", u"Enabled"), Variant(false));
  EXPECT_EQ(DeviceLog(),
            (Calls{">SetSigData(DataType:1 data:" + std::to_string(FingerprintText().size()) + " DocHash:64)",
                   "  <SetSigData=True"}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SignatureData, ASignatureFileIsImportedUnderTheHash) {
  // The file is read for its prefix and then imported by path, not by contents.
  fake.files.AddFile(u"C:\\Sig\\a.sig", {'P', 'Z', 'S', 'I', 'G', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  pad->SetSigCompressionMode(1);
  Mark();
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\a.sig", kHash));
  // No compression mode before the import, unlike the text path.
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "ClearTablet()", kKeyReset, "EncryptionMode=0",
                                 "SetKey(\"" + ToUtf8(kHash) + "\")", "EncryptionMode=2",
                                 "ImportSigFile(\"C:\\Sig\\a.sig\")", kKeyReset, "EncryptionMode=0",
                                 "SigCompressionMode=0"}));
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  // data:12 is the length of the path, not of the file.
  EXPECT_EQ(DeviceLog(), (Calls{">SetSigData(DataType:2 data:12 DocHash:64)", "  <SetSigData=True"}));
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, AMissingFileLoadsNothing) {
  device->m_SavedSigString = u"KEPT";
  pad->points = 9;
  // A missing file ends after the fingerprint is cleared, with no host notification and the point
  // count untouched.
  EXPECT_FALSE(device->SetSigData(2, u"C:\\Sig\\none.sig", kHash));
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True"}));  // only the fingerprint cleared
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(pad->points, 9);
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, OnlyARegularFileOfAtMostSixteenMebibytesIsRead) {
  fake.files.AddSpecialFile(u"C:\\Sig\\pipe.sig");
  // 16 << 20 is 16777216, so this file is one byte too large. Both cases are boxed as error 75 at
  // step 210 before anything reaches the pad.
  fake.files.AddFile(u"C:\\Sig\\big.sig", std::vector<std::uint8_t>((16u << 20) + 1, 'x'));
  const struct {
    const char16_t* path;
    const char* error;
  } cases[] = {
      {u"C:\\Sig\\pipe.sig", "not a regular file"},
      {u"C:\\Sig\\big.sig", "the file holds more than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    device->m_SavedSigString = u"KEPT";
    pad->points = 9;
    Mark();
    EXPECT_FALSE(device->SetSigData(2, c.path, kHash));
    EXPECT_EQ(Boxes(), (Calls{std::string("warning|ERROR #75 PlumetaZEVDevice:ISigDevice_SetSigData:210 "
                                          "Path/File access error: ") +
                              c.error}));
    EXPECT_EQ(pad->Calls(), (Calls{"Visible=True"}));
    EXPECT_EQ(pad->points, 9);
    EXPECT_EQ(device->m_SavedSigString, u"KEPT");
    EXPECT_EQ(DeviceLog().back(), "  <SetSigData=False");
  }
}

TEST_F(SignatureData, AFileShorterThanThePrefixIsReportedAndImported) {
  fake.files.AddFile(u"C:\\Sig\\short.sig", {'P', 'Z'});
  // Two bytes are fewer than the prefix, so the read boxes error 62 at step 240. The file is still
  // imported, at index 6 after the key is set.
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\short.sig", kHash));
  EXPECT_EQ(Boxes(),
            (Calls{"warning|ERROR #62 PlumetaZEVDevice:ISigDevice_SetSigData:240 Input past end of file"}));
  EXPECT_EQ(pad->Calls()[6], "ImportSigFile(\"C:\\Sig\\short.sig\")");
}

TEST_F(SignatureData, AFingerprintFileIsShownWithoutKeyResetOrButtons) {
  const std::string text = ToUtf8(FingerprintText());
  fake.files.AddFile(u"C:\\Sig\\finger.fp", std::vector<std::uint8_t>(text.begin(), text.end()));
  // Unlike fingerprint text, a fingerprint file neither resets the key nor notifies the host.
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\finger.fp", kHash));
  EXPECT_TRUE(Window()->FingerprintIsLoaded());
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "Visible=False"}));
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData=True");
}

TEST_F(SignatureData, AFingerprintFileThatGivesNoPictureIsNeitherKeptNorImported) {
  fake.files.AddFile(u"C:\\Sig\\bad.fp",
                     {'F', 'I', 'N', 'G', 'E', 'R', 'P', 'R', 'I', 'N', 'T', '|', 'Q', 'k', '0', '='});
  pad->points = 9;
  // The pad control is shown, hidden and shown again, and its points stay at 9.
  EXPECT_FALSE(device->SetSigData(2, u"C:\\Sig\\bad.fp", kHash));
  EXPECT_FALSE(Window()->FingerprintIsLoaded());
  EXPECT_EQ(pad->Calls(), (Calls{"Visible=True", "Visible=False", "Visible=True"}));
  EXPECT_EQ(pad->points, 9);
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, OtherTypesOnlyKeepThePadsPenDataAndResetTheKey) {
  pad->SetSigString(u"ON THE PAD");
  for (std::int32_t type : {0, 5}) {
    // Type 0 with 0 points gives false and type 5 with 4 points gives true. The result follows the
    // pad's ink, and the given data is ignored.
    pad->points = type == 0 ? 0 : 4;
    Mark();
    EXPECT_EQ(device->SetSigData(type, kPenData, kHash), type == 5);
    EXPECT_EQ(pad->Calls(), (Calls{kKeyReset, "EncryptionMode=0", "SigCompressionMode=0"}));
    // m_SavedSigString comes from the pad's SigString, not from the data passed in.
    EXPECT_EQ(device->m_SavedSigString, u"ON THE PAD");
    EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  }
}

TEST_F(SignatureData, TabletTypeFourIsSwitchedOffAroundKeepingThePenData) {
  pad->SetTabletType(4);
  pad->SetTabletState(1);
  Mark();
  device->SetSigData(0, u"", kHash);
  // Tablet type 4 in state 1 is closed just for the SigString read and opened again afterwards, as
  // in GetSigData.
  EXPECT_EQ(pad->AllCalls(), (Calls{"numberOfTabletPoints?", "TabletType?", "TabletState?", "TabletState=0",
                                    "SigString?", "TabletState=1", kKeyReset, "EncryptionMode=0",
                                    "SigCompressionMode=0", "numberOfTabletPoints?"}));
}

TEST_F(SignatureData, SetSigDataEndsAtItsGuardsAndAtADeclinedReconnect) {
  // DetectDevice finding an LCD pad makes SetSigData check the connection first. A disconnected
  // pad leads to the retry question, and the method then ends without any pad call.
  ASSERT_TRUE(device->DetectDevice());  // an LCD pad
  pad->connected = false;
  device->m_SavedSigString = u"KEPT";
  Mark();
  EXPECT_FALSE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(DeviceLog(),
            (Calls{">SetSigData(DataType:1 data:23 DocHash:64)", "  <SetSigData FAIL Pad Disconnected"}));
  EXPECT_EQ(Boxes(), (Calls{"question|Tavex Pad not found please check connection.  Retry?"}));
  EXPECT_TRUE(pad->Calls().empty());

  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(DeviceLog().back(), "  <SetSigData FAIL Scrivex Is Nothing");

  Mark();
  WithoutWindow();
  // data:4 is the length of the four-character path.
  EXPECT_FALSE(device->SetSigData(2, u"C:\\x", kHash));
  EXPECT_EQ(DeviceLog(), (Calls{">SetSigData(DataType:2 data:4 DocHash:64)",
                                "  <SetSigData FAIL SignCaptureForm Is Nothing"}));
  // None of the guards changes m_SavedSigString.
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  ExpectNothingSecretLogged();
}

// --- SaveSigData

TEST_F(SignatureData, SaveSigDataExportsTheKeptPenDataOnceUnderTheHash) {
  device->m_SavedSigString = u"SEALED";
  // The export instance gets the hash key and mode 2 before the pen data, then exports. Success
  // empties m_SavedSigString, and the pad control is not used at all.
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  ASSERT_EQ(exporters.size(), 1u);
  EXPECT_EQ(exporters[0]->Calls(), (Calls{"SetKey(\"" + ToUtf8(kHash) + "\")", "EncryptionMode=2",
                                          "SigString=\"SEALED\"", "ExportSigFile(\"C:\\Sig\\out.sig\")"}));
  EXPECT_EQ(device->m_SavedSigString, u"");
  EXPECT_EQ(exporters[0].use_count(), 1);  // released by the device
  EXPECT_EQ(DeviceLog(), (Calls{">SaveSigData(SigPath:'C:\\Sig\\out.sig')", "SaveSigData() NumTabletPts 0",
                                "  <SaveSigData=True"}));
  EXPECT_TRUE(pad->Calls().empty());

  // A second export in a row exports empty pen data.
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\again.sig", kHash));
  ASSERT_EQ(exporters.size(), 2u);
  // The second instance receives the empty text left by the first success.
  EXPECT_EQ(exporters[1]->Calls()[2], "SigString=\"\"");
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, AFailedExportIsFalseAndKeepsThePenDataForAnotherTry) {
  device->m_SavedSigString = u"SEALED";
  export_result = false;
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  // A false export keeps the pen data and raises no box.
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");
  EXPECT_EQ(DeviceLog().back(), "  <SaveSigData=False");
  EXPECT_TRUE(fake.boxes.boxes.empty());

  // An export that raises is reported.
  fake.objects.Register(kPadProgIdExport, [this] {
    exporters.push_back(std::make_shared<fakes::FakePadControl>());
    exporters.back()->Fail("ExportSigFile", err::kDiskFull);
    return exporters.back();
  });
  Mark();
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #61 PlumetaZEVDevice:ISigDevice_SaveSigData:250 Disk full"}));
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");

  // The retry exports it.
  export_result = true;
  // A plain instance with the fake's own export result.
  fake.objects.Register(kPadProgIdExport, [this] {
    exporters.push_back(std::make_shared<fakes::FakePadControl>());
    return exporters.back();
  });
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(exporters.back()->Calls()[2], "SigString=\"SEALED\"");
  EXPECT_EQ(device->m_SavedSigString, u"");
}

TEST_F(SignatureData, AnExportInstanceThatCannotBeCreatedFailsEveryStepOnIt) {
  fake.objects.Register(kPadProgIdExport, [] { return ObjectRef(); });
  device->m_SavedSigString = u"SEALED";
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  const std::string not_set = " Object variable or With block variable not set";
  // With a null instance, each step that uses it fails separately with error 91. The method still
  // returns false and keeps the pen data.
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:200" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:210" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:220" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:240" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:250" + not_set}));
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");
  EXPECT_EQ(DeviceLog().back(), "  <SaveSigData=False");

  Mark();
  fake.objects = fakes::FakeObjectFactory();  // nothing registered: error 429
  // Creation itself fails first, at step 190.
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(
      Boxes().front(),
      "warning|ERROR #429 PlumetaZEVDevice:ISigDevice_SaveSigData:190 ActiveX component can't create object");
}

TEST_F(SignatureData, SaveSigDataWithAFingerprintSavesTheFingerprint) {
  LoadFingerprint();
  device->m_SavedSigString = u"KEPT";
  // With a fingerprint loaded, the fingerprint text is written to the path as it stands, no export
  // instance is made and m_SavedSigString is kept.
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\finger.fp", kHash));
  EXPECT_TRUE(exporters.empty());
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(fake.files.Text(u"C:\\Sig\\finger.fp"), ToUtf8(FingerprintText()));
  EXPECT_EQ(DeviceLog().back(), "  <SaveSigData=True FingerprintIsLoaded");
}

TEST_F(SignatureData, SaveSigDataWithoutWindowOrPadControlIsFalse) {
  WithoutWindow();
  // Both guards end before any export instance is created, and the log puts the FAIL reason after
  // the result.
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(DeviceLog(), (Calls{">SaveSigData(SigPath:'C:\\Sig\\out.sig')",
                                "  <SaveSigData=False FAIL SignCaptureForm Is Nothing"}));
  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(DeviceLog().back(), "  <SaveSigData=False FAIL Scrivex Is Nothing");
  EXPECT_TRUE(exporters.empty());
}

}  // namespace
}  // namespace plumeta
