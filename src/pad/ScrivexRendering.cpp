// Our pad control: rendering (image files, the bitmap buffer, the view's picture).
#include <algorithm>
#include <cmath>

#include "ink/ImageFiles.h"
#include "ink/InkCanvas.h"
#include "pad/ScrivexControl.h"
#include "pad/ScrivexErrors.h"

namespace plumeta::pad {
namespace {

// The view's pen width and the caption size and grey of its bands, in pixels.
constexpr double kViewPenWidth = 2;
constexpr std::int32_t kBandPixelSize = 12;
constexpr std::uint8_t kBandInk = 0x80;

}  // namespace

// Resets the render options, image format, anti-alias values and bitmap buffer, then clears the
// ink at the control's current logical size.
void ScrivexControl::InitScrivex() {
  render_ = ink::RenderOptions{};
  image_format_ = 0;
  antialias_params_ = {};
  bitmap_buffer_.clear();
  ClearTablet();
}

void ScrivexControl::SetImageXSize(std::int32_t v) {
  if (v < 1 || v > ink::kMaxImageSide) Invalid(u"ImageXSize must lie between 1 and 10000");
  render_.width = v;
}

void ScrivexControl::SetImageYSize(std::int32_t v) {
  if (v < 1 || v > ink::kMaxImageSide) Invalid(u"ImageYSize must lie between 1 and 10000");
  render_.height = v;
}

void ScrivexControl::SetImagePenWidth(std::int32_t v) {
  // A pen width of 0 is accepted here, unlike the image sides, which must be at least 1.
  if (v < 0 || v > ink::kMaxImageSide) Invalid(u"ImagePenWidth must lie between 0 and 10000");
  render_.pen_width = v;
}

void ScrivexControl::SetAntiAliasParameters(std::int32_t a, std::int32_t b, std::int32_t c) {
  antialias_params_ = {a, b, c};
  // Only a nonzero first value turns anti-aliasing on; all three values are kept as given.
  render_.antialias = a != 0;
}

// Builds a copy for one render: the stored options plus the current time stamps. The annotation
// goes in only when annotation_in_image_ is set; otherwise it is empty.
ink::RenderOptions ScrivexControl::RenderOptionsNow() const {
  ink::RenderOptions o = render_;
  o.image_time_stamp = image_time_stamp_;
  o.time_stamp = time_stamp_;
  o.annotation = annotation_in_image_ ? annotation_ : String();
  return o;
}

// Works on a copy, so sig_ keeps its own sizes; a zero logical extent takes the control's size, as
// in Adopt.
ink::Signature ScrivexControl::SignatureForRender() const {
  ink::Signature s = sig_;
  if (s.logical_width < 1) s.logical_width = logical_x_;
  if (s.logical_height < 1) s.logical_height = logical_y_;
  return s;
}

// An ink encoding failure returns false here instead of raising, and the file is written only
// after encoding has succeeded.
bool ScrivexControl::WriteImageFile(const String& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ink::EncodeImageFile(SignatureForRender(), RenderOptionsNow(), image_format_, seams_.fonts.get());
  } catch (const ink::InkError&) {
    return false;
  }
  files_.WriteBytes(path, bytes, WriteMode::kReplace);
  return true;
}

void ScrivexControl::BitMapBufferWrite() {
  // Formats outside 0..2 fall back to 0 for the buffer, while WriteImageFile passes image_format_
  // through as it is.
  const std::int32_t format = image_format_ >= 0 && image_format_ <= 2 ? image_format_ : 0;
  // The buffer is emptied first, so if InkCall raises, the previous image is gone rather than left
  // in place.
  bitmap_buffer_.clear();
  bitmap_buffer_ = InkCall(padErr::kPenData, u"the image cannot be made", [&] {
    return ink::EncodeImageFile(SignatureForRender(), RenderOptionsNow(), format, seams_.fonts.get());
  });
}

void ScrivexControl::SettimeStamp(const String& v) {
  time_stamp_ = v;
  // A redraw is requested only when the time stamp is shown in the view.
  if (time_stamp_in_view_) Changed();
}

ScrivexControl::ViewLayout ScrivexControl::LayOutView(std::int32_t width, std::int32_t height) const {
  ViewLayout v;
  // Both sides are clamped to at least 1, so the scale and the origins below always come from
  // nonzero extents.
  v.width = std::clamp(width, 1, ink::kMaxImageSide);
  v.height = std::clamp(height, 1, ink::kMaxImageSide);
  // Text bands under the ink, from the bottom up: the annotation, the time stamp.
  v.area_height = v.height;
  auto band = [&](bool shown, const String& text) {
    if (!shown || text.empty() || !seams_.fonts) return;
    TextPicture caption = seams_.fonts->Caption(text, kBandPixelSize, true);
    // Each band is the caption's height plus 4, with the caption 2 pixels below the band's top.
    // For example, with area 200 and caption 14, the band is 18, the caption top is 184 and the
    // area becomes 182.
    const std::int32_t band_height = caption.height + 4;
    v.bands.emplace_back(std::move(caption), v.area_height - band_height + 2);
    // The ink area never falls below 1, even when the bands take more than the whole height.
    v.area_height = std::max(v.area_height - band_height, 1);
  };
  band(annotation_in_view_, annotation_);
  // The annotation is laid out first, so it sits at the very bottom with the time stamp above it.
  band(time_stamp_in_view_, time_stamp_);

  // The logical tablet fitted into the rest, centred; pixel (i, j) is centred on (i + 0.5, j + 0.5).
  const double lw = std::max(sig_.logical_width, 1);
  const double lh = std::max(sig_.logical_height, 1);
  // The tighter axis sets one uniform scale. For example, a 400x200 view of a 1000x1000 tablet
  // gives scale 0.2, origin_x (400 - 200) / 2 - 0.5 = 99.5 and origin_y -0.5.
  v.scale = std::min(v.width / lw, v.area_height / lh);
  v.origin_x = (v.width - lw * v.scale) / 2 - 0.5;
  v.origin_y = (v.area_height - lh * v.scale) / 2 - 0.5;
  return v;
}

ink::Raster ScrivexControl::ViewPicture(std::int32_t width, std::int32_t height) const {
  const ViewLayout v = LayOutView(width, height);
  ink::Raster picture = ink::Raster::White(v.width, v.height);
  for (const auto& [caption, top] : v.bands) ink::BlendText(picture, caption, 4, top, kBandInk);
  // The canvas spans the full width but only the top area_height rows, so strokes are drawn above
  // the caption bands.
  ink::InkCanvas canvas(picture.pixels.data(), v.width, v.area_height, v.width, kViewPenWidth, smooth_ink_);
  std::vector<double> xy;
  for (const ink::Stroke& stroke : sig_.strokes) {
    xy.clear();
    for (const ink::InkPoint& p : stroke.points) {
      xy.push_back(v.origin_x + p.x * v.scale);
      xy.push_back(v.origin_y + p.y * v.scale);
    }
    // Each stroke becomes one polyline over its interleaved x, y pairs, using the same mapping
    // that ViewPointToPad inverts.
    canvas.Polyline(xy.data(), stroke.points.size());
  }
  return picture;
}

bool ScrivexControl::ViewPointToPad(std::int32_t width, std::int32_t height, std::int32_t vx, std::int32_t vy,
                                    std::int32_t& x, std::int32_t& y) const {
  const ViewLayout v = LayOutView(width, height);
  const double lw = std::max(sig_.logical_width, 1);
  const double lh = std::max(sig_.logical_height, 1);
  // The ink's logical units under the pixel's centre.
  const double ix = (vx - v.origin_x) / v.scale;
  const double iy = (vy - v.origin_y) / v.scale;
  // The result is inside only above the bands and within half a unit of the logical tablet's
  // edges. The pad coordinates are still filled in when it is outside.
  const bool inside = vy < v.area_height && ix >= -0.5 && iy >= -0.5 && ix < lw - 0.5 && iy < lh - 0.5;
  const PadModel& m = CurrentModel();
  // Rescales from the ink's logical units to the model's, rounds, then clamps to 0..size-1. For
  // example, with ink 1000 wide and model 2000 wide, ix 250.3 becomes 500.6, then 501.
  const double to_pad_x = std::max(m.logical_width, 1) / lw;
  const double to_pad_y = std::max(m.logical_height, 1) / lh;
  x = static_cast<std::int32_t>(
      std::lround(std::clamp(ix * to_pad_x, 0.0, static_cast<double>(std::max(m.logical_width - 1, 0)))));
  y = static_cast<std::int32_t>(
      std::lround(std::clamp(iy * to_pad_y, 0.0, static_cast<double>(std::max(m.logical_height - 1, 0)))));
  return inside;
}

}  // namespace plumeta::pad
