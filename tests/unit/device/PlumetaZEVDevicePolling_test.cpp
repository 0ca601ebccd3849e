// New-data polling: NewDataCheck, ActivelySigning and the two handlers that feed them.
#include "DeviceFixture.h"

namespace plumeta {
namespace {

using Calls = std::vector<std::string>;

// Checks the two new-data polls, NewDataCheck and ActivelySigning. Each poll keeps its own last
// point count and last fingerprint state, so a rise in the pad's count or a newly shown
// fingerprint is reported once by each poll. The window's new-data event sets m_NewDataFlags to 3,
// and NewDataCheck clears its part of that value, leaving 1. The order in which the polls run
// decides how often each sees a notification. The retrigger event makes both polls report the
// current state again, and an expired activity timer makes ActivelySigning answer false without
// consuming anything.
class Polling : public DeviceFixture {
 protected:
  // Starts initialized with 0 points on the pad, no fingerprint and nothing pending, as the first
  // test's log shows.
  Polling() : DeviceFixture(kInitialized) {}

  // Runs a sequence of polls ('N' NewDataCheck, 'A' ActivelySigning, '!' the
  // window's new-data event, 'R' its retrigger event) and returns the answers
  // of the polls, "T" or "F" each.
  std::string Run(const std::string& sequence) {
    std::string answers;
    // The device itself receives the window's events, so the tests raise them by casting to that
    // interface.
    auto& events = static_cast<SignCaptureFormEvents&>(*device);
    for (char step : sequence) {
      switch (step) {
        case 'N':
          answers += device->NewDataCheck() ? 'T' : 'F';
          break;
        case 'A':
          answers += device->ActivelySigning() ? 'T' : 'F';
          break;
        case '!':
          events.NewDataNotification();
          break;
        case 'R':
          events.RetriggerNewData();
          break;
      }
    }
    return answers;
  }
};

TEST_F(Polling, AFreshObjectWithAnEmptyPadHasNothingNew) {
  EXPECT_EQ(Run("NA"), "FF");
  // On entry NewDataCheck logs its last fingerprint state, its last count and the current count.
  EXPECT_EQ(DeviceLog(), (Calls{">NewDataCheck LastFP=False LastPoints=0 Points=0", "  <NewDataCheck=False",
                                ">ActivelySigning", "  <ActivelySigning=False"}));
  EXPECT_TRUE(fake.boxes.boxes.empty());
}

TEST_F(Polling, EachPollReportsANewPointCountOnceOnItsOwn) {
  pad->points = 57;
  // Each poll keeps its own last count, so with 57 points the sequence N N A A answers T F T F.
  EXPECT_EQ(Run("NNAA"), "TFTF");
  EXPECT_EQ(DeviceLog()[0], ">NewDataCheck LastFP=False LastPoints=0 Points=57");
  EXPECT_EQ(DeviceLog()[2], ">NewDataCheck LastFP=False LastPoints=57 Points=57");
  pad->points = 58;
  // At 58 points, A and then N each see the rise once, and the repeats answer F.
  EXPECT_EQ(Run("ANAN"), "TTFF");
}

TEST_F(Polling, ANotificationReachesBothPollsAsTheOrderOfPollingGives) {
  const struct {
    const char* sequence;
    const char* answers;
  } cases[] = {
      // NewDataCheck first: ActivelySigning arms it again.
      {"!NANN", "TTTF"},
      // ActivelySigning first: each sees it once.
      {"!ANN", "TTF"},
      {"!AANN", "TFTF"},
      // A second notification before any poll is one notification.
      {"!!ANN", "TTF"},
  };
  for (const auto& c : cases) {
    // The flags are reset so each sequence starts with nothing pending, and the last counts stay 0
    // because the pad has no points.
    device->m_NewDataFlags = 0;
    EXPECT_EQ(Run(c.sequence), c.answers) << c.sequence;
  }
}

TEST_F(Polling, AnExpiredActivityTimerAnswersFalseAndKeepsWhatIsPending) {
  pad->points = 57;
  Window()->m_ActivelySigningTimerExpired = true;
  EXPECT_EQ(Run("!A"), "F");
  EXPECT_EQ(DeviceLog(), (Calls{">ActivelySigning", "  <ActivelySigning=Expired False"}));
  // 3 means both parts are still pending. m_LastPointsActive is not updated either, so the 57
  // points are still new to ActivelySigning.
  EXPECT_EQ(device->m_NewDataFlags, 3);
  EXPECT_EQ(device->m_LastPointsActive, 0);
  // The next pen-up restarts the timer: the notification is still there.
  Window()->m_ActivelySigningTimerExpired = false;
  // Once the timer runs again, the first A reports and the second has nothing left.
  EXPECT_EQ(Run("AA"), "TF");
}

TEST_F(Polling, ARetriggerMakesBothPollsForgetWhatTheySaw) {
  pad->points = 57;
  EXPECT_EQ(Run("NA"), "TT");
  // Clearing the flags leaves only the counts, which both polls have already seen.
  device->m_NewDataFlags = 0;
  EXPECT_EQ(Run("NA"), "FF");
  // After R both polls report the same 57 points again, and the retrigger leaves no notification
  // pending.
  EXPECT_EQ(Run("RNA"), "TT");
  EXPECT_EQ(device->m_NewDataFlags, 0);
}

TEST_F(Polling, AFingerprintIsReportedOnceByEachPollAndItsRemovalNever) {
  ASSERT_TRUE(LoadFingerprint());
  // A fingerprint that appears counts as new once for each poll, tracked in m_LastFP and
  // m_LastFPActive.
  EXPECT_EQ(Run("NNAA"), "TFTF");
  EXPECT_TRUE(device->m_LastFP);
  EXPECT_TRUE(device->m_LastFPActive);
  // Captured again: the retrigger makes both report it once more.
  EXPECT_EQ(Run("RNANA"), "TTFF");
  Window()->FingerprintClear();
  // Removing the fingerprint sets m_LastFP back to false without a report.
  EXPECT_EQ(Run("NA"), "FF");
  EXPECT_FALSE(device->m_LastFP);
}

TEST_F(Polling, ADropToNoPointsIsNeverReported) {
  pad->points = 57;
  EXPECT_EQ(Run("NA"), "TT");
  pad->points = 0;  // the pad was cleared
  // The last count changes only on the next poll.
  EXPECT_EQ(device->m_LastPoints, 57);
  EXPECT_EQ(Run("NA"), "FF");
  // A fall to 0 resets both last counts, so a later 57 is reported as new.
  EXPECT_EQ(device->m_LastPoints, 0);
  EXPECT_EQ(device->m_LastPointsActive, 0);
  pad->points = 57;
  EXPECT_EQ(Run("NA"), "TT");
}

TEST_F(Polling, APointCountBeyondSixteenBitsIsReportedAndCountsAsNone) {
  pad->points = 40000;
  // 40000 does not fit in sixteen bits. Each poll boxes error 6 (NewDataCheck at step 10,
  // ActivelySigning at step 140) and takes the count as 0.
  EXPECT_EQ(Run("NA"), "FF");
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #6 PlumetaZEVDevice:ISigDevice_NewDataCheck:10 Overflow",
                            "warning|ERROR #6 PlumetaZEVDevice:ISigDevice_ActivelySigning:140 Overflow"}));
  EXPECT_EQ(DeviceLog()[0], ">NewDataCheck LastFP=False LastPoints=0 Points=0");
}

TEST_F(Polling, WithoutAWindowNewDataCheckReportsEachFailureAndReportsOnlyAPendingNotification) {
  WithoutWindow();
  device->m_LastFP = true;
  device->m_LastPoints = 12;
  EXPECT_EQ(Run("N"), "F");
  const std::string not_set = " Object variable or With block variable not set";
  // Each failed window access is boxed as error 91 at its own step (10, 90, 110 and 120), and
  // NewDataCheck still goes on to return False.
  EXPECT_EQ(Boxes(), (Calls{"warning|ERROR #91 PlumetaZEVDevice:ISigDevice_NewDataCheck:10" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_NewDataCheck:90" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_NewDataCheck:110" + not_set,
                            "warning|ERROR #91 PlumetaZEVDevice:ISigDevice_NewDataCheck:120" + not_set}));
  const Calls messages = DeviceLog();
  EXPECT_EQ(messages.front(), ">NewDataCheck LastFP=True LastPoints=12 Points=0");
  EXPECT_EQ(messages.back(), "  <NewDataCheck=False");
  EXPECT_TRUE(device->m_LastFP);
  // The failed count read sets m_LastPoints to 0, while m_LastFP stays true.
  EXPECT_EQ(device->m_LastPoints, 0);

  device->m_NewDataFlags = 3;
  // With flags at 3, the first N answers T and leaves 1; the second N has nothing to report.
  EXPECT_EQ(Run("NN"), "TF");
  EXPECT_EQ(device->m_NewDataFlags, 1);
}

TEST_F(Polling, WithoutAWindowActivelySigningReportsOnceAndIsFalse) {
  WithoutWindow();
  device->m_NewDataFlags = 3;
  EXPECT_EQ(Run("A"), "F");
  EXPECT_EQ(Boxes(),
            (Calls{"warning|ERROR #91 PlumetaZEVDevice:ISigDevice_ActivelySigning:30 Object variable or With "
                   "block variable not set"}));
  EXPECT_EQ(DeviceLog(), (Calls{">ActivelySigning", "  <ActivelySigning=Expired False"}));
  // ActivelySigning stops at its first failed step, 30, logs the expired answer and leaves the
  // pending value untouched.
  EXPECT_EQ(device->m_NewDataFlags, 3);
}

class PollingInEdition : public DeviceFixture, public ::testing::WithParamInterface<const Edition*> {
 protected:
  // Each parameter is an edition whose method_prefix takes the place of ISigDevice_ in the error
  // labels.
  PollingInEdition() : DeviceFixture(*GetParam(), kInitialized) {}
};

TEST_P(PollingInEdition, TheErrorLabelsCarryTheEditionsPrefix) {
  WithoutWindow();
  device->NewDataCheck();
  device->ActivelySigning();
  const String prefix(GetParam()->method_prefix);
  const Calls boxes = Boxes();
  // NewDataCheck gives four boxes and ActivelySigning one, so index 4 is ActivelySigning's box.
  ASSERT_EQ(boxes.size(), 5u);
  EXPECT_EQ(boxes[0].rfind("warning|ERROR #91 PlumetaZEVDevice:" + ToUtf8(prefix) + "NewDataCheck:10 ", 0),
            0u);
  EXPECT_EQ(boxes[4].rfind("warning|ERROR #91 PlumetaZEVDevice:" + ToUtf8(prefix) + "ActivelySigning:30 ", 0),
            0u);
}

INSTANTIATE_TEST_SUITE_P(Editions, PollingInEdition,
                         ::testing::Values(&editions::k2018_2, &editions::k2014, &editions::k2017_2),
                         [](const ::testing::TestParamInfo<const Edition*>& info) {
                           // Each instance is named after its edition's deliverable.
                           return ToUtf8(info.param->deliverable);
                         });

}  // namespace
}  // namespace plumeta
