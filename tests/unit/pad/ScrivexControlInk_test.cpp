// Pen data, keys, signature files and images through our control: the ink
// library makes the formats; the control keeps key, modes and ink.

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>

#include "PadTestSupport.h"
#include "adapters/qt/pad/ViewOf.h"
#include "automation/Conversions.h"
#include "pad/ScrivexControl.h"

namespace plumeta::pad {
namespace {

// The key the program's load sequence sets first, before switching to a document hash; the tests
// only pass it as text.
const String kBuiltInKey = u"7E3A91C4B58D26F1";

// Each test starts from one hosted control that holds five known points, and reaches members by
// name or id the way an automation client does.
class InkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder must exist on the fake file system before any export or image write to a path
    // under it.
    rig.files.AddFolder(u"C:\\Sig");
    auto ctl = rig.factory->CreateHostedControl();
    // Switches the tablet on before drawing, so the strokes drawn next end up in this control's
    // ink.
    ctl->SetTabletState(1);
    // DrawStroke adds three points and the second stroke two more: 3 + 2 = 5, as asserted below.
    rig.DrawStroke();
    auto& device = rig.factory->Device();
    device.PenDown(900, 900);
    device.PenUp(950, 1000);
    // Kept as the reference ink that every load in the tests below is compared against.
    signed_ = ctl;
    ASSERT_EQ(signed_->numberOfTabletPoints(), 5);
  }
  // Window-less controls read empty SigString until something is loaded into them.
  std::shared_ptr<ScrivexControl> Fresh() { return rig.factory->CreateWindowlessControl(); }
  // Goes through the dispatch path with no arguments, not through the C++ accessor of the same
  // name.
  static Variant Get(PadControl& c, const char16_t* name) {
    std::vector<Variant> none;
    return c.InvokeByName(name, InvokeKind::PropertyGet, none);
  }
  static void Put(PadControl& c, const char16_t* name, Variant v) {
    std::vector<Variant> a{std::move(v)};
    c.InvokeByName(name, InvokeKind::PropertyPut, a);
  }
  // The arguments are a named vector so InvokeByName receives an lvalue it may read or change.
  static Variant Call(PadControl& c, const char16_t* name, std::vector<Variant> a = {}) {
    return c.InvokeByName(name, InvokeKind::Method, a);
  }

  testing::PadRig rig;
  std::shared_ptr<ScrivexControl> signed_;
};

// For both compression modes the text moves to a fresh control with equal points, ink and short
// key, and written back under the same mode it is the same text again.
TEST_F(InkTest, PenDataRoundTripThroughTheControl) {
  for (int compression : {0, 1}) {
    SCOPED_TRACE(compression);
    Put(*signed_, u"SigCompressionMode", std::int16_t(compression));
    const Variant text = Get(*signed_, u"SigString");
    auto other = Fresh();
    Put(*other, u"SigString", text);
    EXPECT_EQ(CLng(Get(*other, u"numberOfTabletPoints")), 5);
    EXPECT_TRUE(other->Ink() == signed_->Ink());
    EXPECT_EQ(CStr(Get(*other, u"SigGetShortKey")), CStr(Get(*signed_, u"SigGetShortKey")));
    // The receiving control starts with its own mode, so it is set before its text is compared
    // with the original.
    Put(*other, u"SigCompressionMode", std::int16_t(compression));
    EXPECT_EQ(CStr(Get(*other, u"SigString")), CStr(text));
  }
}

TEST_F(InkTest, NoInkGivesEmptyTextAndEmptyTextClears) {
  auto other = Fresh();
  EXPECT_EQ(CStr(Get(*other, u"SigString")), u"");
  // Loading real pen data first shows that the empty put below actually clears something.
  Put(*other, u"SigString", CStr(Get(*signed_, u"SigString")));
  Put(*other, u"SigString", String());
  EXPECT_EQ(other->numberOfTabletPoints(), 0);
  Call(*signed_, u"ClearTablet");
  EXPECT_EQ(signed_->numberOfTabletPoints(), 0);
}

// The program's load: plain text under the built-in key, then the document
// hash as key and mode 2; the sealed text read back opens only under that hash.
TEST_F(InkTest, SealedPenDataOpensOnlyUnderItsKey) {
  // Read under the default mode 0, before any key is set.
  const String plain = CStr(Get(*signed_, u"SigString"));
  auto loader = Fresh();
  // The program's load: the built-in key with mode 0 accepts the plain text.
  Put(*loader, u"KeyString", kBuiltInKey);
  Put(*loader, u"EncryptionMode", std::int16_t(0));
  Put(*loader, u"SigString", plain);
  // Changing the key keeps the loaded ink; the next read in mode 2 seals it under the new key.
  Call(*loader, u"SetKey", {String(u"hash-of-document-A")});
  Put(*loader, u"EncryptionMode", std::int16_t(2));
  const String sealed = CStr(Get(*loader, u"SigString"));
  EXPECT_NE(sealed, plain);

  // Same key and mode 2 on a fresh control open the sealed text to the signed control's ink.
  auto same_key = Fresh();
  Call(*same_key, u"SetKey", {String(u"hash-of-document-A")});
  Put(*same_key, u"EncryptionMode", std::int16_t(2));
  Put(*same_key, u"SigString", sealed);
  EXPECT_TRUE(same_key->Ink() == signed_->Ink());

  auto other_key = Fresh();
  Call(*other_key, u"SetKey", {String(u"hash-of-document-B")});
  Put(*other_key, u"EncryptionMode", std::int16_t(2));
  // Under another key the put must throw the pen data error with the fixed description prefix
  // naming the wrong key, and leave the control empty.
  try {
    Put(*other_key, u"SigString", sealed);
    ADD_FAILURE() << "opened under the wrong key";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), padErr::kPenData);
    const std::string d = ToUtf8(e.Description());
    EXPECT_EQ(d.rfind("Scrivex: the pen data cannot be loaded: ", 0), 0u) << d;
    EXPECT_NE(d.find("wrong key"), std::string::npos) << d;
  }
  EXPECT_EQ(other_key->numberOfTabletPoints(), 0) << "nothing is loaded";

  // Under mode 0 the sealed text is no pen data either.
  auto plain_mode = Fresh();
  // With no key set and mode 0, a fresh control also refuses the sealed text.
  EXPECT_THROW(Put(*plain_mode, u"SigString", sealed), AutomationError);
  EXPECT_EQ(plain_mode->numberOfTabletPoints(), 0);
}

TEST_F(InkTest, DamagedPenDataLoadsNothing) {
  auto other = Fresh();
  Put(*other, u"SigString", CStr(Get(*signed_, u"SigString")));
  // Each bad text throws, and the five points loaded just before stay in place.
  for (const char16_t* bad : {u"garbage", u"\x01\x02", u"PLUMETA"}) {
    EXPECT_THROW(Put(*other, u"SigString", String(bad)), AutomationError) << ToUtf8(bad);
    EXPECT_EQ(other->numberOfTabletPoints(), 5) << "the ink before stays";
  }
}

TEST_F(InkTest, EncryptionModeTakesZeroOrTwo) {
  // Mode 1 is refused and the mode stays at its default 0.
  EXPECT_THROW(Put(*signed_, u"EncryptionMode", std::int16_t(1)), AutomationError);
  EXPECT_EQ(CLng(Get(*signed_, u"EncryptionMode")), 0);
}

// The export as the program makes it (key, mode 2, sealed text, ExportSigFile)
// and the import (key, mode 2, ImportSigFile) on another instance.
TEST_F(InkTest, SignatureFileRoundTripThroughTheControl) {
  // The sealed text below is what both the exporter and the importer must agree on.
  Call(*signed_, u"SetKey", {String(u"doc-hash")});
  Put(*signed_, u"EncryptionMode", std::int16_t(2));
  const String sealed = CStr(Get(*signed_, u"SigString"));

  // A longer file stands at the path: the export replaces it as a whole.
  rig.files.AddFile(u"C:\\Sig\\a.sig", std::vector<std::uint8_t>(100000, 0x55));
  // The exporter needs the same key and mode to open the sealed text before it can write it out.
  auto exporter = Fresh();
  Call(*exporter, u"SetKey", {String(u"doc-hash")});
  Put(*exporter, u"EncryptionMode", std::int16_t(2));
  Put(*exporter, u"SigString", sealed);
  EXPECT_EQ(CLng(Get(*exporter, u"numberOfTabletPoints")), 5);
  EXPECT_TRUE(CBool(Call(*exporter, u"ExportSigFile", {String(u"C:\\Sig\\a.sig")})));
  const auto bytes = rig.files.Contents(u"C:\\Sig\\a.sig");
  ASSERT_TRUE(bytes.has_value());
  // The old file is 100000 bytes; a smaller result shows the export did not just write over its
  // start.
  EXPECT_LT(bytes->size(), 100000u);
  // None of the old file's bytes is left at its end (one byte of a sealed file
  // may be 0x55 by chance; sixteen in a row may not).
  ASSERT_GE(bytes->size(), 16u);
  // Sixteen 0x55 bytes at the end would mean the old content survived past the new data.
  EXPECT_FALSE(std::all_of(bytes->end() - 16, bytes->end(), [](std::uint8_t b) { return b == 0x55; }));

  // The importer repeats the full sequence, built-in key included, to show the earlier key does
  // not stick once SetKey and mode 2 follow.
  auto importer = Fresh();
  Put(*importer, u"KeyString", kBuiltInKey);
  Put(*importer, u"EncryptionMode", std::int16_t(0));
  Call(*importer, u"SetKey", {String(u"doc-hash")});
  Put(*importer, u"EncryptionMode", std::int16_t(2));
  std::vector<Variant> path{String(u"C:\\Sig\\a.sig")};
  // Called by id here so that the id constant, like the name, reaches the import.
  importer->InvokeById(pad::kImportSigFile, InvokeKind::Method, path);
  EXPECT_TRUE(importer->Ink() == signed_->Ink());

  auto wrong = Fresh();
  Call(*wrong, u"SetKey", {String(u"other-hash")});
  try {
    // Under another key the read fails with the signature file error and a description that starts
    // with the fixed prefix.
    Call(*wrong, u"ImportSigFile", {String(u"C:\\Sig\\a.sig")});
    ADD_FAILURE() << "read under the wrong key";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), padErr::kSigFile);
    EXPECT_EQ(ToUtf8(e.Description()).rfind("Scrivex: the signature file cannot be read: ", 0), 0u);
  }
  EXPECT_EQ(wrong->numberOfTabletPoints(), 0);

  try {
    // A missing path gives the file-not-found number, not the signature file error.
    Call(*wrong, u"ImportSigFile", {String(u"C:\\Sig\\missing.sig")});
    ADD_FAILURE() << "read a missing file";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kFileNotFound);
  }

  // A pipe or a file beyond any signature file's size is not read at all.
  rig.files.AddSpecialFile(u"C:\\Sig\\pipe.sig");
  // One byte over 16 MiB: 16 * 1024 * 1024 + 1 = 16777217 bytes.
  rig.files.AddFile(u"C:\\Sig\\huge.sig", std::vector<std::uint8_t>(16 * 1024 * 1024 + 1, 0x55));
  for (const char16_t* refused : {u"C:\\Sig\\pipe.sig", u"C:\\Sig\\huge.sig"}) {
    try {
      // Both are refused with the path/file access error, and nothing is loaded.
      Call(*wrong, u"ImportSigFile", {String(refused)});
      ADD_FAILURE() << "read " << ToUtf8(refused);
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), err::kPathFileAccessError);
    }
    EXPECT_EQ(wrong->numberOfTabletPoints(), 0);
  }
}

// Every image format code writes its kind of file; an unknown code writes nothing.
TEST_F(InkTest, EveryImageFormatIsWritten) {
  // Each case holds a format code, the bytes the file must contain and the offset where they
  // start; only code 8 has them past the start, at 40.
  const struct {
    int format;
    std::vector<std::uint8_t> magic;
    std::size_t offset;
  } cases[] = {
      {0, {'B', 'M'}, 0},
      {1, {'B', 'M'}, 0},
      {2, {'B', 'M'}, 0},
      {3, {0xFF, 0xD8}, 0},
      {4, {0xFF, 0xD8}, 0},
      {5, {}, 0},
      {6, {}, 0},
      {7, {0xD7, 0xCD, 0xC6, 0x9A}, 0},
      {8, {' ', 'E', 'M', 'F'}, 40},
  };
  auto render = Fresh();
  Put(*render, u"SigString", CStr(Get(*signed_, u"SigString")));
  // Set once; each decodable format must come back at 500 by 200.
  Put(*render, u"ImageXSize", 500);
  Put(*render, u"ImageYSize", 200);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const String path = u"C:\\Sig\\img" + DecimalText(c.format);
    Put(*render, u"ImageFileFormat", std::int16_t(c.format));
    EXPECT_TRUE(CBool(Call(*render, u"WriteImageFile", {path})));
    const auto bytes = rig.files.Contents(path);
    ASSERT_TRUE(bytes.has_value());
    // At least offset + 4 bytes keep the compare and the byte-3 read in range; for code 8 that is
    // more than 44 bytes.
    ASSERT_GT(bytes->size(), c.offset + 4);
    if (c.format == 5 || c.format == 6) {
      // Codes 5 and 6 accept either byte order: "II" with 42 in byte 2, or "MM" with 42 in byte 3.
      const bool tiff = ((*bytes)[0] == 'I' && (*bytes)[1] == 'I' && (*bytes)[2] == 42) ||
                        ((*bytes)[0] == 'M' && (*bytes)[1] == 'M' && (*bytes)[3] == 42);
      EXPECT_TRUE(tiff);
    } else {
      EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), bytes->begin() + static_cast<long>(c.offset)));
    }
    // Only codes 0 to 6 are decoded by QImage; codes 7 and 8 are checked by their bytes alone.
    if (c.format <= 6) {
      QImage image;
      ASSERT_TRUE(image.loadFromData(bytes->data(), static_cast<int>(bytes->size())));
      EXPECT_EQ(image.width(), 500);
      EXPECT_EQ(image.height(), 200);
    }
  }
  // Code 9 lies past the table: the write returns false and no file appears.
  Put(*render, u"ImageFileFormat", std::int16_t(9));
  EXPECT_FALSE(CBool(Call(*render, u"WriteImageFile", {String(u"C:\\Sig\\img9")})));
  EXPECT_FALSE(rig.files.FileExists(u"C:\\Sig\\img9"));
}

// The render steps of the program: BitMapBufferWrite, GetBitmapBufferBytes, BitMapBufferClose.
TEST_F(InkTest, BitmapBufferHoldsTheBmpBytes) {
  auto render = Fresh();
  // Resets the properties first, so only the puts below shape the image.
  Call(*render, u"InitScrivex");
  Put(*render, u"SigString", CStr(Get(*signed_, u"SigString")));
  Call(*render, u"SetAntiAliasParameters", {std::int16_t(1), std::int16_t(300), std::int16_t(400)});
  Put(*render, u"ImageXSize", 300);
  Put(*render, u"ImageYSize", 100);
  Put(*render, u"ImagePenWidth", 3);
  // The buffer holds nothing before the first write.
  EXPECT_EQ(CLng(Get(*render, u"BitMapBufferSize")), 0);
  Call(*render, u"BitMapBufferWrite");
  const Variant bytes = Call(*render, u"GetBitmapBufferBytes");
  const auto& array = std::get<ByteArray>(bytes);
  // The byte array is exactly as long as the size the property reports.
  EXPECT_EQ(static_cast<std::int32_t>(array.size()), CLng(Get(*render, u"BitMapBufferSize")));
  QImage image;
  ASSERT_TRUE(image.loadFromData(array.data(), static_cast<int>(array.size()), "BMP"));
  EXPECT_EQ(image.size(), QSize(300, 100));
  bool dark = false;
  for (int y = 0; y < image.height() && !dark; ++y)
    for (int x = 0; x < image.width() && !dark; ++x) dark = qGray(image.pixel(x, y)) < 128;
  EXPECT_TRUE(dark) << "the ink shows";
  Call(*render, u"BitMapBufferClose");
  // Closing the buffer brings the reported size back to 0.
  EXPECT_EQ(CLng(Get(*render, u"BitMapBufferSize")), 0);
}

TEST_F(InkTest, RenderOptionsFollowTheProperties) {
  auto render = Fresh();
  Put(*render, u"JustifyMode", 5);
  Put(*render, u"JustifyX", 200);
  Put(*render, u"JustifyY", 60);
  Put(*render, u"ImageTimeStamp", true);
  Put(*render, u"timeStamp", String(u"2026-12-14 09:30:05"));
  Put(*render, u"AnnotationText", String(u"Contract 7"));
  // The options are read while the properties hold the values just put.
  auto o = render->RenderOptionsNow();
  EXPECT_EQ(o.justify_mode, 5);
  EXPECT_EQ(o.justify_x, 200);
  EXPECT_EQ(o.justify_y, 60);
  EXPECT_TRUE(o.image_time_stamp);
  EXPECT_EQ(o.time_stamp, u"2026-12-14 09:30:05");
  // AnnotationText alone is not drawn; id 23 set to true turns it on.
  EXPECT_EQ(o.annotation, u"") << "annotation only when id 23 says so";
  std::vector<Variant> on{true};
  render->InvokeById(pad::kUnnamed23, InvokeKind::PropertyPut, on);
  EXPECT_EQ(render->RenderOptionsNow().annotation, u"Contract 7");
  // InitScrivex resets the justify mode to 0 and the image width to 1000, and a width of 0 is
  // refused.
  Call(*render, u"InitScrivex");
  EXPECT_EQ(render->RenderOptionsNow().justify_mode, 0);
  EXPECT_EQ(CLng(Get(*render, u"ImageXSize")), 1000);
  EXPECT_THROW(Put(*render, u"ImageXSize", 0), AutomationError);
}

// The time stamp is drawn into images only while ImageTimeStamp is on.
TEST_F(InkTest, TimeStampShowsOnlyWhenSwitchedOn) {
  auto render = Fresh();
  Put(*render, u"SigString", CStr(Get(*signed_, u"SigString")));
  Put(*render, u"timeStamp", String(u"2026-12-14 09:30:05"));
  // Writes in the control's current format and returns the file's bytes, which must exist.
  auto bmp = [&](const String& path) {
    Call(*render, u"WriteImageFile", {path});
    return *rig.files.Contents(path);
  };
  const auto without = bmp(u"C:\\Sig\\off.bmp");
  Put(*render, u"ImageTimeStamp", true);
  const auto with = bmp(u"C:\\Sig\\on.bmp");
  EXPECT_NE(with, without);
  Put(*render, u"ImageTimeStamp", false);
  // Switched off again, the output is byte for byte the first one, so the stamp leaves nothing
  // behind.
  EXPECT_EQ(bmp(u"C:\\Sig\\off2.bmp"), without);
}

// The window's loading writes id 25 = True and ids 21 and 22 = its Boolean
// time stamp setting, in this order: whatever the setting, the hosted widget
// keeps showing the ink, in black, and ImageTimeStamp follows the setting.
TEST_F(InkTest, TheWindowsLoadingWritesKeepTheInkBlackAndShown) {
  // Gives the stamp some text, so turning it on can change what is shown.
  Put(*signed_, u"timeStamp", String(u"2026-12-14 09:30:05"));
  QWidget* widget = qt::ViewOf(signed_);
  widget->resize(400, 200);
  // Counts pixels dark in all three channels and expects every pixel to be grey.
  auto ink_pixels = [&] {
    const QImage image = widget->grab().toImage();
    int black = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64) ++black;
        if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) ++coloured;
      }
    }
    EXPECT_EQ(coloured, 0) << "ink and paper have no colour";
    return black;
  };
  const int before = ink_pixels();
  // The five points must draw more than 50 black pixels before the writes.
  ASSERT_GT(before, 50);
  for (const bool time_stamp : {false, true}) {
    SCOPED_TRACE(time_stamp);
    // Written in the window's order: id 25 true, then id 21 and ImageTimeStamp with the setting.
    std::vector<Variant> on{true}, setting{time_stamp};
    signed_->InvokeById(pad::kUnnamed25, InvokeKind::PropertyPut, on);
    signed_->InvokeById(pad::kUnnamed21, InvokeKind::PropertyPut, setting);
    signed_->InvokeById(pad::kImageTimeStamp, InvokeKind::PropertyPut, setting);
    EXPECT_EQ(signed_->ImageTimeStamp(), time_stamp);
    // The widget's own stamp follows the setting as well as the image property.
    EXPECT_TRUE(signed_->TimeStampInWidget() == time_stamp);
    // The ink is still there: the time stamp's band may take a little room.
    EXPECT_GT(ink_pixels(), before / 2);
  }
}

// Id 80 fills the time stamp with the local time; the others keep what they are given.
TEST_F(InkTest, UnnamedIdsKeepTheirMeaning) {
  auto ctl = rig.factory->CreateHostedControl();
  std::vector<Variant> none;
  ctl->InvokeById(pad::kUnnamed80, InvokeKind::Method, none);
  EXPECT_EQ(ctl->timeStamp(), u"2026-12-14 09:30:05");
  // Each id is given 70 + id as a 16-bit value and must read the same value back.
  for (DispId id : {pad::kUnnamed39, pad::kUnnamed42, pad::kUnnamed45, pad::kUnnamed48}) {
    std::vector<Variant> v{std::int16_t(70 + id)};
    ctl->InvokeById(id, InvokeKind::PropertyPut, v);
    EXPECT_EQ(CLng(ctl->InvokeById(id, InvokeKind::PropertyGet, none)), 70 + id);
  }
  // Id 3 reads 2000; the put at the end shows it cannot be written.
  EXPECT_EQ(CLng(ctl->InvokeById(pad::kUnnamed3, InvokeKind::PropertyGet, none)), 2000);
  std::vector<Variant> one{std::int16_t(1)};
  // Method 186 with 1 sets the virtual device's inverse flag.
  ctl->InvokeById(pad::kUnnamed186, InvokeKind::Method, one);
  EXPECT_TRUE(rig.factory->Device().Inverse());
  // Id 109 is both a method and a property: after the call with 1 it reads 1.
  ctl->InvokeById(pad::kUnnamed109, InvokeKind::Method, one);
  EXPECT_EQ(CLng(ctl->InvokeById(pad::kUnnamed109, InvokeKind::PropertyGet, none)), 1);
  std::vector<Variant> off{false};
  ctl->InvokeById(pad::kUnnamed51, InvokeKind::PropertyPut, off);
  EXPECT_FALSE(CBool(ctl->InvokeById(pad::kUnnamed51, InvokeKind::PropertyGet, none)));
  // Id 3 is read-only, so this put must throw rather than change the 2000 read above.
  EXPECT_THROW(ctl->InvokeById(pad::kUnnamed3, InvokeKind::PropertyPut, one), AutomationError);
}

}  // namespace
}  // namespace plumeta::pad
