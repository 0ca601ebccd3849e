// Closing the virtual pad's window unplugs the pad: the server finds it
// disconnected and asks the signer to reconnect it; a click on the window
// plugs it in again, and the host that opens the pad and shows the document
// again (DetectDevice, Display) finds the LCD with its buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "LinuxDeviceRig.h"
#include "adapters/qt/pad/VirtualPadWindow.h"
#include "automation/Conversions.h"
#include "helpers/LogLines.h"
#include "pad/LcdMemory.h"

namespace plumeta {
namespace {

using testing_support::LinuxDeviceRig;
using Strings = std::vector<std::string>;

void Click(QWidget& w, QPoint at) {
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }
}

// The device class's log lines from `from` on.
Strings DeviceLines(LinuxDeviceRig& rig, std::size_t& from) {
  const std::vector<std::uint8_t> bytes = rig.files.ReadBytes(u"C:\\Tavex\\Temp\\Plumetajdoe261214.log");
  const Strings lines = testing_support::SplitLogLines(std::string(bytes.begin(), bytes.end()));
  Strings out;
  for (const std::string& entry : testing_support::SourcesAndMessages(lines, from)) {
    if (entry.rfind("PlumetaZEVDevice|", 0) == 0) out.push_back(entry.substr(17));
  }
  from = lines.size();
  return out;
}

TEST(PadWindowOnLinux, ClosingItUnplugsThePadAndAClickPlugsItInForTheNextDisplay) {
  LinuxDeviceRig rig;
  rig.Setting(u"LCDButtons", u"1");
  pad::VirtualPadWindow window(rig.objects.Device());
  window.show();
  ASSERT_TRUE(rig.Initialize());
  ASSERT_TRUE(rig.device->DetectDevice());
  String content = u"I agree.";
  rig.device->SetDisplayContent(content);
  ASSERT_TRUE(rig.device->Display());
  const pad::LcdMemory& lcd = rig.objects.Device().Lcd();
  // Set pixels of the display in a column of the LCD: the buttons sit left of x 30, the text right of it.
  auto set_pixels = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = x0; x < x1; ++x) n += lcd.Pixel(pad::LcdMemory::Plane::kDisplay, x, y) ? 1 : 0;
    return n;
  };
  ASSERT_GT(set_pixels(0, 30), 0);
  ASSERT_GT(set_pixels(30, 320), 0);
  std::size_t from = 0;
  DeviceLines(rig, from);

  // The signer closes the pad's window: the window stays, the pad is unplugged.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(rig.objects.Device().Connected());
  EXPECT_FALSE(rig.pad->IsPadConnected());
  EXPECT_EQ(rig.pad->TabletState(), 0);
  EXPECT_EQ(set_pixels(0, 320), 0);
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(unplugged)")))
      << window.windowTitle().toStdString();

  // The host shows the document again: the server asks to reconnect; the
  // signer answers Yes once (the pad is still unplugged), then No.
  rig.boxes.answers = {true};
  EXPECT_FALSE(rig.device->Display());
  const String question = u"Tavex Pad not found please check connection.  Retry?";
  EXPECT_EQ(rig.boxes.Texts(), (std::vector<String>{question, question}));
  EXPECT_EQ(DeviceLines(rig, from), (Strings{">Display", "    <Display Reconnect FAIL Disconnect"}));

  // A click on the window plugs the pad in; the host opens it and shows the
  // document again: the LCD has its buttons and text, and no box was asked.
  Click(window, QPoint(10, 10));
  EXPECT_TRUE(rig.objects.Device().Connected());
  EXPECT_FALSE(window.windowTitle().endsWith(QStringLiteral("(unplugged)")));
  EXPECT_TRUE(rig.pad->IsPadConnected());
  rig.boxes.boxes.clear();
  EXPECT_TRUE(rig.device->DetectDevice());
  rig.device->SetDisplayContent(content);
  EXPECT_TRUE(rig.device->Display());
  EXPECT_TRUE(rig.boxes.boxes.empty());
  EXPECT_EQ(rig.pad->TabletState(), 1);
  EXPECT_GT(set_pixels(0, 30), 0);
  EXPECT_GT(set_pixels(30, 320), 0);
  const Strings after = DeviceLines(rig, from);
  EXPECT_EQ(after.front(), ">DetectDevice");
  EXPECT_NE(std::find(after.begin(), after.end(), "  <DetectDevice=True"), after.end());
  EXPECT_EQ(after.back(), ">Display");

  rig.device->Terminate();
}

}  // namespace
}  // namespace plumeta
