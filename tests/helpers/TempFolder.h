#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace plumeta::testing_support {

// A fresh, empty folder in the system's temporary folder for one test,
// removed with everything in it afterwards.
class TempFolder {
 public:
  TempFolder() : path_(MakeFresh()) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Writes a file below the folder, creating its folders, and returns its path.
  std::string Write(const std::filesystem::path& relative, const std::string& bytes) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
  }
  // Returns the bytes of a file below the folder ("" when missing).
  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  // Creates a folder of a name no other test (in this process or another)
  // holds: creating it fails when the name is taken, and another is tried.
  static std::filesystem::path MakeFresh() {
    static std::mt19937_64 names(
        std::random_device{}() ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const auto temp = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      const auto path = temp / ("plumeta-test-" + std::to_string(names()));
      std::error_code error;
      if (std::filesystem::create_directory(path, error)) return path;
    }
    throw std::runtime_error("no fresh folder in " + temp.string());
  }

  std::filesystem::path path_;
};

}  // namespace plumeta::testing_support
