#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/FileSystem.h"

namespace plumeta::fakes {

// An in-memory file system of Windows paths: "\" and "/" are one separator,
// names compare without case, a trailing separator is ignored. A drive root
// ("C:") always exists.
class FakeFileSystem : public FileSystem {
 public:
  // Puts something at a path that FileExists reports but that is no regular
  // file (a pipe or device a platform may show as a file): ReadRegularFile
  // refuses it, and ReadBytes throws std::logic_error, since it would wait for good.
  void AddSpecialFile(StringView path) {
    names_[Normal(path)] = String(path);
    files_[Normal(path)];
    special_.insert(Normal(path));
  }
  std::vector<std::uint8_t> ReadRegularFile(StringView path, std::uint64_t max_bytes) override {
    Check();
    const String n = Normal(path);
    if (IsDrive(n) || folders_.count(n) || special_.count(n)) throw NotARegularFileError();
    auto f = files_.find(n);
    if (f == files_.end()) Raise(err::kFileNotFound);
    if (f->second.size() > max_bytes) throw FileTooLargeError(max_bytes);
    return f->second;
  }

  // Returns the normal form of a path (upper case, "\" separators, no trailing one).
  static String Normal(StringView path) {
    String out;
    for (char16_t c : path) {
      if (c == u'/') c = u'\\';
      if (c == u'\\' && !out.empty() && out.back() == u'\\') continue;
      out.push_back(c);
    }
    while (!out.empty() && out.back() == u'\\') out.pop_back();
    return ToUpperAscii(out);
  }

  void AddFolder(StringView path) { folders_.insert(Normal(path)); }
  void AddFile(StringView path, std::vector<std::uint8_t> bytes) {
    names_[Normal(path)] = String(path);
    files_[Normal(path)] = std::move(bytes);
  }
  // Makes CreateFolder of that path throw the error number.
  void FailCreateFolder(StringView path, std::int32_t number) { create_failures_[Normal(path)] = number; }
  // Makes a file (present or not) one that no write may change: writes and
  // opens for appending throw 70 (permission denied).
  void MakeReadOnly(StringView path) { read_only_.insert(Normal(path)); }
  // Makes every call after this throw the error number (0 to stop).
  void FailEverything(std::int32_t number) { fail_all_ = number; }
  // Returns the bytes of a file, or nothing.
  std::optional<std::vector<std::uint8_t>> Contents(StringView path) const {
    auto f = files_.find(Normal(path));
    if (f == files_.end()) return std::nullopt;
    return f->second;
  }
  // Returns the text of a file read as 8-bit characters.
  std::string Text(StringView path) const {
    auto c = Contents(path);
    return c ? std::string(c->begin(), c->end()) : std::string();
  }
  // The number of AppendLine calls that wrote.
  int appends = 0;
  // The folders created through CreateFolder, in order.
  const std::vector<String>& CreatedFolders() const { return created_; }

  bool FileExists(StringView path) override {
    Check();
    return files_.count(Normal(path)) > 0;
  }
  bool FolderExists(StringView path) override {
    Check();
    const String n = Normal(path);
    return IsDrive(n) || folders_.count(n) > 0;
  }
  void CreateFolder(StringView path) override {
    Check();
    const String n = Normal(path);
    auto f = create_failures_.find(n);
    if (f != create_failures_.end()) Raise(f->second);
    if (folders_.count(n) || files_.count(n)) Raise(err::kPathFileAccessError);
    if (!ParentExists(n)) Raise(err::kPathNotFound);
    folders_.insert(n);
    created_.push_back(String(path));
  }
  std::vector<String> ListFiles(StringView folder, StringView pattern) override {
    Check();
    std::vector<String> out;
    const String dir = Normal(folder);
    for (const auto& [path, bytes] : files_) {
      const auto slash = path.rfind(u'\\');
      if (slash == String::npos || path.substr(0, slash) != dir) continue;
      const String name = path.substr(slash + 1);
      if (MatchesWildcard(name, pattern)) out.push_back(OriginalName(path));
    }
    return out;
  }
  void RemoveFile(StringView path) override {
    Check();
    if (!files_.erase(Normal(path))) Raise(err::kFileNotFound);
    names_.erase(Normal(path));
  }
  std::vector<std::uint8_t> ReadBytes(StringView path) override {
    Check();
    if (special_.count(Normal(path))) throw std::logic_error("FakeFileSystem: ReadBytes would wait for good");
    auto f = files_.find(Normal(path));
    if (f == files_.end()) Raise(err::kFileNotFound);
    return f->second;
  }
  void WriteBytes(StringView path, const std::vector<std::uint8_t>& bytes, WriteMode mode) override {
    Check();
    const String n = Normal(path);
    CheckWritable(n);
    names_[n] = String(path);
    auto& file = files_[n];
    if (mode == WriteMode::kReplace || file.size() < bytes.size()) {
      if (mode == WriteMode::kReplace) file.clear();
      file.resize(std::max(file.size(), bytes.size()));
    }
    std::copy(bytes.begin(), bytes.end(), file.begin());
  }
  // Removes the files named as temporaries ("." + a name of the pattern + "."
  // and six characters) that no test holds (see Hold), and records the call.
  void RemoveAbandonedTemporaries(StringView folder, StringView pattern) override {
    sweeps.push_back(String(folder) + u"|" + String(pattern));
    const String dir = Normal(folder);
    for (auto f = files_.begin(); f != files_.end();) {
      const auto slash = f->first.rfind(u'\\');
      const String name = slash == String::npos ? String() : OriginalName(f->first);
      const bool temporary = slash != String::npos && f->first.substr(0, slash) == dir && name.size() > 8 &&
                             name[0] == u'.' && name[name.size() - 7] == u'.' &&
                             MatchesWildcard(StringView(name).substr(1, name.size() - 8), pattern);
      if (temporary && !held_.count(f->first)) {
        names_.erase(f->first);
        f = files_.erase(f);
      } else {
        ++f;
      }
    }
  }
  // Marks a file as one a live writer holds: RemoveAbandonedTemporaries leaves it.
  void Hold(StringView path) { held_.insert(Normal(path)); }
  // The RemoveAbandonedTemporaries calls, as "folder|pattern".
  std::vector<String> sweeps;

  void OpenForAppend(StringView path) override {
    Check();
    const String n = Normal(path);
    CheckWritable(n);
    names_[n] = String(path);
    files_[n];
  }
  void AppendLine(StringView path, std::string_view line) override {
    Check();
    const String n = Normal(path);
    CheckWritable(n);
    ++appends;
    names_[n] = String(path);
    auto& file = files_[n];
    file.insert(file.end(), line.begin(), line.end());
    file.push_back('\r');
    file.push_back('\n');
  }
  void AppendBytes(StringView path, std::string_view bytes) override {
    Check();
    const String n = Normal(path);
    CheckWritable(n);
    names_[n] = String(path);
    auto& file = files_[n];
    file.insert(file.end(), bytes.begin(), bytes.end());
  }

 private:
  static bool IsDrive(const String& n) { return n.size() == 2 && n[1] == u':'; }
  bool ParentExists(const String& n) const {
    const auto slash = n.rfind(u'\\');
    if (slash == String::npos) return true;
    const String parent = n.substr(0, slash);
    return parent.empty() || IsDrive(parent) || folders_.count(parent) > 0;
  }
  String OriginalName(const String& normal_path) const {
    auto n = names_.find(normal_path);
    const String& full = n == names_.end() ? normal_path : n->second;
    const auto cut = full.find_last_of(u"\\/");
    return full.substr(cut == String::npos ? 0 : cut + 1);
  }
  void Check() const {
    if (fail_all_) Raise(fail_all_);
  }
  void CheckWritable(const String& n) const {
    if (!ParentExists(n)) Raise(err::kPathNotFound);
    if (folders_.count(n)) Raise(err::kPathFileAccessError);
    if (read_only_.count(n)) Raise(err::kPermissionDenied);
  }

  std::map<String, std::vector<std::uint8_t>> files_;
  std::set<String> folders_;
  std::map<String, String> names_;  // normal form -> path as first written
  std::set<String> read_only_;
  std::map<String, std::int32_t> create_failures_;
  std::vector<String> created_;
  std::int32_t fail_all_ = 0;
  std::set<String> special_;  // AddSpecialFile
  std::set<String> held_;     // Hold
};

}  // namespace plumeta::fakes
