#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "automation/AutomationError.h"
#include "ink/Ink.h"
#include "ink/Raster.h"
#include "ink/SigKey.h"
#include "ink/SignatureRenderer.h"
#include "pad/ControlSeams.h"
#include "pad/PadModel.h"
#include "pad/PadView.h"
#include "pad/VirtualPadDevice.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/PadControl.h"

namespace plumeta::pad {

// The error numbers the control raises itself (object-defined), with their own descriptions.
namespace padErr {
// Pen data that cannot be read or opened (damaged text, wrong key).
inline constexpr std::int32_t kPenData = err::kObjectDefinedBase + 513;
// A signature file that cannot be read or opened.
inline constexpr std::int32_t kSigFile = err::kObjectDefinedBase + 514;
}  // namespace padErr

// Our signature pad control, the same on every platform. Window-less by
// default; bound to the virtual pad device it drives the tablet and the LCD,
// and a window shows it through a view (PadView) that draws the picture the
// control renders for it. Pen data, keys, signature files and images are made
// by the ink library; the control keeps the state. What the platform gives it
// (a poster to its own thread, fonts) comes in ControlSeams.
//
// Its members are defined by concern: ScrivexControl.cpp (making it, its view,
// the unnamed ids), ScrivexTablet.cpp (tablet, pen and signing area),
// ScrivexInk.cpp (ink and keys), ScrivexLcd.cpp (LCD and hot spots) and
// ScrivexRendering.cpp (images, the bitmap buffer and the view's picture).
//
// The ids whose role the program does not fix mean this here:
//   3   (get)  the longer side of the logical tablet; a pad above 3000 is a big pad
//   21  (prop) Boolean: the hosted view shows timeStamp under the ink (False by
//              default); with ImageTimeStamp (22), which draws it into rendered
//              images, the window switches both with its time stamp setting
//   23  (prop) Boolean: AnnotationText is drawn into rendered images (False by default)
//   24  (prop) Boolean: the hosted view shows AnnotationText under the ink (False by default)
//   25  (prop) Boolean: the hosted view smooths (anti-aliases) its ink (True by
//              default; the window sets it True)
// Whatever these hold, the view shows the ink, in black.
//   39, 42 (prop) the hosted view's minimum and preferred height in pixels
//   45, 48 (prop) the hosted view's minimum and preferred width in pixels
//   51  (prop) Boolean: the tablet reopens by itself when a disconnected pad comes
//              back (True by default); when False a disconnect closes the tablet
//   80  (call) fills timeStamp with the current local time, "YYYY-MM-DD HH:MM:SS"
//   109 (call, n) n other than 0 repaints the hosted view and the pad's window;
//              reading 109 gives the number of such repaints
//   186 (call, n) n other than 0 shows the LCD inverted, 0 normal; reading gives the state
//
// A control held by a shared_ptr stays alive to the end of its own pen
// dispatch, so a PenDown or PenUp handler may let go of its last reference
// (the window that held it unloads and goes) and still return safely.
class ScrivexControl : public PadControl, public std::enable_shared_from_this<ScrivexControl> {
 public:
  // A control of the model's geometry; `device` is the pad it drives, or null
  // for a window-less control that only renders and exports.
  ScrivexControl(FileSystem& files, Clock& clock, const PadModel& model,
                 std::shared_ptr<VirtualPadDevice> device = nullptr, ControlSeams seams = {});
  ~ScrivexControl() override;
  ScrivexControl(const ScrivexControl&) = delete;
  ScrivexControl& operator=(const ScrivexControl&) = delete;

  // The view that shows this control, or null. A view sets itself when it is
  // made and null when it goes; the control tells it when it goes first.
  PadView* View() const { return view_; }
  void SetView(PadView* view) { view_ = view; }
  // The view's picture at a size: plain paper with the ink fitted into it (the
  // logical tablet kept in shape and centred, a round pen 2 pixels wide,
  // smoothed while SmoothInk) above the bands of the annotation and the time
  // stamp where ids 24 and 21 ask for them. A size below 1 counts as 1.
  ink::Raster ViewPicture(std::int32_t width, std::int32_t height) const;
  // The pad's logical tablet point (the units the device takes) under the
  // pixel (vx, vy) of the view's picture at that size, held to the tablet;
  // returns whether the pixel lies on the ink's area at all (not on a margin
  // or a text band). A window that takes pen input on the view uses it.
  bool ViewPointToPad(std::int32_t width, std::int32_t height, std::int32_t vx, std::int32_t vy,
                      std::int32_t& x, std::int32_t& y) const;

  // The ink as it stands (logical tablet units of this control).
  const ink::Signature& Ink() const { return sig_; }
  // The options the next render uses.
  ink::RenderOptions RenderOptionsNow() const;
  // The device the control is bound to, or null.
  VirtualPadDevice* Device() const { return device_.get(); }
  // What the view shows (ids 24, 21, 25) and its sizes (ids 39, 42, 45, 48).
  bool AnnotationInWidget() const { return annotation_in_view_; }
  bool TimeStampInWidget() const { return time_stamp_in_view_; }
  bool SmoothInk() const { return smooth_ink_; }
  std::array<std::int32_t, 4> WidgetSizes() const { return view_sizes_; }

  // --- Tablet
  std::int32_t TabletLogicalXSize() override { return logical_x_; }
  void SetTabletLogicalXSize(std::int32_t v) override;
  std::int32_t TabletLogicalYSize() override { return logical_y_; }
  void SetTabletLogicalYSize(std::int32_t v) override;
  std::int32_t TabletXStart() override { return x_start_; }
  void SetTabletXStart(std::int32_t v) override { x_start_ = v; }
  std::int32_t TabletYStart() override { return y_start_; }
  void SetTabletYStart(std::int32_t v) override { y_start_ = v; }
  std::int32_t TabletXStop() override { return x_stop_; }
  void SetTabletXStop(std::int32_t v) override { x_stop_ = v; }
  std::int32_t TabletYStop() override { return y_stop_; }
  void SetTabletYStop(std::int32_t v) override { y_stop_ = v; }
  std::int32_t TabletFilterPoints() override { return filter_points_; }
  void SetTabletFilterPoints(std::int32_t v) override { filter_points_ = v; }
  std::int32_t TabletTimingAdvance() override { return timing_advance_; }
  void SetTabletTimingAdvance(std::int32_t v) override { timing_advance_ = v; }
  std::int32_t TabletBaudRate() override { return baud_rate_; }
  void SetTabletBaudRate(std::int32_t v) override { baud_rate_ = v; }
  double TabletParity() override { return parity_; }
  void SetTabletParity(double v) override { parity_ = v; }
  std::int32_t TabletComPort() override { return com_port_; }
  void SetTabletComPort(std::int32_t v) override { com_port_ = v; }
  std::int32_t TabletType() override { return tablet_type_; }
  void SetTabletType(std::int32_t v) override { tablet_type_ = v; }
  std::int32_t TabletState() override;
  void SetTabletState(std::int32_t v) override;
  bool IsPadConnected() override;
  String PadVersionText() override;

  // --- Ink and keys
  String SigString() override;
  void SetSigString(const String& v) override;
  std::int32_t numberOfTabletPoints() override { return sig_.PointCount(); }
  void ClearTablet() override;
  String KeyString() override { return key_text_; }
  void SetKeyString(const String& v) override;
  void SetKey(const String& text) override;
  std::int32_t EncryptionMode() override { return encryption_mode_; }
  void SetEncryptionMode(std::int32_t v) override;
  std::int32_t SigCompressionMode() override { return compression_mode_; }
  void SetSigCompressionMode(std::int32_t v) override;
  String SigGetShortKey() override;
  bool ImportSigFile(const String& path) override;
  bool ExportSigFile(const String& path) override;

  // --- Stamp and annotation
  String timeStamp() override { return time_stamp_; }
  void SettimeStamp(const String& v) override;
  bool ImageTimeStamp() override { return image_time_stamp_; }
  void SetImageTimeStamp(bool v) override { image_time_stamp_ = v; }
  String AnnotationText() override { return annotation_; }
  void SetAnnotationText(const String& v) override;

  // --- Capture area and events
  void SetSigningArea(std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                      std::int32_t h) override;
  void SetLcdInkArea(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  // Bit 1 raises PenDown, bit 2 PenUp: 3 both, 0 none.
  void SetPenEventMask(std::int32_t mask) override { pen_mask_ = mask; }
  // The signing area in logical tablet units.
  Rect SigningArea() const;
  Rect LcdInkArea() const { return lcd_ink_area_; }

  // --- LCD
  std::int32_t LcdSize() override;
  std::int32_t LcdInkMode() override { return lcd_ink_mode_; }
  void SetLcdInkMode(std::int32_t v) override { lcd_ink_mode_ = v; }
  void SetLcdGeometry(const std::vector<std::int32_t>& seven_values) override;
  void SetLcdCompression(std::int32_t mode, std::int32_t z_mode, std::int32_t fast,
                         std::int32_t slow) override;
  void SetLcdRetryCount(std::int32_t count) override { retry_count_ = count; }
  void LCDSetFont(std::int32_t height, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                  std::int32_t e, const String& face) override;
  void LCDWriteFile(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t zero, const String& file) override;
  void LcdWriteText(std::int32_t dest, std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w,
                    std::int32_t h, std::int32_t zero, const String& text) override;
  void LcdRefresh(std::int32_t mode, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
  void ClearLCD() override;
  std::int32_t GetLCDStringSize(const String& text) override;
  void KeyPadAddHotSpot(std::int32_t id, std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                        std::int32_t h) override;
  std::int32_t KeyPadQueryHotSpot(std::int32_t id) override;
  void KeyPadClearHotSpotList() override;

  // --- Rendering
  void InitScrivex() override;
  std::int32_t JustifyMode() override { return render_.justify_mode; }
  void SetJustifyMode(std::int32_t v) override { render_.justify_mode = v; }
  std::int32_t JustifyX() override { return render_.justify_x; }
  void SetJustifyX(std::int32_t v) override { render_.justify_x = v; }
  std::int32_t JustifyY() override { return render_.justify_y; }
  void SetJustifyY(std::int32_t v) override { render_.justify_y = v; }
  std::int32_t ImageFileFormat() override { return image_format_; }
  void SetImageFileFormat(std::int32_t v) override { image_format_ = v; }
  std::int32_t ImageXSize() override { return render_.width; }
  void SetImageXSize(std::int32_t v) override;
  std::int32_t ImageYSize() override { return render_.height; }
  void SetImageYSize(std::int32_t v) override;
  std::int32_t ImagePenWidth() override { return render_.pen_width; }
  void SetImagePenWidth(std::int32_t v) override;
  // Writes the image file in ImageFileFormat; false (nothing written) for an unknown format.
  bool WriteImageFile(const String& path) override;
  // The first value switches anti-aliasing on (not 0) or off; the other two are kept.
  void SetAntiAliasParameters(std::int32_t a, std::int32_t b, std::int32_t c) override;
  // Renders a BMP file of the ink (ImageFileFormat 0 to 2; BMP 0 for any other) into the buffer.
  void BitMapBufferWrite() override;
  void BitMapBufferClose() override { bitmap_buffer_.clear(); }
  std::int32_t BitMapBufferSize() override { return static_cast<std::int32_t>(bitmap_buffer_.size()); }
  ByteArray GetBitmapBufferBytes() override { return ByteArray(bitmap_buffer_); }

  // --- Unnamed ids (see the class comment)
  Variant GetUnnamed(DispId id) override;
  void PutUnnamed(DispId id, const Variant& value) override;
  Variant CallUnnamed(DispId id, std::vector<Variant>& args) override;

  bool Visible() override { return visible_; }
  void SetVisible(bool v) override;

 private:
  // Pen input from the device, on the thread that owns the control.
  void OnPen(const PenEvent& event);
  void OnDeviceChange();
  // The device when the LCD can be reached (bound, connected, with LCD); else null.
  VirtualPadDevice* ReachableLcd() const;
  const PadModel& CurrentModel() const { return device_ ? device_->Model() : model_; }
  // The view's picture laid out at a size: the text bands under the ink, from
  // the bottom up, and the ink's area above them with its scale and origin.
  struct ViewLayout {
    std::int32_t width = 1, height = 1, area_height = 1;
    std::vector<std::pair<TextPicture, std::int32_t>> bands;  // caption, top
    double scale = 1, origin_x = 0, origin_y = 0;
  };
  ViewLayout LayOutView(std::int32_t width, std::int32_t height) const;
  // Model logical units -> this control's logical units.
  std::int32_t ScaleX(std::int32_t x) const;
  std::int32_t ScaleY(std::int32_t y) const;
  void AddPoint(std::int32_t x, std::int32_t y, bool new_stroke);
  void EchoOnLcd(std::int32_t model_x, std::int32_t model_y, bool first);
  void Changed();
  // Makes loaded pen data the control's ink (the tablet's logical size where it names none).
  void Adopt(ink::Signature loaded);
  ink::Signature SignatureForRender() const;
  [[noreturn]] static void Invalid(const char16_t* what);

  FileSystem& files_;
  Clock& clock_;
  PadModel model_;
  std::shared_ptr<VirtualPadDevice> device_;
  int pen_listener_ = 0;
  int change_listener_ = 0;
  ControlSeams seams_;
  PadView* view_ = nullptr;
  // Expires with the control: pen input posted to the owner's thread checks it first.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  // Tablet and pen.
  std::int32_t logical_x_, logical_y_;
  std::int32_t x_start_, y_start_, x_stop_, y_stop_;
  std::int32_t filter_points_, timing_advance_, baud_rate_;
  double parity_;
  std::int32_t com_port_ = 1;
  std::int32_t tablet_type_ = 0;
  bool open_ = false;
  bool was_connected_ = true;

  // Ink and keys.
  ink::Signature sig_;
  bool in_stroke_ = false;
  std::optional<std::int32_t> first_tick_;
  std::optional<std::pair<std::int32_t, std::int32_t>> last_echo_;
  String key_text_;
  ink::SigKey key_;
  std::int32_t encryption_mode_ = 0;
  std::int32_t compression_mode_ = 0;

  // Captions.
  String time_stamp_;
  bool image_time_stamp_ = false;
  String annotation_;

  // Signing area, LCD and hot spots.
  std::optional<Rect> signing_area_;  // logical units; the whole tablet when unset
  Rect lcd_ink_area_;
  std::int32_t pen_mask_ = 0;
  std::int32_t lcd_ink_mode_ = 0;
  std::vector<std::int32_t> geometry_;
  std::array<std::int32_t, 4> lcd_compression_{};
  std::int32_t retry_count_ = 0;
  std::int32_t font_height_ = 12;
  String font_face_ = u"Arial";

  // Rendering.
  ink::RenderOptions render_;
  std::int32_t image_format_ = 0;
  std::array<std::int32_t, 3> antialias_params_{};
  std::vector<std::uint8_t> bitmap_buffer_;

  // The view and the unnamed ids.
  bool time_stamp_in_view_ = false;
  bool annotation_in_image_ = false;
  bool annotation_in_view_ = false;
  bool smooth_ink_ = true;
  std::array<std::int32_t, 4> view_sizes_{66, 132, 66, 132};  // ids 39, 42, 45, 48
  bool auto_reconnect_ = true;
  std::int32_t repaints_ = 0;
  bool visible_ = true;
};

}  // namespace plumeta::pad
