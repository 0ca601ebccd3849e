#pragma once

namespace plumeta::adapters {

// The answers of questions that nobody is at the screen to answer, the same on
// every platform: Yes when Yes was asked for, but at most kMaxYesInARow times
// in a row and No the next time, so that a question asked again and again (a
// pad that stays away) ends.
class UnattendedAnswer {
 public:
  // How many questions in a row are answered Yes before one is answered No.
  static constexpr int kMaxYesInARow = 3;

  explicit UnattendedAnswer(bool answer_yes) : answer_yes_(answer_yes) {}

  // Returns the answer to the next question.
  bool Next() {
    const bool yes = answer_yes_ && yes_in_a_row_ < kMaxYesInARow;
    yes_in_a_row_ = yes ? yes_in_a_row_ + 1 : 0;
    return yes;
  }

 private:
  bool answer_yes_;
  int yes_in_a_row_ = 0;
};

}  // namespace plumeta::adapters
