// Reading a signer script's file into the pad factory's options: the whole text is kept; a file that
// did not open, fails while read or is larger than 4 MiB is noted and gives no script.
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

#include "pad/PadObjectFactory.h"

namespace plumeta::pad {
namespace {

constexpr std::size_t kLimit = 4 * 1024 * 1024;
const std::string kNote = "Scrivex: the signer script s.txt cannot be read; no signer plays\n";

// A file whose reading fails after its first bytes.
class FailingBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    if (served_) throw std::ios_base::failure("read error");
    served_ = true;
    setg(text_, text_, text_ + 3);
    return traits_type::to_int_type(text_[0]);
  }

 private:
  char text_[3] = {'t', 'a', 'p'};
  bool served_ = false;
};

struct Read {
  std::string script;
  std::string name;
  std::string notes;
};

Read ReadFrom(std::istream& in) {
  std::ostringstream notes;
  PadObjectFactory::Options o;
  o.notes = &notes;
  o.ReadSignerScript(in, "s.txt");
  return Read{o.signer_script, o.signer_script_name, notes.str()};
}

TEST(SignerScriptFile, TheWholeTextUpToTheLimitIsKept) {
  for (const std::string& text : {std::string("tap lcd 1,1\n"), std::string(kLimit, 'x'), std::string()}) {
    std::istringstream in(text);
    const Read r = ReadFrom(in);
    EXPECT_EQ(r.script, text);
    EXPECT_EQ(r.name, "s.txt");
    EXPECT_EQ(r.notes, "");
  }
}

TEST(SignerScriptFile, AFileThatCannotBeReadWholeIsNotedAndGivesNoScript) {
  std::istringstream too_large(std::string(kLimit + 1, 'x'));
  std::istringstream not_opened("tap lcd 1,1\n");
  not_opened.setstate(std::ios::failbit);
  FailingBuffer failing_buffer;
  std::istream failing(&failing_buffer);
  for (std::istream* in :
       {static_cast<std::istream*>(&too_large), static_cast<std::istream*>(&not_opened), &failing}) {
    const Read r = ReadFrom(*in);
    EXPECT_EQ(r.script, "");
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.notes, kNote);
  }
}

}  // namespace
}  // namespace plumeta::pad
