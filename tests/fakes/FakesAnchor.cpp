// Keeps the fakes library non-empty while every fake is header-only.
namespace plumeta::fakes {
void FakesAnchor() {}
}  // namespace plumeta::fakes
