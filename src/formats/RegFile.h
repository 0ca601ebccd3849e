#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Text.h"

namespace plumeta::adapters {

struct RegFileParseResult;

// One hive of the registry as a .reg text file holds it: keys in file order,
// each with its values in file order. Key and value names compare without
// case; the data of every value is kept as the registry holds it (text values
// as UTF-16LE with their terminating NUL). Finding, adding and removing a key
// or a value takes logarithmic time, so that reading or writing a hive of n
// keys and values takes O(n log n).
class RegFile {
 public:
  // The deepest a key may lie below the hive's root, as in the Windows registry.
  static constexpr std::size_t kMaxDepth = 512;

  struct Value {
    String name;  // empty for the default value "@"
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };
  class Key {
   public:
    explicit Key(std::vector<String> key_path) : path(std::move(key_path)) {}

    std::vector<String> path;  // below the hive's root, e.g. {SOFTWARE, Tavex}

    // Returns the values in file order.
    std::vector<const Value*> Values() const;
    // Returns the value of that name, or nullptr.
    const Value* Find(StringView name) const;
    // Stores a value, replacing one of the same name where it stands.
    void Set(StringView name, std::uint32_t type, std::vector<std::uint8_t> data);
    // Removes the value of that name; returns whether there was one.
    bool Remove(StringView name);

   private:
    std::vector<std::optional<Value>> slots_;           // file order; empty where removed
    std::map<String, std::size_t, std::less<>> index_;  // folded name -> slot
  };

  // Makes an empty hive whose key lines begin with `root_name`
  // (HKEY_LOCAL_MACHINE, ...).
  explicit RegFile(String root_name);

  // Parses the bytes of a .reg file: UTF-16LE with a byte-order mark, UTF-8
  // (with or without a mark), or else Windows-1252. Empty bytes are an empty
  // hive. Key lines must name `root_name` and lie at most kMaxDepth levels
  // below it; "[-key]" and "name"=- remove.
  static RegFileParseResult Parse(std::string_view bytes, const String& root_name);

  // Returns the file text (header, key lines, value lines, CR LF line ends) as
  // UTF-16LE with a byte-order mark.
  std::vector<std::uint8_t> Serialize() const;

  // Returns the key at a path, or nullptr. A key found stays valid until the
  // next key is created or removed.
  const Key* FindKey(const std::vector<String>& path) const;
  Key* FindKey(const std::vector<String>& path);

  // Creates the key and every missing key above it; returns whether any was
  // created. The root itself gets a key line only when it is created by name
  // (an empty path), so that values can be stored on it.
  bool CreateKey(const std::vector<String>& path);

  // Returns a value of a key, or nullptr.
  static const Value* FindValue(const Key& key, StringView name);

  // Stores a value in an existing key, replacing one of the same name.
  static void SetValue(Key& key, StringView name, std::uint32_t type, std::vector<std::uint8_t> data);

  // Removes a key and everything below it.
  void RemoveKey(const std::vector<String>& path);

  const String& RootName() const { return root_name_; }
  // Returns the keys in file order.
  std::vector<const Key*> Keys() const;

 private:
  // Creates the missing keys down to the path and returns the key there.
  Key& Ensure(const std::vector<String>& path, bool& created);

  String root_name_;
  std::vector<std::optional<Key>> keys_;              // file order; empty where removed
  std::map<String, std::size_t, std::less<>> index_;  // folded path ("\A\B", "" for the root) -> slot
};

// The outcome of parsing: the hive, or the line and reason that stopped it.
struct RegFileParseResult {
  std::optional<RegFile> hive;
  int line = 0;
  std::string error;
};

// Splits a key path at each run of backslashes, dropping empty parts.
std::vector<String> SplitKeyPath(StringView path);

// Returns whether two registry names are equal without regard to case.
bool SameRegistryName(StringView a, StringView b);

}  // namespace plumeta::adapters
