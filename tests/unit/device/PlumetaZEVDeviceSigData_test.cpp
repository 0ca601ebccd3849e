// Loading and exporting signature data: SetSigData and SaveSigData on the
// recording pad control and export instances.
#include "DeviceStateFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

const std::string kKeyReset = "KeyString=\"7E3A91C4B58D26F1\"";
const String kPenData = u"PZ1;2000;600;1;1;2:ABCD";
const String kHash = u"4f1c0e5a9b7d2c3e8f6a1b0c9d8e7f6a5b4c3d2e1f0a9b8c7d6e5f4a3b2c1d0e";

class SignatureData : public DeviceStateFixture {
 protected:
  SignatureData() {
    pad->load_points = 5;
    fake.files.AddFolder(u"C:\\Sig");
    fake.objects.Register(kPadProgIdExport, [this] {
      exporters.push_back(std::make_shared<fakes::FakePadControl>());
      exporters.back()->export_result = export_result;
      return exporters.back();
    });
  }

  // Returns whether the window loads fingerprints; leaves none loaded.
  bool FingerprintsLoad() {
    const bool loaded = LoadFingerprint();
    window->FingerprintClear();
    Mark();
    return loaded;
  }

  // The log must never show pen data, paths given as data, or hashes.
  void ExpectNothingSecretLogged() const {
    for (const auto& line : LogLines()) {
      EXPECT_EQ(line.find(ToUtf8(kHash)), std::string::npos) << line;
      EXPECT_EQ(line.find("ABCD"), std::string::npos) << line;
    }
  }

  bool export_result = true;
  std::vector<std::shared_ptr<fakes::FakePadControl>> exporters;
};

#define SKIP_UNTIL_RECONNECT_ANSWERS() \
  if (!ReconnectAnswers()) GTEST_SKIP() << "ReconnectIfNeeded does not answer yet"

// --- SetSigData

TEST_F(SignatureData, PenDataTextIsLoadedUnderTheHashAndKeptSealed) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  pad->SetSigCompressionMode(1);
  Mark();
  EXPECT_TRUE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(PadCallsOfDevice(), (Calls{"ClearTablet()", kKeyReset, "EncryptionMode=0", "SigCompressionMode=0",
                                       "SigString=\"PZ1;2000;600;1;1;2:ABCD\"",
                                       "SetKey(\"" + ToUtf8(kHash) + "\")", "EncryptionMode=2",
                                       // the common end
                                       kKeyReset, "EncryptionMode=0", "SigCompressionMode=0"}));
  // Read while the key was in force: what the pad gave under encryption mode 2.
  EXPECT_EQ(device->m_SavedSigString, kPenData);
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  EXPECT_EQ(Trace(), (Calls{">SetSigData(DataType:1 data:23 DocHash:64)", "  <SetSigData=True"}));
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, TheResultIsWhetherThePadHoldsInkAfterwards) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  // An empty text clears the pad and loads nothing.
  EXPECT_FALSE(device->SetSigData(1, u"", kHash));
  EXPECT_EQ(Trace().back(), "  <SetSigData=False");
  // A load that fails is reported; the result still comes from the pad.
  pad->Fail("SetKey", err::kInvalidProcedureCall);
  Mark();
  EXPECT_TRUE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(
      BoxTexts(),
      (Calls{"ERROR #5 PlumetaZEVDevice:ISigDevice_SetSigData:580 Invalid procedure call or argument"}));
}

TEST_F(SignatureData, OnlyAnUpperCasePrefixMakesFingerprintData) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  const String lower = u"fingerprint|Qk0=";
  EXPECT_TRUE(device->SetSigData(1, lower, kHash));
  EXPECT_EQ(PadCallsOfDevice()[4], "SigString=\"fingerprint|Qk0=\"");
}

TEST_F(SignatureData, FingerprintTextThatDoesNotLoadIsNotReportedAsLoaded) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  device->m_SavedSigString = u"KEPT";
  EXPECT_FALSE(device->SetSigData(1, u"FINGERPRINT|", kHash));
  EXPECT_FALSE(window->FingerprintIsLoaded());
  EXPECT_TRUE(PadCallsOfDevice().empty());  // no key reset, nothing loaded as pen data
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(Trace().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, FingerprintTextIsShownAndSetsTheButtons) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  if (!FingerprintsLoad()) GTEST_SKIP() << "the window does not load fingerprints yet";
  device->m_SavedSigString = u"KEPT";
  EXPECT_TRUE(device->SetSigData(1, FingerprintText(), kHash));
  EXPECT_TRUE(window->FingerprintIsLoaded());
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  for (const auto& call : PadCallsOfDevice())
    EXPECT_EQ(call.rfind("KeyString", 0), std::string::npos) << call;
  EXPECT_EQ(host->calls, (Calls{"NextSignatureEnabled", "PreviousSignatureEnabled"}));
  EXPECT_EQ(Trace().back(), "  <SetSigData=True");
}

TEST_F(SignatureData, ASignatureFileIsImportedUnderTheHash) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  fake.files.AddFile(u"C:\\Sig\\a.sig", {'P', 'Z', 'S', 'I', 'G', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  pad->SetSigCompressionMode(1);
  Mark();
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\a.sig", kHash));
  EXPECT_EQ(PadCallsOfDevice(),
            (Calls{"ClearTablet()", kKeyReset, "EncryptionMode=0", "SetKey(\"" + ToUtf8(kHash) + "\")",
                   "EncryptionMode=2", "ImportSigFile(\"C:\\Sig\\a.sig\")", kKeyReset, "EncryptionMode=0",
                   "SigCompressionMode=0"}));
  EXPECT_EQ(Trace(), (Calls{">SetSigData(DataType:2 data:12 DocHash:64)", "  <SetSigData=True"}));
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, AMissingFileLoadsNothing) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  device->m_SavedSigString = u"KEPT";
  pad->points = 9;
  EXPECT_FALSE(device->SetSigData(2, u"C:\\Sig\\none.sig", kHash));
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(pad->points, 9);
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(Trace().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, OnlyARegularFileOfAtMostSixteenMebibytesIsRead) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  fake.files.AddSpecialFile(u"C:\\Sig\\pipe.sig");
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
    EXPECT_EQ(BoxTexts(), (Calls{std::string("ERROR #75 PlumetaZEVDevice:ISigDevice_SetSigData:210 "
                                             "Path/File access error: ") +
                                 c.error}));
    EXPECT_TRUE(PadCallsOfDevice().empty());
    EXPECT_EQ(pad->points, 9);
    EXPECT_EQ(device->m_SavedSigString, u"KEPT");
    EXPECT_EQ(Trace().back(), "  <SetSigData=False");
  }
}

TEST_F(SignatureData, AFileShorterThanThePrefixIsReportedAndImported) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  fake.files.AddFile(u"C:\\Sig\\short.sig", {'P', 'Z'});
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\short.sig", kHash));
  EXPECT_EQ(BoxTexts(),
            (Calls{"ERROR #62 PlumetaZEVDevice:ISigDevice_SetSigData:240 Input past end of file"}));
  EXPECT_EQ(PadCallsOfDevice()[5], "ImportSigFile(\"C:\\Sig\\short.sig\")");
}

TEST_F(SignatureData, AFingerprintFileIsShownWithoutKeyResetOrButtons) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  if (!FingerprintsLoad()) GTEST_SKIP() << "the window does not load fingerprints yet";
  const std::string text = ToUtf8(FingerprintText());
  fake.files.AddFile(u"C:\\Sig\\finger.fp", std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_TRUE(device->SetSigData(2, u"C:\\Sig\\finger.fp", kHash));
  EXPECT_TRUE(window->FingerprintIsLoaded());
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(Trace().back(), "  <SetSigData=True");
}

TEST_F(SignatureData, AFingerprintFileThatGivesNoPictureIsNeitherKeptNorImported) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  if (!FingerprintsLoad()) GTEST_SKIP() << "the window does not load fingerprints yet";
  fake.files.AddFile(u"C:\\Sig\\bad.fp",
                     {'F', 'I', 'N', 'G', 'E', 'R', 'P', 'R', 'I', 'N', 'T', '|', 'Q', 'k', '0', '='});
  pad->points = 9;
  EXPECT_FALSE(device->SetSigData(2, u"C:\\Sig\\bad.fp", kHash));
  EXPECT_FALSE(window->FingerprintIsLoaded());
  EXPECT_TRUE(PadCallsOfDevice().empty());
  EXPECT_EQ(pad->points, 9);
  EXPECT_EQ(Trace().back(), "  <SetSigData=False");
}

TEST_F(SignatureData, OtherTypesOnlyKeepThePadsPenDataAndResetTheKey) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  pad->SetSigString(u"ON THE PAD");
  for (std::int32_t type : {0, 5}) {
    pad->points = type == 0 ? 0 : 4;
    Mark();
    EXPECT_EQ(device->SetSigData(type, kPenData, kHash), type == 5);
    EXPECT_EQ(PadCallsOfDevice(), (Calls{kKeyReset, "EncryptionMode=0", "SigCompressionMode=0"}));
    EXPECT_EQ(device->m_SavedSigString, u"ON THE PAD");
  }
}

TEST_F(SignatureData, TabletTypeFourIsSwitchedOffAroundKeepingThePenData) {
  SKIP_UNTIL_RECONNECT_ANSWERS();
  pad->SetTabletType(4);
  pad->SetTabletState(1);
  Mark();
  device->SetSigData(0, u"", kHash);
  EXPECT_EQ(PadCallsOfDevice(),
            (Calls{"TabletState=0", "TabletState=1", kKeyReset, "EncryptionMode=0", "SigCompressionMode=0"}));
}

TEST_F(SignatureData, SetSigDataEndsAtItsGuardsAndAtADeclinedReconnect) {
  globals.g_HasLcd = true;
  pad->connected = false;
  device->m_SavedSigString = u"KEPT";
  EXPECT_FALSE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(Trace(),
            (Calls{">SetSigData(DataType:1 data:23 DocHash:64)", "  <SetSigData FAIL Pad Disconnected"}));
  EXPECT_TRUE(PadCallsOfDevice().empty());

  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->SetSigData(1, kPenData, kHash));
  EXPECT_EQ(Trace().back(), "  <SetSigData FAIL Scrivex Is Nothing");

  Mark();
  WithoutWindow();
  EXPECT_FALSE(device->SetSigData(2, u"C:\\x", kHash));
  EXPECT_EQ(Trace(), (Calls{">SetSigData(DataType:2 data:4 DocHash:64)",
                            "  <SetSigData FAIL SignCaptureForm Is Nothing"}));
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  ExpectNothingSecretLogged();
}

// --- SaveSigData

TEST_F(SignatureData, SaveSigDataExportsTheKeptPenDataOnceUnderTheHash) {
  device->m_SavedSigString = u"SEALED";
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  ASSERT_EQ(exporters.size(), 1u);
  EXPECT_EQ(exporters[0]->Calls(), (Calls{"SetKey(\"" + ToUtf8(kHash) + "\")", "EncryptionMode=2",
                                          "SigString=\"SEALED\"", "ExportSigFile(\"C:\\Sig\\out.sig\")"}));
  EXPECT_EQ(device->m_SavedSigString, u"");
  EXPECT_EQ(exporters[0].use_count(), 1);  // released by the device
  EXPECT_EQ(Trace(), (Calls{">SaveSigData(SigPath:'C:\\Sig\\out.sig')", "SaveSigData() NumTabletPts 0",
                            "  <SaveSigData=True"}));
  EXPECT_TRUE(pad->Calls().empty());

  // A second export in a row exports empty pen data.
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\again.sig", kHash));
  ASSERT_EQ(exporters.size(), 2u);
  EXPECT_EQ(exporters[1]->Calls()[2], "SigString=\"\"");
  ExpectNothingSecretLogged();
}

TEST_F(SignatureData, AFailedExportIsFalseAndKeepsThePenDataForAnotherTry) {
  device->m_SavedSigString = u"SEALED";
  export_result = false;
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");
  EXPECT_EQ(Trace().back(), "  <SaveSigData=False");
  EXPECT_TRUE(fake.boxes.boxes.empty());

  // An export that raises is reported.
  fake.objects.Register(kPadProgIdExport, [this] {
    exporters.push_back(std::make_shared<fakes::FakePadControl>());
    exporters.back()->Fail("ExportSigFile", err::kDiskFull);
    return exporters.back();
  });
  Mark();
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(BoxTexts(), (Calls{"ERROR #61 PlumetaZEVDevice:ISigDevice_SaveSigData:250 Disk full"}));
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");

  // The retry exports it.
  export_result = true;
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
  EXPECT_EQ(BoxTexts(), (Calls{"ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:200" + not_set,
                               "ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:210" + not_set,
                               "ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:220" + not_set,
                               "ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:240" + not_set,
                               "ERROR #91 PlumetaZEVDevice:ISigDevice_SaveSigData:250" + not_set}));
  EXPECT_EQ(device->m_SavedSigString, u"SEALED");
  EXPECT_EQ(Trace().back(), "  <SaveSigData=False");

  Mark();
  fake.objects = fakes::FakeObjectFactory();  // nothing registered: error 429
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(BoxTexts().front(),
            "ERROR #429 PlumetaZEVDevice:ISigDevice_SaveSigData:190 ActiveX component can't create object");
}

TEST_F(SignatureData, SaveSigDataWithAFingerprintSavesTheFingerprint) {
  if (!FingerprintsLoad()) GTEST_SKIP() << "the window does not load fingerprints yet";
  LoadFingerprint();
  device->m_SavedSigString = u"KEPT";
  EXPECT_TRUE(device->SaveSigData(u"C:\\Sig\\finger.fp", kHash));
  EXPECT_TRUE(exporters.empty());
  EXPECT_EQ(device->m_SavedSigString, u"KEPT");
  EXPECT_EQ(fake.files.Text(u"C:\\Sig\\finger.fp"), ToUtf8(FingerprintText()));
  EXPECT_EQ(Trace().back(), "  <SaveSigData=True FingerprintIsLoaded");
}

TEST_F(SignatureData, SaveSigDataWithoutWindowOrPadControlIsFalse) {
  WithoutWindow();
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(Trace(), (Calls{">SaveSigData(SigPath:'C:\\Sig\\out.sig')",
                            "  <SaveSigData=False FAIL SignCaptureForm Is Nothing"}));
  Mark();
  WindowWithoutPadControl();
  EXPECT_FALSE(device->SaveSigData(u"C:\\Sig\\out.sig", kHash));
  EXPECT_EQ(Trace().back(), "  <SaveSigData=False FAIL Scrivex Is Nothing");
  EXPECT_TRUE(exporters.empty());
}

}  // namespace
}  // namespace plumeta
