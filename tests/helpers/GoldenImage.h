#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QtGlobal>

namespace plumeta::testing_support {

// Compares a picture pixel by pixel with the checked-in PNG at `golden_path`
// and fails naming the number of differing pixels and the first of them. With
// PLUMETA_REGENERATE_GOLDEN set it writes the PNG anew instead and marks the
// test skipped. `regenerate_script` is named when the PNG is missing. Call it
// last in a test: a failed check returns from here only.
inline void ExpectMatchesGolden(const QImage& actual, const char* golden_path,
                                const char* regenerate_script) {
  if (qEnvironmentVariableIsSet("PLUMETA_REGENERATE_GOLDEN")) {
    ASSERT_TRUE(actual.save(golden_path, "PNG"));
    GTEST_SKIP() << "wrote " << golden_path;
  }
  QImage golden(golden_path);
  ASSERT_FALSE(golden.isNull()) << "missing " << golden_path << "; run " << regenerate_script;
  golden = golden.convertToFormat(QImage::Format_RGB32);
  const QImage picture = actual.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(golden.size(), picture.size());
  int differing = 0;
  QPoint first(-1, -1);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != golden.pixel(x, y) && differing++ == 0) first = QPoint(x, y);
    }
  }
  EXPECT_EQ(differing, 0) << "first difference at " << first.x() << "," << first.y();
}

}  // namespace plumeta::testing_support
