#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/Conversions.h"
#include "automation/IntegerArithmetic.h"
#include "automation/Text.h"
#include "capture/RequiredObject.h"
#include "capture/SignCaptureForm.h"
#include "support/GlobalVars.h"
#include "support/LcdText.h"
#include "support/SmallArithmetic.h"

namespace plumeta {

// Annotation text in lines and pages.

namespace {

// The most lines an annotation holds (its count is a 16-bit Integer).
constexpr std::int16_t kMaxLines = 32767;

bool IsBlankOrTab(char16_t c) { return c == u' ' || c == u'\t'; }

// Where the next word of the text from `pos` on lies, as GrabNextWord would
// take it off the front of the rest of the text: it begins after the blanks
// and tabs at `pos`, ends before the next blank, tab or line feed, and the
// rest of the text begins at `next` (one blank or tab after the word taken too).
struct WordSpan {
  std::size_t at = 0, end = 0, next = 0;
  std::size_t size() const { return end - at; }
};

// `known` is a span found before: a position inside that word needs no new
// scan for the word's end, which a word split over many lines would otherwise
// cost for each of them.
WordSpan NextWordSpan(const String& text, std::size_t pos, const WordSpan& known) {
  WordSpan w;
  w.at = pos;
  if (known.at <= pos && pos < known.end) {
    w.end = known.end;
  } else {
    while (w.at < text.size() && IsBlankOrTab(text[w.at])) ++w.at;
    w.end = w.at;
    while (w.end < text.size() && !IsBlankOrTab(text[w.end]) && text[w.end] != u'\n') ++w.end;
  }
  w.next = w.end;
  if (w.next < text.size() && IsBlankOrTab(text[w.next])) ++w.next;
  return w;
}

// Words up to this many characters are measured whole, as candidate lines;
// a longer word in growing or shrinking parts, so that laying out a word of
// any length takes time in proportion to the lines it fills.
constexpr std::size_t kWholeWord = 64;

// Returns the number of characters of a word that fill a line, given
// `fits(m)`: whether the line's text with the first m characters of the word
// fits. The whole word (`size`) when it fits; otherwise the longest part
// shorter than the word that fits, at least 1. Widths grow with the text, so
// the answer is found by searching outward from `guess` and then halving the
// gap; every text measured holds at most about twice the answer's characters
// (plus the line), however long the word.
template <typename Fits>
std::size_t LongestFittingPart(std::size_t size, std::size_t guess, const Fits& fits) {
  std::size_t lo = 0;     // fits (0: nothing known to fit)
  std::size_t hi = size;  // does not fit, once `hi_known`
  bool hi_known = false;
  std::size_t m = std::clamp<std::size_t>(guess, 1, size);
  if (fits(m)) {
    lo = m;
    for (std::size_t step = 1; lo < size; step *= 2) {
      m = std::min(size, lo + step);
      if (!fits(m)) {
        hi = m;
        hi_known = true;
        break;
      }
      lo = m;
    }
    if (!hi_known) return size;
  } else {
    hi = m;
    hi_known = true;
    for (std::size_t step = 1; hi > 1; step *= 2) {
      m = hi > step ? hi - step : 1;
      if (fits(m)) {
        lo = m;
        break;
      }
      hi = m;
    }
  }
  while (hi - lo > 1) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return std::max<std::size_t>(lo, 1);
}

// Returns whether the whole word (`size` characters) fits, given `fits` as
// above: parts of growing length are measured first, from `first` on, so that
// a word far too wide is known for it without measuring it whole.
template <typename Fits>
bool WholeFits(std::size_t size, std::size_t first, const Fits& fits) {
  for (std::size_t m = std::min(first, size);; m = std::min(size, m * 2)) {
    if (!fits(m)) return false;
    if (m == size) return true;
  }
}

// Texts longer than this are laid out with fewer measurements: the short words that follow are
// gathered, and the candidate lines they make are measured where an estimate puts the line's end,
// instead of one by one. Widths grow with the text, so the lines are the same; shorter texts are
// measured candidate by candidate.
constexpr std::size_t kManyWords = 4096;

// The short words gathered at once: up to this many, or until the estimate is twice the width.
constexpr std::size_t kGathered = 256;

// Estimates of text widths from the widths of single characters, each measured once; past a
// bounded number of different characters, the others count as the widest one measured.
class WidthEstimate {
 public:
  template <typename Measure>
  std::int64_t Of(StringView text, const Measure& measure) {
    std::int64_t sum = 0;
    for (const char16_t c : text) {
      if (const auto known = widths_.find(c); known != widths_.end()) {
        sum += known->second;
      } else if (widths_.size() < kMeasured) {
        const std::int32_t width = measure(String(1, c));
        widths_.emplace(c, width);
        widest_ = std::max(widest_, width);
        sum += width;
      } else {
        sum += widest_;
      }
    }
    return sum;
  }

 private:
  static constexpr std::size_t kMeasured = 512;
  std::unordered_map<char16_t, std::int32_t> widths_;
  std::int32_t widest_ = 0;
};

// Of the `count` candidates (each the one before with one more word), the number from the first
// on that fit, given `fits(i)` for candidate i: widths grow from candidate to candidate, so that
// is one more than the last that fits. `guess` candidates are estimated to fit; the search begins
// there and walks up or down from it, so a good guess costs two measurements.
template <typename Fits>
std::size_t CandidatesThatFit(std::size_t count, std::size_t guess, const Fits& fits) {
  std::size_t taken = std::min(guess, count);
  if (taken > 0 && !fits(taken - 1)) {
    do {
      --taken;
    } while (taken > 0 && !fits(taken - 1));
    return taken;
  }
  while (taken < count && fits(taken)) ++taken;
  return taken;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Moves a split after `fit` characters of the word off the middle of a surrogate pair.
std::size_t KeepSurrogatePair(const String& text, const WordSpan& word, std::size_t fit) {
  const std::size_t at = word.at;
  if (fit < word.size() && IsHighSurrogate(text[at + fit - 1]) && IsLowSurrogate(text[at + fit])) {
    return fit > 1 ? fit - 1 : fit + 1;
  }
  return fit;
}

}  // namespace

void SignCaptureForm::SetAnnotationFontHeight(std::int32_t& i_AnnotationFontHeight) {
  m_AnnotationFontHeight = i_AnnotationFontHeight;
}

std::int32_t SignCaptureForm::AnnotationFontHeight() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"AnnotationFontHeight");
  std::int32_t height = 0;
  p.Step(20, [&] { height = m_AnnotationFontHeight; });
  return height;
}

bool SignCaptureForm::OnSigningPage() const { return m_Page == m_PageCount || !m_MultiPage; }

std::int32_t SignCaptureForm::LCDSinglePageContentHeight() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDSinglePageContentHeight");
  std::int32_t height = 0;
  p.Step(10, [&] { height = LongAdd(LongDiv(globals_.g_LcdYSize, 2), 2); });
  return height;
}

std::int32_t SignCaptureForm::LCDMultiPageContentHeight() {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"LCDMultiPageContentHeight");
  std::int32_t height = 0;
  p.Step(10, [&] { height = globals_.g_LcdYSize; });
  return height;
}

void SignCaptureForm::SetAnnotation(const String& i_Text) {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"Annotation");
  p.Step(10, [&] { Required(m_Scrivex1).LCDSetFont(AnnotationFontHeight(), 0, 0, 0, 0, 0, u"Arial"); });
  p.Step(20, [&] { m_LineHeight = LongSub(AnnotationFontHeight(), 1); });
  p.Step(30, [&] { m_AnnotationLines.clear(); });
  p.Step(40, [&] { m_LineCount = 0; });
  p.Step(50, [&] { m_MultiPage = false; });
  if (p.Test(60, [&] { return i_Text.empty() || !globals_.g_HasLcd; })) return;
  p.Step(70, [&] { SplitTextIntoLinesOnLcd(i_Text, m_SigAreaWidth); });
  if (p.Test(80, [&] { return globals_.g_LcdButtonsEnabled; })) {
    // A line height of 0 fails these divisions with error 11, never a fault.
    if (p.Test(100, [&] { return LongDiv(LCDSinglePageContentHeight(), m_LineHeight) >= m_LineCount; })) {
      p.Step(110, [&] { m_MultiPage = false; });
      p.Step(120, [&] { m_PageCount = 1; });
    } else {
      p.Step(140,
             [&] { m_LinesPerPage = CInt(Variant(LongDiv(LCDMultiPageContentHeight(), m_LineHeight))); });
      p.Step(150, [&] { m_MultiPage = true; });
      p.Step(160, [&] {
        m_PageCount = IntegerDiv(IntegerSub(IntegerAdd(m_LineCount, m_LinesPerPage), 1), m_LinesPerPage);
      });
    }
  } else {
    p.Step(90, [&] {
      const std::int32_t fits = LongDiv(LongDiv(LongMul(globals_.g_LcdYSize, 60), 100), m_LineHeight);
      m_LineCount = CInt(Variant(Min(m_LineCount, fits)));
    });
  }
  p.Step(180, [&] { m_Page = 0; });
}

void SignCaptureForm::SplitTextIntoLinesOnLcd(const String& i_Text, std::int32_t& i_MaxWidth) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"SplitTextIntoLinesOnLcd");
  String s;
  p.Step(70, [&] { s = ReplaceAll(i_Text, u"\n\r", u"\n"); });
  p.Step(80, [&] { s = ReplaceAll(s, u"\r\n", u"\n"); });
  p.Step(90, [&] { s = ReplaceAll(s, u"\r", u"\n"); });
  p.Step(100, [&] { s = ReplaceAll(s, u"\t", u" "); });
  p.Step(110, [&] { m_LineCount = 0; });
  const ObjectRef pad = m_Scrivex1;
  auto width_of = [&](const String& text) { return TextWidthOnLCD(globals_, pad, text); };
  WidthEstimate estimate;
  // The text not yet laid out is s from `pos` on.
  std::size_t pos = 0;
  // Where the search for the part of a long word that fills a line begins:
  // the part that filled the line before.
  std::size_t guess = kWholeWord;
  // The word taken last.
  WordSpan word;
  while (p.Test(130, [&] { return pos < s.size(); })) {
    String line;
    p.Step(140, [&] { line.clear(); });
    p.Step(150, [&] {
      while (pos < s.size() && s[pos] == u' ') ++pos;
    });
    while (p.Test(160, [&] { return pos < s.size(); })) {
      if (p.Test(170, [&] { return s[pos] == u'\n'; })) {
        p.Step(180, [&] { ++pos; });
        break;
      }
      p.Step(210, [&] {
        word = NextWordSpan(s, pos, word);
        pos = word.next;
      });
      if (word.size() > kWholeWord) {
        // A long word: measured in parts of the line's text and the word's beginning.
        const String head = line.empty() ? String() : line + u" ";
        auto fits = [&](std::size_t m) { return width_of(head + s.substr(word.at, m)) <= i_MaxWidth; };
        std::size_t fit = line.empty() ? 1 : 0;
        p.Step(270, [&] {
          if (!line.empty()) {
            fit = WholeFits(word.size(), kWholeWord, fits) ? word.size() : 0;
          } else {
            fit = LongestFittingPart(word.size(), guess, fits);
          }
        });
        if (fit == word.size()) {
          p.Step(310, [&] { line = head + s.substr(word.at, word.size()); });
          continue;
        }
        if (line.empty()) {
          // Wider than the whole line: the longest part of it that fits (at
          // least one character) fills this line and the rest goes on.
          fit = KeepSurrogatePair(s, word, fit);
          guess = fit;
          p.Step(280, [&] {
            line = s.substr(word.at, fit);
            pos = word.at + fit;
          });
        } else {
          // The word goes back in front of the rest for the next line.
          p.Step(280, [&] { pos = word.at; });
        }
        break;
      }
      String candidate;
      p.Step(220, [&] {
        const StringView text(s.data() + word.at, word.size());
        candidate = line.empty() ? String(text) : line + u" " + String(text);
      });
      bool too_wide = false;
      if (s.size() > kManyWords) {
        // This word and the short words after it on this line, with the candidate each makes.
        std::vector<WordSpan> words{word};
        std::vector<String> candidates{candidate};
        p.Step(270, [&] {
          std::vector<std::int64_t> estimates{estimate.Of(candidate, width_of)};
          while (words.size() < kGathered && estimates.back() <= 2 * std::int64_t{i_MaxWidth}) {
            const std::size_t at = words.back().next;
            if (at >= s.size() || s[at] == u'\n') break;
            const WordSpan next = NextWordSpan(s, at, words.back());
            if (next.size() > kWholeWord) break;
            const StringView text(s.data() + next.at, next.size());
            const bool first = candidates.back().empty();
            String longer = first ? String(text) : candidates.back() + u" " + String(text);
            candidates.push_back(std::move(longer));
            estimates.push_back(estimates.back() + (first ? 0 : estimate.Of(u" ", width_of)) +
                                estimate.Of(text, width_of));
            words.push_back(next);
          }
          const std::size_t guess = static_cast<std::size_t>(
              std::upper_bound(estimates.begin(), estimates.end(), std::int64_t{i_MaxWidth}) -
              estimates.begin());
          const std::size_t taken = CandidatesThatFit(
              candidates.size(), guess, [&](std::size_t i) { return width_of(candidates[i]) <= i_MaxWidth; });
          // As if each word up to the first that does not fit had been taken and measured alone.
          if (taken > 0) line = candidates[taken - 1];
          const WordSpan& last = words[taken < words.size() ? taken : taken - 1];
          word = last;
          pos = last.next;
          too_wide = taken < words.size();
        });
        if (!too_wide) continue;
      } else {
        p.Step(270, [&] { too_wide = width_of(candidate) > i_MaxWidth; });
      }
      if (too_wide) {
        if (line.empty() && word.size() > 0) {
          // A word wider than the whole line: the longest part of it that fits
          // (at least one character) fills this line and the rest goes on.
          std::size_t lo = 1, hi = word.size() - 1, fit = 1;
          while (lo <= hi && hi > 0) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (width_of(s.substr(word.at, mid)) <= i_MaxWidth) {
              fit = mid;
              lo = mid + 1;
            } else {
              hi = mid - 1;
            }
          }
          fit = KeepSurrogatePair(s, word, fit);
          p.Step(280, [&] {
            line = s.substr(word.at, fit);
            pos = word.at + fit;
          });
        } else {
          // The word goes back in front of the rest for the next line.
          p.Step(280, [&] { pos = word.at; });
        }
        break;
      }
      p.Step(310, [&] { line = candidate; });
    }
    const std::int16_t before = m_LineCount;
    p.Step(330, [&] { AddAnnotationLine(line); });
    // A full list takes no more lines: the rest of the text is dropped.
    if (m_LineCount == before) break;
  }
}

void SignCaptureForm::AddAnnotationLine(String& i_Text) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"AddAnnotationLine");
  // The 16-bit count is full: reported once, and the list is left as it is.
  if (m_LineCount >= kMaxLines) {
    p.Step(20, [&] { m_LineCount = IntegerAdd(m_LineCount, 1); });
    return;
  }
  p.Step(10, [&] { m_AnnotationLines.resize(static_cast<std::size_t>(m_LineCount) + 1); });
  p.Step(20, [&] { m_LineCount = IntegerAdd(m_LineCount, 1); });
  p.Step(30, [&] { m_AnnotationLines.at(static_cast<std::size_t>(m_LineCount) - 1) = i_Text; });
}

void SignCaptureForm::DisplayTextOnLCD(std::int16_t& i_StartLine, std::int16_t& i_LineCount) {
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"DisplayTextOnLCD");
  p.Step(30, [&] { Required(m_Scrivex1).SetLcdInkMode(2); });
  p.Step(40, [&] { m_LineHeight = LongSub(AnnotationFontHeight(), 1); });
  p.Step(50, [&] { Required(m_Scrivex1).LCDSetFont(AnnotationFontHeight(), 0, 0, 0, 0, 0, u"Arial"); });
  std::int32_t last = -1;
  p.Step(60, [&] { last = LongSub(i_LineCount, 1); });
  for (std::int32_t k = 0; k <= last; ++k) {
    p.Step(70, [&] {
      const std::int32_t y = LongMul(k, m_LineHeight);
      const std::int32_t index = LongAdd(i_StartLine, k);
      if (index < 0 || static_cast<std::size_t>(index) >= m_AnnotationLines.size()) {
        Raise(err::kSubscriptOutOfRange);
      }
      LCDWriteString(0, 3, m_SigAreaLeft, y, 0, 0, m_AnnotationLines[static_cast<std::size_t>(index)]);
    });
  }
}

void SignCaptureForm::ShowButtons() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ShowButtons");
  p.Step(10, [&] { Required(m_Scrivex1).SetLcdInkMode(2); });
  if (p.Test(20, [&] { return m_MultiPage; })) {
    if (p.Test(30, [&] { return OnSigningPage(); })) {
      p.Step(40, [&] { LCDButtonHide(8); });
      p.Step(50, [&] { LCDButtonShow(7); });
      p.Step(60, [&] { ShowLCDXLine(); });
    } else {
      if (p.Test(80, [&] { return m_Page == 0; })) {
        p.Step(90, [&] { LCDButtonHide(7); });
        p.Step(100, [&] { LCDButtonShow(8); });
      } else if (p.Test(110, [&] { return m_Page < m_PageCount; })) {
        p.Step(120, [&] { LCDButtonHide(3); });
        p.Step(130, [&] { LCDButtonShow(12); });
      }
      p.Step(150, [&] { DisableSigning(); });
    }
  } else {
    p.Step(180, [&] { LCDButtonHide(12); });
    p.Step(190, [&] { LCDButtonShow(3); });
    p.Step(200, [&] { ShowLCDXLine(); });
  }
}

void SignCaptureForm::ShowAnnotationPageZero() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ShowAnnotationPageZero");
  p.Step(10, [&] { m_Page = 0; });
  p.Step(20, [&] { ShowAnnotation(); });
}

void SignCaptureForm::ShowAnnotation() {
  const auto keep = weak_from_this().lock();
  Procedure p = Begin(globals_, modules::kSignCaptureForm, u"ShowAnnotation");
  if (p.Test(20, [&] { return !m_MultiPage; })) {
    p.Step(30, [&] {
      std::int16_t start = 0;
      DisplayTextOnLCD(start, m_LineCount);
    });
    return;
  }
  std::int16_t n = 0;
  p.Step(50, [&] { n = m_LinesPerPage; });
  if (p.Test(60, [&] { return IntegerAdd(m_Page, 1) == m_PageCount; })) {
    p.Step(70, [&] { n = IntegerSub(m_LineCount, IntegerMul(m_Page, m_LinesPerPage)); });
  }
  if (p.Test(90, [&] { return m_Page < m_PageCount; })) {
    p.Step(100, [&] {
      std::int16_t start = IntegerMul(m_Page, m_LinesPerPage);
      DisplayTextOnLCD(start, n);
    });
  }
}

}  // namespace plumeta
