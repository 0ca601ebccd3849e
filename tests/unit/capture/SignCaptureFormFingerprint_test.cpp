// Fingerprint capture through the reader, the fingerprint data text and file,
// the short key and the framed images.

#include <algorithm>

#include "CaptureFixture.h"
#include "pad/SimulatedFingerprintReader.h"
#include "fakes/FakeFingerprintReader.h"
#include "support/Bitmap.h"

namespace plumeta {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The headers of a BMP file with a 40-byte info header.
Bytes BmpHeader(std::uint32_t file_size, std::uint32_t offset, std::int32_t width, std::int32_t height,
                std::uint16_t bits, std::uint32_t size_image, std::uint32_t colours) {
  Bytes b(file_size, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, file_size);
  Put32(b, 10, offset);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 34, size_image);
  Put32(b, 38, 2835);
  Put32(b, 42, 2835);
  Put32(b, 46, colours);
  Put32(b, 50, colours);
  return b;
}

// The blue, green and red bytes of the test finger's pixel (x, y).
std::uint8_t Blue(int x, int) { return static_cast<std::uint8_t>(x); }
std::uint8_t Green(int, int y) { return static_cast<std::uint8_t>(y * 7); }
std::uint8_t Red(int x, int y) { return static_cast<std::uint8_t>(x + y); }
std::uint8_t Grey(int x, int y) {
  return static_cast<std::uint8_t>((Blue(x, y) + Green(x, y) + Red(x, y)) / 3);
}

// A 32-bit BMP without palette, as the reader delivers it.
Bytes Finger32(int width, int height) {
  const std::uint32_t size_image = static_cast<std::uint32_t>(width * height * 4);
  Bytes b = BmpHeader(54 + size_image, 54, width, height, 32, size_image, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>((y * width + x) * 4);
      b[at] = Blue(x, y);
      b[at + 1] = Green(x, y);
      b[at + 2] = Red(x, y);
      b[at + 3] = 0xFF;
    }
  }
  return b;
}

// The 8-bit grey BMP of the finger, framed with `frame` white columns on each side.
Bytes Grey8(int width, int height, int frame) {
  const int framed = width + 2 * frame;
  const int row = (framed + 3) / 4 * 4;
  const std::uint32_t size_image = static_cast<std::uint32_t>(row * height);
  Bytes b = BmpHeader(1078 + size_image, 1078, framed, height, 8, size_image, 256);
  for (int i = 0; i < 256; ++i) Put32(b, 54 + 4 * i, 0xFF000000u | (i * 0x010101u));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < framed; ++x) {
      const bool in_frame = x < frame || x >= frame + width;
      b[1078 + static_cast<std::size_t>(y * row + x)] = in_frame ? 255 : Grey(x - frame, y);
    }
  }
  return b;
}

// Base64 of RFC 4648, written out here to check the program's.
std::string Base64(const Bytes& b) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < b.size(); i += 3) {
    const std::uint32_t n =
        (b[i] << 16) | ((i + 1 < b.size() ? b[i + 1] : 0) << 8) | (i + 2 < b.size() ? b[i + 2] : 0);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < b.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < b.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// The short key worked out by hand: each byte's first decimal digit folded into 8 bytes.
std::string ShortKey(const Bytes& b) {
  Bytes key(8, 0);
  for (std::size_t i = 0; i < b.size(); ++i) key[i % 8] ^= static_cast<std::uint8_t>(std::to_string(b[i])[0]);
  return Base64(key);
}

// Bytes holding a text as UTF-16 code units, low byte first.
ByteArray Utf16Bytes(const std::string& ascii) {
  Bytes b;
  for (char c : ascii) {
    b.push_back(static_cast<std::uint8_t>(c));
    b.push_back(0);
  }
  return ByteArray(b);
}

constexpr const char16_t* kFingerFile = u"C:\\Fingers\\finger.bmp";

class Fingerprint : public CaptureFixture {
 protected:
  void SetUp() override {
    LoadWindow();
    globals.g_AspectRatio = 700.0f / 148.0f;
    window->m_FingerprintBmp = std::make_shared<Bitmap>(globals);
    fake.files.AddFolder(u"C:\\Fingers");
    fake.files.AddFolder(u"C:\\Sig");
  }

  // The window's reader is the simulated one, its finger a 32-bit BMP of that size.
  void SimulatedFinger(int width, int height) {
    fake.files.AddFile(kFingerFile, Finger32(width, height));
    window->m_FingerprintReader =
        std::make_shared<fingerprint::SimulatedFingerprintReader>(fake.files, String(kFingerFile));
  }
  std::shared_ptr<fakes::FakeFingerprintReader> FakeReader() {
    auto reader = std::make_shared<fakes::FakeFingerprintReader>();
    window->m_FingerprintReader = reader;
    return reader;
  }
  Strings BoxTexts() const {
    Strings out;
    for (const auto& b : fake.boxes.boxes) out.push_back(ToUtf8(b.text));
    return out;
  }
  Bytes File(StringView path) const { return fake.files.Contents(path).value_or(Bytes{}); }
  // The log holds none of the fingerprint's data.
  void ExpectNoDataLogged() const {
    for (const auto& line : LogLines()) {
      EXPECT_EQ(line.find("FINGERPRINT|"), std::string::npos) << line;
      EXPECT_EQ(line.find("Qk"), std::string::npos) << line;  // base64 of "BM"
    }
  }
};

TEST_F(Fingerprint, EachActivationShowsTheButtonWhileAReaderIsConnected) {
  Form()->Activate();  // no reader
  auto reader = FakeReader();
  reader->connected = false;
  Form()->Activate();
  reader->connected = true;
  Form()->Activate();
  reader->connected = std::int16_t{-1};
  Form()->Activate();
  EXPECT_EQ(Form()->Records(), (Strings{"m_CmdFingerprint.Visible=False", "m_CmdFingerprint.Visible=False",
                                        "m_CmdFingerprint.Visible=True", "m_CmdFingerprint.Visible=True"}));
  // A reader whose answer is no Boolean: the box, and the button keeps its state.
  reader->connected = String(u"maybe");
  Form()->ClearRecords();
  Form()->Activate();
  EXPECT_TRUE(Form()->Records().empty());
  EXPECT_EQ(BoxTexts(), (Strings{"ERROR #13 SignCaptureForm:Form_Activate:20 Type mismatch"}));
  EXPECT_EQ(fake.boxes.boxes[0].kind, fakes::RecordingMessageBoxes::Box::kPlain);
}

TEST_F(Fingerprint, TheSimulatedReaderIsConnectedWhileItsFingerExists) {
  window->m_FingerprintReader =
      std::make_shared<fingerprint::SimulatedFingerprintReader>(fake.files, String(kFingerFile));
  Form()->Activate();
  fake.files.AddFile(kFingerFile, Finger32(2, 2));
  Form()->Activate();
  EXPECT_EQ(Form()->Records(), (Strings{"m_CmdFingerprint.Visible=False", "m_CmdFingerprint.Visible=True"}));
}

// A click places the reader's window on the middle of the capture window,
// stops the pad's ink, captures, restarts the activity timer, shows the
// fingerprint in place of the pad control and tells the device class.
TEST_F(Fingerprint, AClickCapturesAndShowsTheFingerprint) {
  auto reader = FakeReader();
  reader->captures.push_back(ByteArray(Finger32(4, 3)));
  window->m_CmdFingerprint.SetVisible(true);
  StartTrace();
  ASSERT_TRUE(Form()->Click(u"m_CmdFingerprint"));
  // The window centred on the 19200 x 10800 screen: client 5085 x 2895 twips,
  // outer left 6997.5 and top 3750; 15 twips a pixel.
  EXPECT_EQ(reader->calls,
            (Strings{"SetWindowPosMode(1)", "SetWindowPos(506.5,112.5)", "GetBmpBufferBytes"}));
  EXPECT_EQ(TakeTrace(),
            (Strings{"pad: SetLcdInkArea(0,0,1,1)", "pad: SetSigningArea(1,0,0,1,1)",
                     "form: ActivelySigningTimer.Enabled=False", "form: ActivelySigningTimer.Enabled=True",
                     "event: RetriggerNewData", "log: FingerprintCapture",
                     "form: m_FingerprintImage.Picture=picture", "pad: Visible=False",
                     "form: m_FingerprintImage.Visible=True", "event: UpdateSignCaptureFormState"}));
  ASSERT_NE(Form()->PictureOf(SignCaptureForm::kFingerprintImage), nullptr);
  EXPECT_EQ(Form()->PictureOf(SignCaptureForm::kFingerprintImage)->Width(), 4);
  EXPECT_TRUE(window->FingerprintIsLoaded());
  EXPECT_EQ(window->m_FingerprintBmp->bitsPerPixel(), 8);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  // The activity timer counts from the capture.
  Form()->Advance(299);
  EXPECT_FALSE(window->ActivelySigningTimerExpired());
  Form()->Advance(1);
  EXPECT_TRUE(window->ActivelySigningTimerExpired());
}

// A capture without bytes, or a result that is no byte array, is no capture:
// nothing is reported, loaded or logged, no RetriggerNewData; the window's
// Clear action runs (the host is asked to clear the current signature).
TEST_F(Fingerprint, ACaptureWithoutBytesIsNoCapture) {
  const Variant results[] = {ByteArray(Bytes{}), ByteArray(), Variant(Empty{}), Variant(String(u"Qk0=")),
                             Variant(std::int32_t{7})};
  for (const Variant& r : results) {
    SCOPED_TRACE(ToUtf8(TypeName(r)));
    auto reader = FakeReader();
    reader->captures = {r};
    StartTrace();
    window->m_CmdFingerprint_Click();
    EXPECT_FALSE(window->FingerprintIsLoaded());
    EXPECT_EQ(
        TakeTrace(),
        (Strings{"pad: SetLcdInkArea(0,0,1,1)", "pad: SetSigningArea(1,0,0,1,1)",
                 "form: m_FingerprintImage.Picture=Nothing", "form: m_FingerprintImage.Visible=False",
                 "pad: Visible=True", "form: m_CmdFingerprint.Enabled=True",
                 "event: UpdateSignCaptureFormState", "pad: ClearTablet()", "form: Refresh",
                 "pad: KeyString=\"7E3A91C4B58D26F1\"", "pad: EncryptionMode=0", "event: ClearClicked"}));
    EXPECT_TRUE(fake.boxes.boxes.empty());
    EXPECT_FALSE(Form()->TimerEnabled(SignCaptureForm::kActivelySigningTimer));
  }
}

// The simulated reader's 32-bit finger becomes 8-bit grey: the data text, the
// file, the short key and the framed images are exactly these bytes.
TEST_F(Fingerprint, DataTextFileShortKeyAndFramedImagesOfACapture) {
  SimulatedFinger(256, 360);
  window->m_CmdFingerprint_Click();
  ASSERT_TRUE(window->FingerprintIsLoaded());
  ASSERT_TRUE(fake.boxes.boxes.empty());

  const Bytes grey = Grey8(256, 360, 0);
  const std::string text = "FINGERPRINT|" + Base64(grey);
  EXPECT_EQ(ToUtf8(window->FingerprintGetRawSigData()), text);

  // The file: the text in 8-bit characters and nothing else, over a longer old file.
  fake.files.AddFile(u"C:\\Sig\\f.sig", Bytes(text.size() + 500, 'x'));
  log_mark = LogLines().size();
  EXPECT_TRUE(window->FingerprintSaveSigData(u"C:\\Sig\\f.sig"));
  EXPECT_EQ(File(u"C:\\Sig\\f.sig"), Bytes(text.begin(), text.end()));
  EXPECT_EQ(NewLogMessages(), (Strings{"  ><FingerprintSaveSigData('C:\\Sig\\f.sig')"}));

  const String key = window->FingerprintGetShortKey();
  EXPECT_EQ(ToUtf8(key), ShortKey(grey));
  EXPECT_EQ(key.size(), 12u);
  EXPECT_EQ(key.back(), u'=');

  // 256 x 360 at 700/148: 723 white columns on each side, 1702 x 360, in both framings.
  const Bytes framed = Grey8(256, 360, 723);
  EXPECT_EQ(ToUtf8(window->FingerprintGetRawSigImage()), Base64(framed));
  EXPECT_TRUE(window->FingerprintWriteImg(u"C:\\Sig\\image.jpg"));
  EXPECT_EQ(File(u"C:\\Sig\\image.jpg"), framed);
  // The fingerprint itself is not framed.
  EXPECT_EQ(window->m_FingerprintBmp->Width(), 256);
  EXPECT_TRUE(fake.boxes.boxes.empty());
  ExpectNoDataLogged();
}

// Loading the text's body gives the same text again; a load converts nothing to grey.
TEST_F(Fingerprint, LoadingTheDataTextGivesItBack) {
  const Bytes colour = Finger32(3, 2);
  window->FingerprintLoad(Utf16Bytes(Base64(colour)));
  ASSERT_TRUE(window->FingerprintIsLoaded());
  EXPECT_EQ(window->m_FingerprintBmp->bitsPerPixel(), 32);
  EXPECT_EQ(ToUtf8(window->FingerprintGetRawSigData()), "FINGERPRINT|" + Base64(colour));
  // The BMP bytes as text, two to a character.
  const String as_text = window->FingerprintBmp();
  ASSERT_EQ(as_text.size(), colour.size() / 2);
  EXPECT_EQ(as_text[0], u'B' | (u'M' << 8));
  ExpectNoDataLogged();
}

TEST_F(Fingerprint, ClearingHidesTheFingerprintAndShowsThePadAgain) {
  SimulatedFinger(4, 4);
  window->m_CmdFingerprint_Click();
  Form()->ClearRecords();
  pad->ClearCalls();
  window->FingerprintClear();
  EXPECT_FALSE(window->FingerprintIsLoaded());
  EXPECT_EQ(Form()->Records(),
            (Strings{"m_FingerprintImage.Picture=Nothing", "m_FingerprintImage.Visible=False",
                     "m_CmdFingerprint.Enabled=True"}));
  EXPECT_EQ(pad->Calls(), (Strings{"Visible=True"}));
}

// Framing at the edges: an image wider than the ratio gets no frame, and a
// frame that does not fit 16 bits gives one overflow report and an unframed copy.
TEST_F(Fingerprint, FramingAtTheEdges) {
  const struct Case {
    const char* name;
    int width, height;
    Strings write_boxes, raw_boxes;
  } cases[] = {
      {"wider than the ratio", 2000, 2, {}, {}},
      {"exactly the ratio's width", 1, 1, {}, {}},
      {"a frame beyond 16 bits",
       1,
       14000,
       {"ERROR #6 SignCaptureForm:FingerprintWriteImg:50 Overflow"},
       {"ERROR #6 SignCaptureForm:FingerprintGetRawSigImage:50 Overflow"}},
      {"a frame whose doubling leaves 16 bits",
       1,
       8000,
       {"ERROR #6 Bitmap:AddFrame:50Overflow"},
       {"ERROR #6 Bitmap:AddFrame:50Overflow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    globals.g_AspectRatio = c.width == 1 && c.height == 1 ? 1.0f : 700.0f / 148.0f;
    window->m_FingerprintBmp->Clear();
    window->m_FingerprintBmp->LoadFromByteArray(ByteArray(Grey8(c.width, c.height, 0)));
    fake.boxes.boxes.clear();
    EXPECT_TRUE(window->FingerprintWriteImg(u"C:\\Sig\\edge.bmp"));
    EXPECT_EQ(BoxTexts(), c.write_boxes);
    EXPECT_EQ(File(u"C:\\Sig\\edge.bmp"), Grey8(c.width, c.height, 0));
    fake.boxes.boxes.clear();
    EXPECT_EQ(ToUtf8(window->FingerprintGetRawSigImage()), Base64(Grey8(c.width, c.height, 0)));
    EXPECT_EQ(BoxTexts(), c.raw_boxes);
  }
}

// Files that cannot be written: a plain box, the result False, the old file untouched.
TEST_F(Fingerprint, UnwritableFilesGiveFalse) {
  SimulatedFinger(4, 4);
  window->m_CmdFingerprint_Click();
  log_mark = LogLines().size();
  EXPECT_FALSE(window->FingerprintSaveSigData(u"C:\\Missing\\f.sig"));
  EXPECT_FALSE(window->FingerprintWriteImg(u"C:\\Missing\\f.bmp"));
  EXPECT_EQ(BoxTexts(), (Strings{"ERROR #76 SignCaptureForm:FingerprintSaveSigData:80 Path not found",
                                 "ERROR #76 SignCaptureForm:FingerprintWriteImg:70 Path not found"}));
  for (const auto& b : fake.boxes.boxes) EXPECT_EQ(b.kind, fakes::RecordingMessageBoxes::Box::kPlain);
  EXPECT_EQ(NewLogMessages(), (Strings{"  ><FingerprintSaveSigData('C:\\Missing\\f.sig')"}));

  // Without a fingerprint object nothing is written over an old file.
  fake.files.AddFile(u"C:\\Sig\\old.sig", Bytes{'o', 'l', 'd'});
  window->m_FingerprintBmp.reset();
  fake.boxes.boxes.clear();
  EXPECT_FALSE(window->FingerprintSaveSigData(u"C:\\Sig\\old.sig"));
  EXPECT_EQ(File(u"C:\\Sig\\old.sig"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(BoxTexts(),
            (Strings{"ERROR #91 SignCaptureForm:FingerprintSaveSigData:70 Object variable or With "
                     "block variable not set"}));
  EXPECT_FALSE(window->FingerprintIsLoaded());
}

}  // namespace
}  // namespace plumeta
