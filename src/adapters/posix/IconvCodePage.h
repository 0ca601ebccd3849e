#pragma once

#include <iconv.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/AnsiCodePage.h"

namespace plumeta::adapters {

// An ANSI code page converted through iconv; Windows-1252 unless the
// environment names another. Each UTF-16 code unit the code page lacks becomes
// "?"; bytes it does not define become the character of the same number.
class IconvCodePage : public AnsiCodePage {
 public:
  // Uses the code page given by name ("CP1252", "WINDOWS-1250") or number
  // ("1252"). Throws std::runtime_error when iconv does not know it.
  explicit IconvCodePage(const std::string& name = "1252");
  ~IconvCodePage() override;
  IconvCodePage(const IconvCodePage&) = delete;
  IconvCodePage& operator=(const IconvCodePage&) = delete;

  // Returns the code page named by $PLUMETA_CODEPAGE, or Windows-1252 when it
  // is unset or unknown (the latter is reported on stderr).
  static std::unique_ptr<IconvCodePage> FromEnvironment();

  std::string FromUnicode(StringView text) override;
  String ToUnicode(std::string_view bytes) override;

 private:
  std::mutex mutex_;
  iconv_t to_ansi_;
  iconv_t to_unicode_;
};

}  // namespace plumeta::adapters
