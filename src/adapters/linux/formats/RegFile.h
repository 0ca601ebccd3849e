#pragma once

#include <cstdint>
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
// as UTF-16LE with their terminating NUL).
class RegFile {
 public:
  struct Value {
    String name;  // empty for the default value "@"
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };
  struct Key {
    std::vector<String> path;  // below the hive's root, e.g. {SOFTWARE, Tavex}
    std::vector<Value> values;
  };

  // Makes an empty hive whose key lines begin with `root_name`
  // (HKEY_LOCAL_MACHINE, ...).
  explicit RegFile(String root_name);

  // Parses the bytes of a .reg file: UTF-16LE with a byte-order mark, UTF-8
  // (with or without a mark), or else Windows-1252. Empty bytes are an empty
  // hive. Key lines must name `root_name`; "[-key]" and "name"=- remove.
  static RegFileParseResult Parse(std::string_view bytes, const String& root_name);

  // Returns the file text (header, key lines, value lines, CR LF line ends) as
  // UTF-16LE with a byte-order mark.
  std::vector<std::uint8_t> Serialize() const;

  // Returns the key at a path, or nullptr.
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
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  String root_name_;
  std::vector<Key> keys_;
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
