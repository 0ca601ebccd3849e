/*
 * Builds the static layout of the capture window as a FormDesign. It is a sizable window with no
 * maximize button or control box, two disabled hidden timers, the hosted pad control, six command
 * buttons and a hidden stretched image. Five of the buttons share the row at top 2400, and Close
 * sits at the top right. The caller passes the pad object to host. The pad, timers and image take
 * their names from SignCaptureForm constants, the same ones the form code uses to reach them.
 */
#include "capture/SignCaptureForm.h"

namespace plumeta {

namespace {
// Only the fields a command button needs are filled; the rest keep ControlDesign's defaults, so
// callers set visibility, boldness or colours afterwards, as the fingerprint and close buttons do.
ControlDesign Button(StringView name, StringView caption, double left, double top, double width,
                     double height, StringView font, float size, StringView tip, std::int32_t tab_index) {
  ControlDesign d;
  d.name = name;
  d.kind = ControlKind::kCommandButton;
  d.caption = caption;
  d.left = left;
  d.top = top;
  d.width = width;
  d.height = height;
  d.font_name = font;
  d.font_size = size;
  d.tool_tip = tip;
  d.tab_index = tab_index;
  return d;
}

// Every timer starts disabled; the form switches it on at run time through SetTimerProperty.
ControlDesign Timer(StringView name, std::int32_t interval) {
  ControlDesign d;
  d.name = name;
  d.kind = ControlKind::kTimer;
  d.interval = interval;
  d.enabled = false;
  d.visible = false;
  return d;
}
}  // namespace

FormDesign SignCaptureFormDesign(const ObjectRef& pad) {
  FormDesign f;
  f.caption = u"Tavex Signature Capture";
  f.back_color = kColorInactiveBorder;
  f.client_left = 420;
  f.client_top = 750;
  f.client_width = 5085;
  f.client_height = 2895;
  f.sizable = true;
  f.max_button = false;
  f.control_box = false;

  // The 400 given to the pen-up timer below is replaced by 600 each time PenDown switches that
  // timer on.
  f.controls.push_back(Timer(SignCaptureForm::kActivelySigningTimer, 300));

  ControlDesign fingerprint = Button(u"m_CmdFingerprint", u"&Fingerprint", 1900, 2400, 1215, 495, u"Arial", 9,
                                     u"Capture Fingerprint instead of signature", 2);
  // Hidden here; Form_Activate shows it only when the fingerprint reader answers ConnectQuery with
  // true.
  fingerprint.visible = false;
  f.controls.push_back(fingerprint);

  f.controls.push_back(Timer(SignCaptureForm::kPenUpTimer, 400));

  ControlDesign close = Button(u"m_CmdClose", u"X", 4530, -60, 570, 570, u"Arial Black", 18, u"", 5);
  close.font_bold = true;
  close.back_color = kColorHighlight;
  close.accessible_name = u"Close";  // its caption "X" says nothing to a reader
  f.controls.push_back(close);

  ControlDesign scrivex;
  scrivex.name = SignCaptureForm::kScrivex1;
  scrivex.kind = ControlKind::kHosted;
  scrivex.left = 60;
  scrivex.top = 0;
  scrivex.width = 5055;
  scrivex.height = 2415;
  // The pad is 5055 wide, close to the client width of 5085, and 2415 tall, so it reaches just
  // below the button row's top of 2400.
  scrivex.hosted = pad;
  scrivex.hosted_type_name = u"Scrivex";
  f.controls.push_back(scrivex);

  f.controls.push_back(
      Button(u"m_CmdAccept", u"&Accept", 4095, 2400, 960, 495, u"Arial", 11.25f, u"Confirm acceptance", 4));
  f.controls.push_back(
      Button(u"m_CmdClear", u"&Clear", 3240, 2400, 840, 495, u"Arial", 11.25f, u"Discard Image", 3));
  f.controls.push_back(
      Button(u"m_CmdNext", u"&Next", 1088, 2400, 705, 495, u"Arial", 11.25f, u"Next signature box", 1));
  // The tab order runs Previous 0, Next 1, Fingerprint 2, Clear 3, Accept 4 and Close 5.
  f.controls.push_back(Button(u"m_CmdPrev", u"&Previous", 0, 2400, 1080, 495, u"Arial", 11.25f,
                              u"Previoius signature box", 0));

  // The image lies over the pad area, 1875 square, until FingerprintDisplay loads a picture into
  // it and shows it in place of the pad.
  ControlDesign image;
  image.name = SignCaptureForm::kFingerprintImage;
  image.kind = ControlKind::kImage;
  image.left = 1725;
  image.top = 300;
  image.width = 1875;
  image.height = 1875;
  image.visible = false;
  image.stretch = true;
  f.controls.push_back(image);
  return f;
}

}  // namespace plumeta
