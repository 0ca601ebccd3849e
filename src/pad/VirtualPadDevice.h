#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "pad/HotSpots.h"
#include "pad/LcdMemory.h"
#include "pad/PadModel.h"

namespace plumeta::pad {

// What the signer does to the window that shows the pad's ink: presses one
// of its buttons (by the name the signer reads on it), closes it as the
// window manager's close command does, or saves a picture of it (a PNG file).
struct WindowAction {
  enum class Kind { kClick, kClose, kSnapshot };
  WindowAction(Kind k = Kind::kClick, std::string b = {}, std::string f = {})
      : kind(k), button(std::move(b)), file(std::move(f)) {}
  Kind kind;
  std::string button;
  std::string file;  // kSnapshot: the picture's file
};

// What the pen did, at a point in the model's logical tablet units.
struct PenEvent {
  enum class Kind { kDown, kMove, kUp };
  Kind kind = Kind::kDown;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The virtual signature pad: it stands for the hardware behind every control
// bound to it in the process. It holds the model, whether the pad is attached
// and connected, the LCD's two memories, the hot spots and the pen. Input
// (from the pad's window or the scripted signer) arrives here and goes to the
// listeners on the calling thread. Not thread-safe: one thread drives it.
class VirtualPadDevice {
 public:
  explicit VirtualPadDevice(AttachedPad pad);

  const PadModel& Model() const { return model_; }
  // Whether a pad is plugged in at all (the INI file may say none is).
  bool Attached() const { return attached_; }
  // Whether the pad can be reached: attached and not disconnected.
  bool Connected() const { return attached_ && connected_; }
  // Disconnecting loses what the LCD showed and held, the hot spots and the pen.
  void SetConnected(bool connected);
  // The COM port the pad is plugged into; 0 when it answers on any port.
  std::int32_t ComPort() const { return com_port_; }
  // Returns whether a control that opens `port` reaches the pad.
  bool AnswersOn(std::int32_t port) const { return com_port_ == 0 || port == com_port_; }

  // The LCD's memories (0 x 0 on a pad without LCD).
  LcdMemory& Lcd() { return lcd_; }
  const LcdMemory& Lcd() const { return lcd_; }
  HotSpots& Spots() { return spots_; }
  // Tells the watchers (the pad's window) that the LCD changed.
  void LcdChanged();

  // Moves the LCD on the tablet (logical units); ignored unless stop > start on both axes.
  void SetLcdPosition(std::int32_t x_start, std::int32_t y_start, std::int32_t x_stop, std::int32_t y_stop);
  // Shows the LCD inverted (set pixels light) while on.
  void SetInverse(bool on);
  bool Inverse() const { return inverse_; }

  // Maps an LCD pixel to the logical tablet point at its centre; false without LCD.
  bool LcdToTablet(std::int32_t px, std::int32_t py, std::int32_t& x, std::int32_t& y) const;
  // Maps a logical tablet point to the LCD pixel under it; false when it is off the LCD.
  bool TabletToLcd(std::int32_t x, std::int32_t y, std::int32_t& px, std::int32_t& py) const;

  // Pen input in logical tablet units; points are held to the tablet. Ignored
  // while the pad is not connected; a move or up without a down is ignored.
  void PenDown(std::int32_t x, std::int32_t y);
  void PenMove(std::int32_t x, std::int32_t y);
  void PenUp(std::int32_t x, std::int32_t y);
  bool PenTouching() const { return touching_; }

  // Returns whether the pen touches the LCD inside the hot spot of that id.
  bool HotSpotTouched(std::int32_t id) const;

  // Listeners of the pen and of changes (LCD content, connection); each add
  // returns an id for the removal. A listener removed while events are being
  // delivered gets none after its removal.
  int AddPenListener(std::function<void(const PenEvent&)> listener);
  void RemovePenListener(int id);
  int AddChangeListener(std::function<void()> listener);
  void RemoveChangeListener(int id);

  // A control opened the tablet; the first time, the hook set here runs (the scripted signer starts).
  void TabletOpened();
  void SetOnFirstOpen(std::function<void()> hook) { on_first_open_ = std::move(hook); }

  // A window that hosts a control of this pad takes the signer's window
  // actions while its hook is in: the newest hook in takes each. The hook
  // returns whether the action took place (a disabled button is not pressed).
  // Returns an id for the removal; a hook may be removed while it runs.
  int AddWindowHook(std::function<bool(const WindowAction&)> hook);
  void RemoveWindowHook(int id);
  // Does what the signer did to the window; false when no window took it.
  bool ActOnWindow(const WindowAction& action);

 private:
  void Deliver(const PenEvent& event);

  PadModel model_;
  bool attached_;
  std::int32_t com_port_;
  bool connected_ = true;
  bool inverse_ = false;
  LcdMemory lcd_;
  HotSpots spots_;
  bool touching_ = false;
  std::int32_t pen_x_ = 0;
  std::int32_t pen_y_ = 0;
  int next_id_ = 1;
  std::map<int, std::function<void(const PenEvent&)>> pen_listeners_;
  std::map<int, std::function<void()>> change_listeners_;
  std::map<int, std::function<bool(const WindowAction&)>> window_hooks_;
  std::function<void()> on_first_open_;
  bool opened_once_ = false;
};

}  // namespace plumeta::pad
