#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/value.h"

namespace mv {

// A sectioned key-value text file, such as the player's progress and settings files:
//
//   [section]
//   key=value
//
// Values: null, true, false, 64-bit integers (-12), reals that always carry a point or an
// exponent (0.5, 1e-3, inf, -inf, nan), texts in double quotes with JSON escapes ("a\"b\u00e9"),
// lists [1, "a"] and maps {"key": value}. Lines starting with ';' or '#' are comments. A file is
// read or rejected as a whole; the writer is deterministic, so save, load and save give the same
// bytes. Section names and keys are made of letters, digits and "_-./".
class ConfigFile {
public:
    enum class Status {
        Ok,
        NotFound,     // no file at the path
        ReadFailed,   // the file exists but could not be read
        TooLarge,     // over MAX_FILE_BYTES
        InvalidUtf8,  // the bytes are not well-formed UTF-8
        SyntaxError,  // see error_line() and error_message()
        TooDeep,      // lists and maps nested deeper than MAX_DEPTH
    };

    static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;
    static constexpr int MAX_DEPTH = 32;

    // Replaces the whole content with the file's, or leaves it empty and reports why.
    Status load(const std::filesystem::path& path);
    Status parse(std::string_view text);
    // Writes the whole content atomically (temporary file beside the target, flush, rename).
    bool save(const std::filesystem::path& path) const;
    std::string to_text() const;

    // False, changing nothing, when a name is not a valid section name or key.
    bool set_value(std::string_view section, std::string_view key, Value value);
    // The stored value, or `fallback` when the key is missing.
    Value get_value(std::string_view section, std::string_view key, Value fallback = {}) const;
    // Like get_value, without a copy; nullptr when missing.
    const Value* find(std::string_view section, std::string_view key) const;
    bool has_section(std::string_view section) const;
    bool has_section_key(std::string_view section, std::string_view key) const;
    bool erase_section_key(std::string_view section, std::string_view key);
    std::vector<std::string> get_sections() const;
    std::vector<std::string> get_section_keys(std::string_view section) const;
    void clear();

    // Where the last parse failed (1-based line; 0 when it did not fail on a line).
    int error_line() const { return error_line_; }
    const std::string& error_message() const { return error_message_; }

    static bool valid_name(std::string_view name);
    // The one-line text form of a value, as the writer puts it after "key=".
    static std::string format_value(const Value& value);

private:
    struct Section {
        std::string name;
        ValueMap keys;
    };
    Section* find_section(std::string_view name);
    const Section* find_section(std::string_view name) const;
    Section& section(std::string_view name);
    auto section_name_of() const {
        return [this](std::size_t i) -> std::string_view { return sections_[i].name; };
    }

    std::vector<Section> sections_;
    TextIndex section_index_;  // name to position in sections_
    int error_line_ = 0;
    std::string error_message_;
};

const char* status_name(ConfigFile::Status status);

}  // namespace mv
