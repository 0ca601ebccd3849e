#include "capture/SignCaptureForm.h"

namespace plumeta {

// Annotation text in lines and pages.

void SignCaptureForm::SetAnnotationFontHeight(std::int32_t& i_AnnotationFontHeight) {
  m_AnnotationFontHeight = i_AnnotationFontHeight;
}

std::int32_t SignCaptureForm::AnnotationFontHeight() { return m_AnnotationFontHeight; }

bool SignCaptureForm::OnSigningPage() const { return m_Page == m_PageCount || !m_MultiPage; }

std::int32_t SignCaptureForm::LCDSinglePageContentHeight() { return 0; }

std::int32_t SignCaptureForm::LCDMultiPageContentHeight() { return 0; }

void SignCaptureForm::SetAnnotation(const String&) {}

void SignCaptureForm::DisplayTextOnLCD(std::int16_t&, std::int16_t&) {}

void SignCaptureForm::SplitTextIntoLinesOnLcd(const String&, std::int32_t&) {}

void SignCaptureForm::AddAnnotationLine(String&) {}

void SignCaptureForm::ShowButtons() {}

void SignCaptureForm::ShowAnnotationPageZero() {}

void SignCaptureForm::ShowAnnotation() {}

}  // namespace plumeta
