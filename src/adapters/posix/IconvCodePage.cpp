/*
 * Converts between UTF-16 text and an ANSI code page through two iconv descriptors, one per
 * direction, opened once per object and shared by calls under one mutex. Each conversion first
 * resets its descriptor's shift state, then pushes the input through a 1024-byte buffer in a loop,
 * appending what each pass produced. When iconv stops on input it cannot convert, the loop writes
 * a replacement, steps past the bad input and resets the descriptor before going on.
 */
#include "adapters/posix/IconvCodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace plumeta::adapters {
namespace {

// An all-digit name gets "CP" in front, so "1252" becomes "CP1252"; "65001" maps to "UTF-8"; an
// empty name counts as not all digits and passes unchanged.
std::string IconvName(const std::string& name) {
  bool digits = !name.empty();
  for (char c : name) digits = digits && c >= '0' && c <= '9';
  if (name == "65001") return "UTF-8";
  return digits ? "CP" + name : name;
}

// iconv_open reports failure with (iconv_t)-1, which is what this compares against.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

IconvCodePage::IconvCodePage(const std::string& name) {
  const std::string iconv_name = IconvName(name);
  to_ansi_ = iconv_open(iconv_name.c_str(), "UTF-16LE");
  to_unicode_ = iconv_open("UTF-16LE", iconv_name.c_str());
  // If only one direction opened, it is closed here so the throw leaks no descriptor.
  if (to_ansi_ == kNoConverter || to_unicode_ == kNoConverter) {
    if (to_ansi_ != kNoConverter) iconv_close(to_ansi_);
    if (to_unicode_ != kNoConverter) iconv_close(to_unicode_);
    throw std::runtime_error("unknown code page: " + name);
  }
}

IconvCodePage::~IconvCodePage() {
  iconv_close(to_ansi_);
  iconv_close(to_unicode_);
}

std::unique_ptr<IconvCodePage> IconvCodePage::FromEnvironment() {
  const char* name = std::getenv("PLUMETA_CODEPAGE");
  if (name && *name) {
    try {
      return std::make_unique<IconvCodePage>(name);
    } catch (const std::runtime_error&) {
      std::fprintf(stderr,
                   "plumeta: PLUMETA_CODEPAGE=%s is not a known code page; "
                   "using Windows-1252\n",
                   name);
    }
  }
  return std::make_unique<IconvCodePage>("1252");
}

std::string IconvCodePage::FromUnicode(StringView text) {
  std::lock_guard<std::mutex> lock(mutex_);
  iconv(to_ansi_, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  std::string in_bytes;
  in_bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    // Low byte first, to match the "UTF-16LE" source encoding given to iconv_open.
    in_bytes.push_back(static_cast<char>(c & 0xFF));
    in_bytes.push_back(static_cast<char>(c >> 8));
  }
  char* in = in_bytes.data();
  std::size_t in_left = in_bytes.size();
  char buffer[1024];
  while (in_left > 0) {
    char* o = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t r = iconv(to_ansi_, &in, &in_left, &o, &out_left);
    out.append(buffer, static_cast<std::size_t>(o - buffer));
    // E2BIG only means the buffer filled; its bytes are already appended, so the loop goes on with
    // what remains.
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A code unit the code page lacks (each half of a surrogate pair counts):
    // one "?" for it.
    out.push_back('?');
    // Steps over one UTF-16 code unit (2 bytes), or fewer if only a stray byte is left.
    const std::size_t skip = std::min<std::size_t>(2, in_left);
    in += skip;
    in_left -= skip;
    iconv(to_ansi_, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

String IconvCodePage::ToUnicode(std::string_view bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  iconv(to_unicode_, nullptr, nullptr, nullptr, nullptr);
  std::string in_bytes(bytes);
  char* in = in_bytes.data();
  std::size_t in_left = in_bytes.size();
  String out;
  char buffer[1024];
  auto take = [&](const char* start, const char* end) {
    // p + 1 < end drops an odd trailing byte, so only whole code units are kept.
    for (const char* p = start; p + 1 < end; p += 2) {
      out.push_back(
          static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8)));
    }
  };
  while (in_left > 0) {
    char* o = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t r = iconv(to_unicode_, &in, &in_left, &o, &out_left);
    take(buffer, o);
    if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // A byte (or an incomplete sequence) the code page does not define.
    out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*in)));
    ++in;
    --in_left;
    iconv(to_unicode_, nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

}  // namespace plumeta::adapters
