// The handlers of the window's events, the host callbacks they make and the
// button states; re-entry from the host.
#include "DeviceFixture.h"
#include "automation/Conversions.h"

namespace plumeta {
namespace {

using Strings = std::vector<std::string>;
using Handler = void (PlumetaZEVDevice::*)();

// Unlike the display tests' constant it has no leading space, so the expectations join it with "
// ".
const std::string k91 = "Object variable or With block variable not set";

// A handler, called through a member pointer, and the host callbacks it must make, in order.
struct HandlerCase {
  const char* name;
  Handler handler;
  Strings callbacks;
};

// Navigation handlers first call the host's Next or Previous, then ask both button states. The
// state update only asks. Closing tells the host with False.
const HandlerCase kHandlers[] = {
    {"m_SignCaptureForm_AcceptClicked",
     &PlumetaZEVDevice::m_SignCaptureForm_AcceptClicked,
     {"NewDataNotification"}},
    {"m_SignCaptureForm_ClearClicked", &PlumetaZEVDevice::m_SignCaptureForm_ClearClicked, {"ClearCurrent"}},
    {"m_SignCaptureForm_ErrorNotification",
     &PlumetaZEVDevice::m_SignCaptureForm_ErrorNotification,
     {"DeviceErrorNotification"}},
    {"m_SignCaptureForm_UpdateSignCaptureFormState",
     &PlumetaZEVDevice::m_SignCaptureForm_UpdateSignCaptureFormState,
     {"NextSignatureEnabled", "PreviousSignatureEnabled"}},
    {"m_SignCaptureForm_NextClicked",
     &PlumetaZEVDevice::m_SignCaptureForm_NextClicked,
     {"NextSignature", "NextSignatureEnabled", "PreviousSignatureEnabled"}},
    {"m_SignCaptureForm_PreviousClicked",
     &PlumetaZEVDevice::m_SignCaptureForm_PreviousClicked,
     {"PreviousSignature", "NextSignatureEnabled", "PreviousSignatureEnabled"}},
    {"m_SignCaptureForm_UserClosingDisplay",
     &PlumetaZEVDevice::m_SignCaptureForm_UserClosingDisplay,
     {"DisplayClosing(False)"}},
};

class DeviceEvents : public DeviceFixture {
 protected:
  // The Enabled state of a window button as the form holds it ("True", "False" or "" when never set).
  std::string Enabled(const char16_t* button) const {
    // A property never set reads back as an empty variant, which maps to "".
    const Variant value = Form()->Property(button, u"Enabled");
    return IsEmpty(value) ? std::string() : ToUtf8(CStr(value));
  }
};

TEST_F(DeviceEvents, EachHandlerCallsTheHostInItsOrderAndLogsNothing) {
  for (const HandlerCase& c : kHandlers) {
    // Each handler runs on a freshly initialized device, so host calls and log lines of the
    // earlier handler do not leak into this one.
    ASSERT_TRUE(Initialize());
    (device.get()->*c.handler)();
    EXPECT_EQ(host->calls, c.callbacks) << c.name;
    EXPECT_TRUE(NewLogLines().empty()) << c.name;
    EXPECT_TRUE(Boxes().empty()) << c.name;
  }
}

TEST_F(DeviceEvents, ClosingHidesTheWindowBeforeTellingTheHost) {
  ASSERT_TRUE(Initialize());
  Window()->Show();
  bool visible_at_callback = true;
  // Reads the window's visibility at the moment the host is told, not afterwards.
  host->During("DisplayClosing", [&] { visible_at_callback = Form()->Visible(); });
  device->m_SignCaptureForm_UserClosingDisplay();
  EXPECT_FALSE(visible_at_callback);
  EXPECT_EQ(host->calls, Strings{"DisplayClosing(False)"});
}

TEST_F(DeviceEvents, ButtonStatesFollowTheHostTheInkAndTheAcceptLogic) {
  struct Case {
    const char* logic;
    std::int32_t points;
    bool next, previous;
    bool signing_page;
    const char* accept;
    const char* fingerprint;
  };
  // Fingerprint is enabled only in the rows with exactly 0 points on the signing page, since -1
  // counts as neither. Accept under CURRENT needs at least 1 point, on any page. Under ALL it also
  // needs neither Next nor Previous enabled. Any other logic, such as "OTHER", behaves like none.
  const Case cases[] = {
      // No AcceptLogic: Accept is enabled on the signing page, with or without ink.
      {"", 0, false, false, true, "True", "True"},
      {"", 7, true, true, true, "True", "False"},
      {"", 7, false, false, false, "False", "False"},
      {"OTHER", 7, false, false, false, "False", "False"},
      // CURRENT: as soon as the pad holds a point, on any page.
      {"CURRENT", 1, false, false, false, "True", "False"},
      {"CURRENT", 1, true, true, true, "True", "False"},
      {"CURRENT", 0, false, false, true, "False", "True"},
      {"CURRENT", -1, false, false, true, "False", "False"},
      // ALL: with ink and while the host enables neither Next nor Previous.
      {"ALL", 3, false, false, true, "True", "False"},
      {"ALL", 3, true, false, true, "False", "False"},
      {"ALL", 3, false, true, true, "False", "False"},
      {"ALL", 0, false, false, true, "False", "True"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Initialize());
    globals.g_AcceptLogic = FromUtf8(c.logic);
    pad->points = c.points;
    host->next_enabled = c.next;
    host->previous_enabled = c.previous;
    // The page is set through the window's multi-page flag. With it on, page 0 of 2 counts as off
    // the signing page, as the Accept column of those rows shows.
    Window()->m_MultiPage = !c.signing_page;
    Window()->m_PageCount = 2;
    Window()->m_Page = 0;
    device->SetButtonStates();
    const std::string what = std::string(c.logic) + " points=" + std::to_string(c.points);
    // Next and Previous follow the host's answers directly.
    EXPECT_EQ(Enabled(u"m_CmdNext"), c.next ? "True" : "False") << what;
    EXPECT_EQ(Enabled(u"m_CmdPrev"), c.previous ? "True" : "False") << what;
    EXPECT_EQ(Enabled(u"m_CmdAccept"), c.accept) << what;
    EXPECT_EQ(Enabled(u"m_CmdFingerprint"), c.fingerprint) << what;
    EXPECT_EQ(host->calls, (Strings{"NextSignatureEnabled", "PreviousSignatureEnabled"})) << what;
    EXPECT_TRUE(Boxes().empty()) << what;
  }
}

TEST_F(DeviceEvents, SetButtonStatesNeedsWindowAndHost) {
  Create();
  // Without Initialize there is nothing to update and no box.
  device->SetButtonStates();
  EXPECT_TRUE(Boxes().empty());

  Create();
  ASSERT_TRUE(device->Initialize(nullptr));
  Mark();
  device->SetButtonStates();
  // Without a host no button is set on the form.
  EXPECT_TRUE(Form()->Records().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DeviceEvents, FailingCallbackIsReportedOnceAndTheButtonsAreStillSet) {
  ASSERT_TRUE(Initialize());
  host->next_enabled = true;
  // Error 5 in NextSignature gives one box at step 10. The handler still asks both button states
  // and sets them, so Next and Accept end up enabled.
  host->Fail("NextSignature", 5);
  device->m_SignCaptureForm_NextClicked();
  EXPECT_EQ(Boxes(),
            Strings{"warning|ERROR #5 PlumetaZEVDevice:m_SignCaptureForm_NextClicked:10 Invalid procedure "
                    "call or argument"});
  EXPECT_EQ(host->calls, (Strings{"NextSignature", "NextSignatureEnabled", "PreviousSignatureEnabled"}));
  EXPECT_EQ(Enabled(u"m_CmdNext"), "True");
  EXPECT_EQ(Enabled(u"m_CmdAccept"), "True");

  // A failing button query is reported by SetButtonStates, which goes on.
  Mark();
  // A failing Previous query is reported at step 30 of SetButtonStates, which goes on and still
  // enables Fingerprint.
  host->Fail("PreviousSignatureEnabled", 5);
  device->m_SignCaptureForm_UpdateSignCaptureFormState();
  EXPECT_EQ(Boxes(), Strings{"warning|ERROR #5 PlumetaZEVDevice:SetButtonStates:30 Invalid procedure call or "
                             "argument"});
  EXPECT_EQ(Enabled(u"m_CmdFingerprint"), "True");

  // The error event's handler shows its report in a plain box, not logged.
  Mark();
  host->Fail("DeviceErrorNotification", 5);
  device->m_SignCaptureForm_ErrorNotification();
  // The error handler's own failure is shown in a plain box and not written to the log.
  EXPECT_EQ(Boxes(), Strings{"plain|ERROR #5 PlumetaZEVDevice:m_SignCaptureForm_ErrorNotification:10 Invalid "
                             "procedure call or argument"});
  EXPECT_TRUE(NewLogLines().empty());
}

TEST_F(DeviceEvents, WithoutCallbackObjectEachEventReports91UntilTerminating) {
  // Six boxes for seven handlers: the state update reports nothing without a host. Closing fails
  // at step 20 because it has hidden the window first.
  const Strings expected = {
      "warning|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_AcceptClicked:10 " + k91,
      "warning|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_ClearClicked:10 " + k91,
      "plain|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_ErrorNotification:10 " + k91,
      "warning|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_NextClicked:10 " + k91,
      "warning|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_PreviousClicked:10 " + k91,
      "warning|ERROR #91 PlumetaZEVDevice:m_SignCaptureForm_UserClosingDisplay:20 " + k91,
  };
  const Handler handlers[] = {&PlumetaZEVDevice::m_SignCaptureForm_AcceptClicked,
                              &PlumetaZEVDevice::m_SignCaptureForm_ClearClicked,
                              &PlumetaZEVDevice::m_SignCaptureForm_ErrorNotification,
                              &PlumetaZEVDevice::m_SignCaptureForm_NextClicked,
                              &PlumetaZEVDevice::m_SignCaptureForm_PreviousClicked,
                              &PlumetaZEVDevice::m_SignCaptureForm_UserClosingDisplay,
                              &PlumetaZEVDevice::m_SignCaptureForm_UpdateSignCaptureFormState};
  Create();
  ASSERT_TRUE(device->Initialize(nullptr));
  Mark();
  for (Handler handler : handlers) (device.get()->*handler)();
  EXPECT_EQ(Boxes(), expected);
  // The form records only that Hide, so no button states were set.
  EXPECT_EQ(Form()->Records(), Strings{"Hide"});

  // Once any object has terminated, the same events of this and of later objects end silently.
  Create();
  device->Terminate();
  // The terminated device and a fresh object built on the same globals both end silently.
  for (auto object : {device, std::make_shared<PlumetaZEVDevice>(globals)}) {
    object->Initialize(nullptr);
    Mark();
    for (Handler handler : handlers) (object.get()->*handler)();
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(DeviceEvents, HandlersOfATerminatedObjectEndSilently) {
  ASSERT_TRUE(Initialize());
  device->Terminate();
  Mark();
  for (const HandlerCase& c : kHandlers) (device.get()->*c.handler)();
  // A terminated object does not call the host at all.
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(Boxes().empty());
}

// A host may terminate and release the device inside a callback while a
// handler is still running; the handler finishes on a live object, quietly.
TEST_F(DeviceEvents, HostTerminatesAndReleasesTheDeviceInsideACallback) {
  for (const HandlerCase& c : kHandlers) {
    for (const std::string& callback : c.callbacks) {
      ASSERT_TRUE(Initialize());
      // Strips an argument list such as "(False)", so the hook matches the callback's bare name.
      const std::string inside = callback.substr(0, callback.find('('));
      PlumetaZEVDevice* raw = device.get();  // the caller does not own it
      const std::weak_ptr<PlumetaZEVDevice> watch = device;
      // The hook runs when the host receives that call, ending and releasing the device while the
      // handler is still inside it.
      host->During(inside, [&] {
        raw->Terminate();
        device.reset();
      });
      (raw->*c.handler)();
      // Nothing kept the object alive past the handler's return.
      EXPECT_TRUE(watch.expired()) << c.name << " in " << inside;
      EXPECT_TRUE(Boxes().empty()) << c.name << " in " << inside;
      // A fresh host for each round, so no hook or record carries into the next Initialize.
      host = std::make_shared<fakes::RecordingSignatureHost>();
    }
  }
}

// The window raises its events through the event interface, holding nothing
// but a weak reference of its own here.
TEST_F(DeviceEvents, HostCallsInThenTerminatesAndReleasesInsideNewDataNotification) {
  ASSERT_TRUE(Initialize());
  // The handler is reached through the window's event interface, as the window raises it, not
  // through the device's own type.
  SignCaptureFormEvents* events = device.get();
  const std::weak_ptr<PlumetaZEVDevice> watch = device;
  host->During("NewDataNotification", [&] {
    // Detection still works when it is re-entered from inside the callback.
    EXPECT_TRUE(device->DetectDevice());
    device->Terminate();
    device.reset();
  });
  events->AcceptClicked();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(host->calls, Strings{"NewDataNotification"});
  // The log holds only the re-entered calls; AcceptClicked itself writes nothing.
  EXPECT_EQ(DeviceLog(), (Strings{">DetectDevice", "  <DetectDevice=True", ">Terminate", "  <Terminate"}));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace plumeta
