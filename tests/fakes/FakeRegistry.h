/*
 * Serves the registry interface from an in-memory map of canonical key paths, while tests seed and
 * inspect it through Set, SetString, Find and FindKey. Opening or creating a key hands out a
 * numeric handle that maps to that path, and value calls resolve through the handle. CloseKey
 * removes the handle, so OpenHandles shows keys left open. FailWith makes every call except
 * CloseKey return a chosen status.
 */
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace plumeta::fakes {

// An in-memory registry. Key paths are split at runs of backslashes and
// compared without case, as the Linux store does.
class FakeRegistry : public Registry {
 public:
  struct Value {
    std::uint32_t type = reg::kNone;
    std::vector<std::uint8_t> data;
  };
  struct Key {
    std::string key_class;
    std::map<std::string, Value> values;  // by upper-case name
  };

  // Stores a value directly, creating its key (root: kHkeyLocalMachine or kHkeyCurrentUser).
  void Set(RegKey root, const std::string& path, const std::string& name, std::uint32_t type,
           std::vector<std::uint8_t> data) {
    // operator[] creates the key with an empty class when the path is new.
    auto& key = keys_[Canonical(root, path)];
    key.values[Upper(name)] = Value{type, std::move(data)};
  }
  // Stores a REG_SZ value with its terminating NUL.
  void SetString(RegKey root, const std::string& path, const std::string& name, const std::string& text) {
    std::vector<std::uint8_t> data(text.begin(), text.end());
    // The NUL is part of the data, so "abc" is stored as 4 bytes and QueryValueInfo reports a size
    // of 4.
    data.push_back(0);
    Set(root, path, name, reg::kSz, std::move(data));
  }
  // Returns a stored value, or nullptr.
  const Value* Find(RegKey root, const std::string& path, const std::string& name) const {
    auto k = keys_.find(Canonical(root, path));
    if (k == keys_.end()) return nullptr;
    auto v = k->second.values.find(Upper(name));
    return v == k->second.values.end() ? nullptr : &v->second;
  }
  // Returns a stored key, or nullptr.
  const Key* FindKey(RegKey root, const std::string& path) const {
    auto k = keys_.find(Canonical(root, path));
    return k == keys_.end() ? nullptr : &k->second;
  }
  // Makes every call after this fail with the status (0 to stop failing).
  void FailWith(RegStatus status) { fail_ = status; }
  // Returns the number of keys still open.
  std::size_t OpenHandles() const { return handles_.size(); }

  RegStatus OpenKey(RegKey parent, std::string_view path, RegKey& key) override {
    if (fail_) return fail_;
    const std::string full = Resolve(parent, path);
    // Resolve returns empty only for an unknown parent handle.
    if (full.empty()) return reg::kInvalidHandle;
    // Unlike CreateKey, opening never creates a missing key.
    if (!keys_.count(full)) return reg::kFileNotFound;
    // Each open hands out a fresh handle, even for a key that is already open, so each one needs
    // its own CloseKey.
    key = next_handle_++;
    handles_[key] = full;
    return reg::kSuccess;
  }
  RegStatus CreateKey(RegKey parent, std::string_view path, std::string_view key_class,
                      RegKey& key) override {
    if (fail_) return fail_;
    const std::string full = Resolve(parent, path);
    if (full.empty()) return reg::kInvalidHandle;
    // An existing key keeps its class, and the call still succeeds with a new handle.
    if (!keys_.count(full)) keys_[full].key_class = std::string(key_class);
    key = next_handle_++;
    handles_[key] = full;
    return reg::kSuccess;
  }
  RegStatus QueryValueInfo(RegKey key, std::string_view name, RegValueInfo& info) override {
    if (fail_) return fail_;
    const Value* v = Lookup(key, name);
    // A known handle with no such value gives kFileNotFound, while an unknown handle gives
    // kInvalidHandle.
    if (!v) return handles_.count(key) ? reg::kFileNotFound : reg::kInvalidHandle;
    info = RegValueInfo{v->type, static_cast<std::uint32_t>(v->data.size())};
    return reg::kSuccess;
  }
  RegStatus ReadValue(RegKey key, std::string_view name, std::uint32_t capacity, std::uint32_t& type,
                      std::vector<std::uint8_t>& data) override {
    if (fail_) return fail_;
    const Value* v = Lookup(key, name);
    if (!v) return handles_.count(key) ? reg::kFileNotFound : reg::kInvalidHandle;
    type = v->type;
    // The type is reported even when the data does not fit: a 4-byte value read with capacity 3
    // returns kMoreData and leaves data untouched. A capacity of exactly 4 succeeds.
    if (v->data.size() > capacity) return reg::kMoreData;
    data = v->data;
    return reg::kSuccess;
  }
  RegStatus WriteValue(RegKey key, std::string_view name, std::uint32_t type,
                       const std::vector<std::uint8_t>& data) override {
    if (fail_) return fail_;
    auto h = handles_.find(key);
    if (h == handles_.end()) return reg::kInvalidHandle;
    keys_[h->second].values[Upper(std::string(name))] = Value{type, data};
    return reg::kSuccess;
  }
  RegStatus CloseKey(RegKey key) override {
    // Root keys never enter handles_, so closing them always succeeds. A handle that is unknown or
    // already closed gives kInvalidHandle.
    if (key == kHkeyCurrentUser || key == kHkeyLocalMachine) return reg::kSuccess;
    return handles_.erase(key) ? reg::kSuccess : reg::kInvalidHandle;
  }

 private:
  static std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // Empty parts are dropped, so runs of backslashes and leading or trailing ones vanish. For
  // example, the path "\Software\\foo\" under HKEY_CURRENT_USER becomes
  // "HKEY_CURRENT_USER\SOFTWARE\FOO".
  static std::string Join(std::string base, std::string_view path) {
    std::string part;
    auto flush = [&] {
      if (part.empty()) return;
      if (!base.empty()) base.push_back('\\');
      base.append(Upper(part));
      part.clear();
    };
    for (char c : path) {
      if (c == '\\')
        flush();
      else
        part.push_back(c);
    }
    flush();
    return base;
  }
  static std::string Canonical(RegKey root, std::string_view path) {
    // Any root other than kHkeyCurrentUser is filed under the local machine.
    return Join(root == kHkeyCurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE", path);
  }
  std::string Resolve(RegKey parent, std::string_view path) const {
    if (parent == kHkeyCurrentUser || parent == kHkeyLocalMachine) return Canonical(parent, path);
    auto h = handles_.find(parent);
    return h == handles_.end() ? std::string() : Join(h->second, path);
  }
  const Value* Lookup(RegKey key, std::string_view name) const {
    auto h = handles_.find(key);
    if (h == handles_.end()) return nullptr;
    auto k = keys_.find(h->second);
    if (k == keys_.end()) return nullptr;
    auto v = k->second.values.find(Upper(std::string(name)));
    return v == k->second.values.end() ? nullptr : &v->second;
  }

  std::map<std::string, Key> keys_;
  std::map<RegKey, std::string> handles_;
  RegKey next_handle_ = 0x100;
  // Zero means calls run normally. Any other status is returned by every call except CloseKey.
  RegStatus fail_ = 0;
};

}  // namespace plumeta::fakes
