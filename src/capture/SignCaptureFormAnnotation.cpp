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

// Takes the next word off the text from `pos` on, exactly as GrabNextWord takes
// it off the front of the rest of the text, without copying that rest.
String NextWord(const String& text, std::size_t& pos) {
  std::size_t end = pos;
  while (end < text.size() && IsBlankOrTab(text[end])) ++end;
  while (end < text.size() && !IsBlankOrTab(text[end]) && text[end] != u'\n') ++end;
  if (end < text.size() && IsBlankOrTab(text[end])) ++end;
  String piece = text.substr(pos, end - pos);
  String word = GrabNextWord(piece);
  pos = end - piece.size();
  return word;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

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
  // The text not yet laid out is s from `pos` on.
  std::size_t pos = 0;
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
      // The word begins after the blanks that the grab skips.
      std::size_t word_at = pos;
      while (word_at < s.size() && IsBlankOrTab(s[word_at])) ++word_at;
      String word;
      p.Step(210, [&] { word = NextWord(s, pos); });
      String candidate;
      p.Step(220, [&] { candidate = line.empty() ? word : line + u" " + word; });
      bool too_wide = false;
      p.Step(270, [&] { too_wide = width_of(candidate) > i_MaxWidth; });
      if (too_wide) {
        if (line.empty() && !word.empty()) {
          // A word wider than the whole line: the longest part of it that fits
          // (at least one character) fills this line and the rest goes on.
          std::size_t lo = 1, hi = word.size() - 1, fit = 1;
          while (lo <= hi && hi > 0) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (width_of(word.substr(0, mid)) <= i_MaxWidth) {
              fit = mid;
              lo = mid + 1;
            } else {
              hi = mid - 1;
            }
          }
          if (fit < word.size() && IsHighSurrogate(word[fit - 1]) && IsLowSurrogate(word[fit])) {
            fit = fit > 1 ? fit - 1 : fit + 1;
          }
          p.Step(280, [&] {
            line = word.substr(0, fit);
            pos = word_at + fit;
          });
        } else {
          // The word goes back in front of the rest for the next line.
          p.Step(280, [&] { pos = word_at; });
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
