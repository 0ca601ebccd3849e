/*
 * Plays one signer-script action on the virtual pad in two stages. The first switch handles the
 * actions that need no point (connection changes, window clicks and closes, snapshots) and returns
 * at once. Every other action falls through to the second stage, which maps LCD-space points onto
 * the tablet and then sends pen down, move or up.
 */
#include "pad/ScriptActions.h"

#include "pad/PadWindowLook.h"

namespace plumeta::pad {

bool PlayScriptAction(VirtualPadDevice& device, const ScriptAction& action, const SavePicture& save) {
  std::int32_t x = action.at.x, y = action.at.y;
  switch (action.kind) {
    case ScriptAction::Kind::kDisconnect:
      device.SetConnected(false);
      return true;
    case ScriptAction::Kind::kConnect:
      device.SetConnected(true);
      return true;
    case ScriptAction::Kind::kClick:
      device.ActOnWindow(WindowAction{WindowAction::Kind::kClick, action.button});
      return true;
    case ScriptAction::Kind::kClose:
      device.ActOnWindow(WindowAction{WindowAction::Kind::kClose});
      return true;
    case ScriptAction::Kind::kSnapshot: {
      // A snapshot whose button is "window" goes to the device's window hook and returns the
      // hook's result; any other button saves the LCD.
      if (action.button == "window") {
        return device.ActOnWindow(WindowAction{WindowAction::Kind::kSnapshot, std::string(), action.file});
      }
      const PadModel& m = device.Model();
      // Returns false on a pad without an LCD or when save is empty. The picture uses the display
      // plane at the model's LCD scale with the current inversion, as the pad's window shows it.
      return m.HasLcd() && save &&
             save(action.file,
                  LcdPicture(device.Lcd(), LcdMemory::Plane::kDisplay, LcdScale(m), device.Inverse()));
    }
    default:
      break;
  }
  // LCD points on a pad without LCD have nowhere to go.
  if (action.space == ScriptSpace::kLcd && !device.LcdToTablet(action.at.x, action.at.y, x, y)) return true;
  switch (action.kind) {
    case ScriptAction::Kind::kPenDown:
      device.PenDown(x, y);
      break;
    case ScriptAction::Kind::kPenMove:
      device.PenMove(x, y);
      break;
    case ScriptAction::Kind::kPenUp:
      device.PenUp(x, y);
      break;
    // Kinds that neither switch acts on do nothing and report true.
    default:
      break;
  }
  return true;
}

}  // namespace plumeta::pad
