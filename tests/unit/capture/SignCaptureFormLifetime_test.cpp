/*
 * Tests for loading and unloading the capture window. Load hosts the pad control named Scrivex1
 * and connects its pen-down and pen-up events, while a host that yields no control makes Load
 * throw and leaves the window unloaded. After Unload or the signer's close box, the window's
 * members answer error 91 until Show loads it again. Pen events of an unloaded or destroyed window
 * reach nothing.
 */
#include "CaptureFixture.h"

namespace plumeta {
namespace {

class WindowLifetime : public CaptureFixture {};

TEST_F(WindowLifetime, LoadingHostsThePadControlAndConnectsItsPenEvents) {
  window->Load();
  ASSERT_TRUE(window->IsLoaded());
  EXPECT_EQ(window->Scrivex1(), pad);
  EXPECT_TRUE(static_cast<bool>(pad->PenDown));
  EXPECT_TRUE(static_cast<bool>(pad->PenUp));
  const auto controls = Form()->Controls();
  // The pad control is the fifth of the form's ten controls.
  ASSERT_EQ(controls.size(), 10u);
  EXPECT_EQ(controls[4].name, u"Scrivex1");
  EXPECT_EQ(controls[4].type_name, u"Scrivex");
}

TEST_F(WindowLifetime, AWindowWithoutItsPadControlDoesNotLoad) {
  // The factory returns an empty reference, so no pad control can be hosted.
  fake.objects.Register(kPadHostedClass, [] { return ObjectRef(); });
  EXPECT_THROW(window->Load(), AutomationError);
  EXPECT_FALSE(window->IsLoaded());
  EXPECT_EQ(window->Scrivex1(), nullptr);
}

TEST_F(WindowLifetime, AnUnloadedWindowAnswers91AndTakesNoPenEvents) {
  window->Load();
  window->Unload();
  EXPECT_FALSE(window->IsLoaded());
  try {
    window->m_CmdNext.SetEnabled(true);
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), err::kObjectNotSet);
  }
  pad->RaisePenDown();  // reaches nothing
}

TEST_F(WindowLifetime, AWindowTheSignerClosedIsLoadedAgainWhenUsed) {
  window->Load();
  Form()->CloseBox();
  EXPECT_FALSE(window->IsLoaded());
  window->Show();
  EXPECT_TRUE(window->IsLoaded());
  // Show reloads into the one existing form rather than creating a second one.
  EXPECT_EQ(fake.forms.Forms().size(), 1u);
}

TEST_F(WindowLifetime, PenEventsOfAWindowThatIsGoneReachNothing) {
  LoadWindow();  // loading itself talks to the pad
  window.reset();
  pad->RaisePenDown();
  pad->RaisePenUp();
  EXPECT_TRUE(pad->Calls().empty());
}

}  // namespace
}  // namespace plumeta
