#pragma once

#include <cstdint>
#include <memory>

#include "automation/Text.h"
#include "platform/PadControl.h"

namespace plumeta {

struct GlobalVars;
class SignCaptureForm;

// One touch button on the pad's LCD ("CLR", "OK ", "<-", "->"): its image is
// drawn into the pad's background memory once, shown by copying it to the
// display, registered as a hot spot, and shown pressed while the pen touches
// it. A button whose window is gone answers as a button that was never
// initialised.
class LcdButton : public std::enable_shared_from_this<LcdButton> {
 public:
  explicit LcdButton(GlobalVars& globals);

  // The owning window's pad control; null before Init or when the window has none.
  std::shared_ptr<PadControl> Scrivex1() const;
  std::int32_t Top() const { return m_Top; }
  void SetTop(std::int32_t v) { m_Top = v; }
  std::int32_t Left() const { return m_Left; }
  void SetLeft(std::int32_t v) { m_Left = v; }
  std::int32_t Width() const { return m_Width; }
  std::int32_t Height() const { return m_Height; }
  std::int32_t FontHeight() const { return m_FontHeight; }
  std::int16_t HotSpotId() const { return m_HotSpotId; }
  bool Visible() const { return m_Visible; }
  // Shows the pressed look (True) or the normal look (False) of a shown button.
  void SetPressed(bool v);
  bool Pressed() const { return m_Pressed; }

  // Prepares the button on a window; it is then not shown.
  void Init(const std::shared_ptr<SignCaptureForm>& i_Parent, std::int16_t i_HotSpotId, std::int32_t i_Left,
            std::int32_t i_Top, const String& i_Text, std::int32_t i_FontHeight, const String& i_FontName);
  // The pad may have lost its memories: the button is prepared again.
  void ResetAfterDisconnect();
  // Someone else cleared the LCD and the hot spots: not shown, not pressed; nothing is drawn.
  void ClearedExternally();
  // Asks the pad whether the hot spot is touched, shows the look and returns it.
  bool CheckIfPressed();
  // Puts the button on the display with its hot spot / takes it off.
  void Show();
  void Hide();

 private:
  // Registers the hot spots of every shown button (by g_LcdButtons) anew.
  void ReloadAllHotSpots();
  // The owning window while it lives; null before Init or once it is gone.
  std::shared_ptr<SignCaptureForm> Parent() const { return m_Parent.lock(); }

  GlobalVars& globals_;
  std::weak_ptr<SignCaptureForm> m_Parent;
  std::weak_ptr<PadControl> m_Scrivex1;
  std::int32_t m_Top = 0;
  std::int32_t m_Left = 0;
  std::int32_t m_Height = 0;
  std::int32_t m_Width = 0;
  String m_Text;
  String m_FontName;
  std::int32_t m_FontHeight = 0;
  std::int16_t m_HotSpotId = 0;
  bool m_Pressed = false;
  bool m_Visible = false;
  bool m_InBackground = false;
};

}  // namespace plumeta
