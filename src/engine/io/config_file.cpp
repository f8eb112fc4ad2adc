/*
 * Reads and writes a text format of named sections with key=value lines, where a value is null, a
 * boolean, an integer, a real, a quoted text, a list or a map. parse() drives a Parser that moves
 * one position through the text and keeps the first error; sections gather in local containers and
 * reach the object only when the whole text was accepted. to_text() goes the other way, writing
 * sections in their stored order through append_value(). The section index holds positions in the
 * section vector, so the two have to change together. set_value() applies the same name and depth
 * limits as the reader, so that what it stores can be read back.
 */
#include "engine/io/config_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/utf8.h"
#include "engine/io/file_access.h"
#include "engine/io/web_real_chars.h"

namespace mv {

namespace {

#ifdef __EMSCRIPTEN__
// The browser build's C++ library has no floating-point to_chars/from_chars.
std::to_chars_result real_chars(char* first, char* last, double value) {
    return real_to_chars(first, last, value);
}
std::from_chars_result parse_real(const char* first, const char* last, double& value) {
    return real_from_chars(first, last, value);
}
#else
std::to_chars_result real_chars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::from_chars_result parse_real(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

// Leaves out the characters the grammar uses as separators, such as space, '=', ']', '#' and ';',
// so a bare name ends at the first of them.
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Counts nested containers the way Parser does: a scalar is 0, an empty list 1, and [1, [2, 3]] is
// 2. The two counts must agree, or set_value() could accept a value that parse() then refuses as
// too deep.
int value_depth(const Value& value) {
    int deepest = 0;
    if (value.is_list()) {
        for (const Value& item : value.as_list()) {
            deepest = std::max(deepest, value_depth(item));
        }
        return deepest + 1;
    }
    if (value.is_map()) {
        for (const auto& [key, item] : value.as_map()) {
            deepest = std::max(deepest, value_depth(item));
        }
        return deepest + 1;
    }
    return 0;
}

void append_hex4(std::string& out, unsigned code) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HEX[(code >> shift) & 0xF];
    }
}

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    // The byte is unsigned on purpose: with a signed char, UTF-8 bytes from 0x80 up would be
    // negative, pass the < 0x20 test and be escaped one by one.
    auto append_byte = [&out](unsigned char c) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                // parse_text() refuses raw control bytes and 0x7F, so they have to leave here as
                // escapes.
                if (c < 0x20 || c == 0x7F) {
                    append_hex4(out, c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    };
    if (utf8_valid(text)) {
        for (char c : text) {
            append_byte(static_cast<unsigned char>(c));
        }
    } else {
        // A text the reader would reject must not make the whole file unreadable: malformed
        // bytes are written as U+FFFD.
        std::string repaired;
        for (char32_t code_point : utf8_codepoints(text)) {
            utf8_append(repaired, code_point);
        }
        for (char c : repaired) {
            append_byte(static_cast<unsigned char>(c));
        }
    }
    out += '"';
}

void append_real(std::string& out, double value) {
    // NaN and the infinities are spelled out before the general path: to_chars may write "-nan",
    // which the parser does not know, and "inf" has neither '.' nor 'e' and would gain a ".0".
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    char buffer[64];
    const auto result = real_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += digits;
    // 3.0 comes out as "3", which would be read back as an integer; the suffix keeps it a real. A
    // form like "1e+20" is already marked by its exponent.
    if (digits.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void append_value(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Nil:
            out += "null";
            break;
        case Value::Kind::Bool:
            out += value.as_bool() ? "true" : "false";
            break;
        case Value::Kind::Int: {
            // A 64-bit integer takes at most 20 characters, sign included.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.as_int());
            out.append(buffer, result.ptr);
            break;
        }
        case Value::Kind::Real:
            append_real(out, value.as_real());
            break;
        case Value::Kind::Text:
            append_quoted(out, value.as_text());
            break;
        // Containers are written on one line, although the reader also accepts line breaks inside
        // them.
        case Value::Kind::List: {
            out += '[';
            bool first = true;
            for (const Value& item : value.as_list()) {
                if (!first)
                    out += ", ";
                first = false;
                append_value(out, item);
            }
            out += ']';
            break;
        }
        case Value::Kind::Map: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : value.as_map()) {
                if (!first)
                    out += ", ";
                first = false;
                // Map keys may be any text, unlike the bare keys of a section, so they are quoted
                // and escaped like text values.
                append_quoted(out, key);
                out += ": ";
                append_value(out, item);
            }
            out += '}';
            break;
        }
    }
}

// Recursive-descent reader over text it does not own, so the text must outlive it and any view
// returned by name(). A parsing method that returns false has already recorded the reason through
// fail(), so callers just pass the false on.
class Parser {
public:
    using Status = ConfigFile::Status;

    explicit Parser(std::string_view text) : text_(text) {}

    Status status = Status::Ok;
    int line = 1;
    std::string message;

    bool at_end() const { return pos_ >= text_.size(); }
    // Gives '\0' past the end, so the scanning loops stop there without a bounds test of their
    // own. A zero byte in the text looks the same, which is why at_end() is asked where the
    // difference matters.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    void skip_one() { ++pos_; }

    void skip_bom() {
        // Sets the position outright, so this has to run before anything else is consumed.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            pos_ = 3;
        }
    }

    bool fail(std::string what, Status why = Status::SyntaxError) {
        // Only the first error is kept, as later ones would be consequences of it. The return
        // value is always false so that callers can write `return fail(...)`.
        if (status == Status::Ok) {
            status = why;
            message = std::move(what);
        }
        return false;
    }

    void skip_spaces() {
        while (peek() == ' ' || peek() == '\t') {
            ++pos_;
        }
    }

    // Inside a list or a map a value may continue on the next lines.
    bool skip_blank() {
        // Comments are not skipped here: a '#' or ';' between the items of a list or map is a
        // syntax error. Each line break is counted so that error lines stay right.
        for (;;) {
            skip_spaces();
            if (peek() == '\n') {
                ++pos_;
                ++line;
            } else if (peek() == '\r' && peek(1) == '\n') {
                pos_ += 2;
                ++line;
            } else {
                return true;
            }
        }
    }

    // Consumes the end of a line (or of the file), allowing spaces and a comment before it.
    bool end_of_line() {
        skip_spaces();
        if (peek() == '#' || peek() == ';') {
            // Stops in front of the line break, leaving it to the branches below that count the
            // line. A '\r' without a '\n' after it is still part of the comment.
            while (!at_end() && peek() != '\n' && !(peek() == '\r' && peek(1) == '\n')) {
                ++pos_;
            }
        }
        // The last line of a file needs no line break.
        if (at_end()) {
            return true;
        }
        if (peek() == '\n') {
            ++pos_;
            ++line;
            return true;
        }
        if (peek() == '\r' && peek(1) == '\n') {
            pos_ += 2;
            ++line;
            return true;
        }
        return fail("unexpected character after the value");
    }

    // May return an empty view when no name character is at the position; the callers turn that
    // into an error.
    std::string_view name() {
        const std::size_t start = pos_;
        while (is_name_char(peek())) {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    // The first character alone decides the kind of value, so the caller must have skipped spaces.
    // `depth` is the number of lists and maps already open around this value, and `out` is
    // assigned only on success.
    bool parse_value(Value& out, int depth) {
        const char c = peek();
        if (c == '"') {
            std::string text;
            if (!parse_text(text))
                return false;
            out = Value(std::move(text));
            return true;
        }
        if (c == '[')
            return parse_list(out, depth + 1);
        if (c == '{')
            return parse_map(out, depth + 1);
        if (c == '-' || is_digit(c)) {
            // The minus is consumed first and word() then takes the whole word, so "-infinity" is
            // refused instead of leaving "inity" behind.
            if (c == '-' && peek(1) == 'i') {
                ++pos_;
                if (word() != "inf")
                    return fail("unknown value");
                out = Value(-HUGE_VAL);
                return true;
            }
            return parse_number(out);
        }
        if (is_letter(c)) {
            // The whole word is compared, case included: "True" and "true1" are both unknown
            // values.
            const std::string_view w = word();
            if (w == "true")
                out = Value(true);
            else if (w == "false")
                out = Value(false);
            else if (w == "null")
                out = Value();
            else if (w == "inf")
                out = Value(HUGE_VAL);
            else if (w == "nan")
                out = Value(std::nan(""));
            else
                return fail("unknown value");
            return true;
        }
        return fail(at_end() || c == '\n' || c == '\r' ? "missing value" : "unknown value");
    }

private:
    std::string_view word() {
        const std::size_t start = pos_;
        while (is_letter(peek()) || is_digit(peek()) || peek() == '_') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    bool parse_number(Value& out) {
        const std::size_t start = pos_;
        // The spelling picks the type, not the size: 10 is an integer, while 10.0 and 1e1 are
        // reals. Leading zeros are accepted, so 007 is 7.
        bool real = false;
        if (peek() == '-')
            ++pos_;
        // At least one digit must come before any point or exponent, so "-" and "-.5" stop here.
        if (!is_digit(peek()))
            return fail("malformed number");
        while (is_digit(peek()))
            ++pos_;
        if (peek() == '.') {
            real = true;
            ++pos_;
            if (!is_digit(peek()))
                return fail("malformed number");
            while (is_digit(peek()))
                ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            ++pos_;
            if (peek() == '+' || peek() == '-')
                ++pos_;
            if (!is_digit(peek()))
                return fail("malformed number");
            while (is_digit(peek()))
                ++pos_;
        }
        // Refuses a number that runs straight into more text, as in 12px or 1.2.3.
        if (is_letter(peek()) || peek() == '_' || peek() == '.')
            return fail("malformed number");
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (!real) {
            std::int64_t value = 0;
            const auto result = std::from_chars(first, last, value);
            // An integer that does not fit 64 bits, such as 9223372036854775808, is an error and
            // is not turned into a real.
            if (result.ec != std::errc() || result.ptr != last)
                return fail("integer out of range");
            out = Value(value);
            return true;
        }
        double value = 0.0;
        const auto result = parse_real(first, last, value);
        // from_chars reports overflow and underflow with the same error and gives no value, so
        // strtod tells them apart: 1e400 becomes infinity and is refused, 1e-400 becomes 0 and is
        // kept.
        if (result.ec == std::errc::result_out_of_range) {
            // Subnormal and underflowing values are fine; only an overflow is not a number we
            // wrote.
            const std::string copy(first, last);
            value = std::strtod(copy.c_str(), nullptr);
            if (std::isinf(value))
                return fail("real out of range");
        } else if (result.ec != std::errc() || result.ptr != last) {
            return fail("malformed number");
        }
        out = Value(value);
        return true;
    }

    // Needs exactly four digits and leaves the position after them. For 00e9 the code goes 0, 0,
    // 14, then 14 * 16 + 9 = 233. The end of the text reads as '\0', which is no digit, so a
    // cut-off escape fails too.
    bool parse_hex4(unsigned& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hex_digit(peek());
            if (digit < 0)
                return fail("malformed \\u escape");
            code = code * 16 + static_cast<unsigned>(digit);
            ++pos_;
        }
        return true;
    }

    // Expects the position on the opening quote. Bytes from 0x80 up are copied as they are:
    // parse() has checked the UTF-8 already, and no byte of a multi-byte character can look like a
    // quote or a backslash.
    bool parse_text(std::string& out) {
        ++pos_;  // opening quote
        for (;;) {
            if (at_end())
                return fail("unterminated text");
            const auto c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                ++pos_;
                return true;
            }
            // This also refuses a raw line break, so a text cannot span lines and `line` needs no
            // update here.
            if (c < 0x20 || c == 0x7F)
                return fail("control character inside a text");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            ++pos_;
            const char escape = peek();
            // The position passes the escape letter before the switch, so the 'u' case starts on
            // its first hex digit. A backslash at the very end reads '\0' and falls to the default
            // case.
            ++pos_;
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    unsigned code = 0;
                    if (!parse_hex4(code))
                        return false;
                    // A low surrogate is legal only as the second half of a pair, and the pair
                    // branch below consumes it there.
                    if (code >= 0xDC00 && code <= 0xDFFF)
                        return fail("lone surrogate in \\u escape");
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        unsigned low = 0;
                        if (peek() != '\\' || peek(1) != 'u')
                            return fail("lone surrogate in \\u escape");
                        pos_ += 2;
                        if (!parse_hex4(low))
                            return false;
                        if (low < 0xDC00 || low > 0xDFFF)
                            return fail("lone surrogate in \\u escape");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    utf8_append(out, static_cast<char32_t>(code));
                    break;
                }
                default:
                    return fail("unknown escape in text");
            }
        }
    }

    bool parse_list(Value& out, int depth) {
        // Checked before the items are read, which also bounds how deep parse_value() and the
        // container methods can recurse. A list directly after '=' has depth 1.
        if (depth > ConfigFile::MAX_DEPTH)
            return fail("nested too deeply", Status::TooDeep);
        ++pos_;
        ValueList items;
        skip_blank();
        if (peek() == ']') {
            ++pos_;
            out = Value(std::move(items));
            return true;
        }
        for (;;) {
            Value item;
            if (!parse_value(item, depth))
                return false;
            items.push_back(std::move(item));
            skip_blank();
            if (peek() == ',') {
                // After a comma the loop demands another value, so a trailing comma as in [1,] is
                // an error; only the test before the loop allows an empty list.
                ++pos_;
                skip_blank();
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                out = Value(std::move(items));
                return true;
            }
            return fail("expected ',' or ']' in a list");
        }
    }

    bool parse_map(Value& out, int depth) {
        if (depth > ConfigFile::MAX_DEPTH)
            return fail("nested too deeply", Status::TooDeep);
        ++pos_;
        ValueMap entries;
        skip_blank();
        if (peek() == '}') {
            ++pos_;
            out = Value(std::move(entries));
            return true;
        }
        for (;;) {
            // Also reached after a comma, so a trailing comma in a map fails here on the '}'.
            if (peek() != '"')
                return fail("expected a quoted key in a map");
            std::string key;
            if (!parse_text(key))
                return false;
            // Blanks are skipped on both sides of the colon, so key, colon and value may stand on
            // different lines.
            skip_blank();
            if (peek() != ':')
                return fail("expected ':' after a map key");
            ++pos_;
            skip_blank();
            Value item;
            if (!parse_value(item, depth))
                return false;
            entries.set(key, std::move(item));
            skip_blank();
            if (peek() == ',') {
                ++pos_;
                skip_blank();
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                out = Value(std::move(entries));
                return true;
            }
            return fail("expected ',' or '}' in a map");
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

ConfigFile::Status ConfigFile::load(const std::filesystem::path& path) {
    // Cleared before reading, so a file that cannot be read leaves an empty configuration and not
    // the previous one.
    clear();
    FileRead read = read_file(path, MAX_FILE_BYTES);
    switch (read.status) {
        case ReadStatus::Ok:
            return parse(read.bytes);
        case ReadStatus::NotFound:
            return Status::NotFound;
        case ReadStatus::TooLarge:
            return Status::TooLarge;
        case ReadStatus::Failed:
            return Status::ReadFailed;
    }
    return Status::ReadFailed;
}

ConfigFile::Status ConfigFile::parse(std::string_view text) {
    clear();
    if (text.size() > MAX_FILE_BYTES) {
        return Status::TooLarge;
    }
    if (!utf8_valid(text)) {
        // The error line stays 0, as the check covers the whole text and gives no position.
        error_message_ = "not valid UTF-8";
        return Status::InvalidUtf8;
    }
    Parser parser(text);
    parser.skip_bom();
    // Everything is collected in locals, so an error halfway through never leaves part of the
    // sections in the object.
    std::vector<Section> parsed;
    TextIndex parsed_index;
    // SIZE_MAX means that no section header has been seen yet.
    std::size_t current = SIZE_MAX;
    while (!parser.at_end() && parser.status == Status::Ok) {
        parser.skip_spaces();
        const char c = parser.peek();
        if (parser.at_end() || c == '\n' || c == '\r' || c == '#' || c == ';') {
            // The result can be ignored because a failure sets the parser's status, which ends the
            // loop.
            parser.end_of_line();
            continue;
        }
        if (c == '[') {
            parser.skip_one();
            parser.skip_spaces();
            const std::string_view section_name = parser.name();
            parser.skip_spaces();
            if (section_name.empty() || parser.peek() != ']') {
                parser.fail("malformed section header");
                break;
            }
            parser.skip_one();
            if (!parser.end_of_line())
                break;
            // The index is given positions, and this turns one back into its name for comparison.
            auto name_of = [&parsed](std::size_t i) -> std::string_view { return parsed[i].name; };
            // A header that appears twice continues the first section, so keys from both places
            // end up together.
            current = parsed_index.find(section_name, name_of);
            if (current == TextIndex::NOT_FOUND) {
                current = parsed.size();
                // The section is added before its position goes into the index, so name_of can
                // resolve that position.
                parsed.push_back(Section{std::string(section_name), {}});
                parsed_index.insert(section_name, current, name_of);
            }
            continue;
        }
        const std::string_view key = parser.name();
        if (key.empty()) {
            parser.fail("expected a key or a section header");
            break;
        }
        if (current == SIZE_MAX) {
            parser.fail("key outside any section");
            break;
        }
        parser.skip_spaces();
        if (parser.peek() != '=') {
            parser.fail("expected '=' after the key");
            break;
        }
        parser.skip_one();
        parser.skip_spaces();
        Value value;
        // The rest of the line is checked before the value is stored, so `a=1 x` is an error and
        // adds no key. A list or map may have moved the parser on by several lines by now.
        if (!parser.parse_value(value, 0) || !parser.end_of_line())
            break;
        parsed[current].keys.set(key, std::move(value));
    }
    if (parser.status != Status::Ok) {
        // This is the line where the parser stopped, which for a value spread over lines can be
        // below the line of its key.
        error_line_ = parser.line;
        error_message_ = parser.message;
        return parser.status;
    }
    // Both are moved together, as the positions in the index refer to this very vector.
    sections_ = std::move(parsed);
    section_index_ = std::move(parsed_index);
    return Status::Ok;
}

bool ConfigFile::save(const std::filesystem::path& path) const {
    return write_file_atomic(path, to_text());
}

std::string ConfigFile::to_text() const {
    std::string out;
    bool first = true;
    for (const Section& section : sections_) {
        // A blank line goes between sections, not before the first one.
        if (!first)
            out += '\n';
        first = false;
        out += '[';
        out += section.name;
        out += "]\n";
        for (const auto& [key, value] : section.keys) {
            out += key;
            out += '=';
            append_value(out, value);
            out += '\n';
        }
    }
    return out;
}

std::string ConfigFile::format_value(const Value& value) {
    std::string out;
    append_value(out, value);
    return out;
}

// Accepts exactly the names that Parser::name() can read back in full, so a name that passes
// survives writing and reading.
bool ConfigFile::valid_name(std::string_view name) {
    if (name.empty())
        return false;
    for (char c : name) {
        if (!is_name_char(c))
            return false;
    }
    return true;
}

bool ConfigFile::set_value(std::string_view section_name, std::string_view key, Value value) {
    // All checks come before section(), which would otherwise leave a new empty section behind for
    // a refused value.
    if (!valid_name(section_name) || !valid_name(key) || value_depth(value) > MAX_DEPTH) {
        return false;
    }
    section(section_name).keys.set(key, std::move(value));
    return true;
}

Value ConfigFile::get_value(std::string_view section_name, std::string_view key,
                            Value fallback) const {
    const Value* found = find(section_name, key);
    // The fallback stands in only for an absent section or key; a key stored as null is returned
    // as null.
    return found ? *found : fallback;
}

const Value* ConfigFile::find(std::string_view section_name, std::string_view key) const {
    const Section* found = find_section(section_name);
    return found ? found->keys.find(key) : nullptr;
}

bool ConfigFile::has_section(std::string_view section_name) const {
    return find_section(section_name) != nullptr;
}

bool ConfigFile::has_section_key(std::string_view section_name, std::string_view key) const {
    return find(section_name, key) != nullptr;
}

bool ConfigFile::erase_section_key(std::string_view section_name, std::string_view key) {
    Section* found = find_section(section_name);
    // The section stays even when its last key goes, so has_section() still finds it and to_text()
    // still writes its header.
    return found && found->keys.erase(key);
}

std::vector<std::string> ConfigFile::get_sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_)
        names.push_back(section.name);
    return names;
}

std::vector<std::string> ConfigFile::get_section_keys(std::string_view section_name) const {
    std::vector<std::string> keys;
    if (const Section* found = find_section(section_name)) {
        for (const auto& entry : found->keys)
            keys.push_back(entry.first);
    }
    return keys;
}

void ConfigFile::clear() {
    sections_.clear();
    // The index must go with the sections, or it would keep positions into an empty vector.
    section_index_.clear();
    error_line_ = 0;
    error_message_.clear();
}

ConfigFile::Section* ConfigFile::find_section(std::string_view name) {
    const std::size_t found = section_index_.find(name, section_name_of());
    return found == TextIndex::NOT_FOUND ? nullptr : &sections_[found];
}

const ConfigFile::Section* ConfigFile::find_section(std::string_view name) const {
    // The cast only lets both overloads share one lookup; nothing is modified, and the result is
    // const again for the caller.
    return const_cast<ConfigFile*>(this)->find_section(name);
}

// Finds the section or appends an empty one. The reference points into a vector that may
// reallocate when it grows, so use it before another section is added.
ConfigFile::Section& ConfigFile::section(std::string_view name) {
    if (Section* found = find_section(name))
        return *found;
    sections_.push_back(Section{std::string(name), {}});
    // Inserted after the push, so that the position given already exists in sections_.
    section_index_.insert(name, sections_.size() - 1, section_name_of());
    return sections_.back();
}

const char* status_name(ConfigFile::Status status) {
    switch (status) {
        case ConfigFile::Status::Ok:
            return "ok";
        case ConfigFile::Status::NotFound:
            return "not found";
        case ConfigFile::Status::ReadFailed:
            return "read failed";
        case ConfigFile::Status::TooLarge:
            return "too large";
        case ConfigFile::Status::InvalidUtf8:
            return "invalid UTF-8";
        case ConfigFile::Status::SyntaxError:
            return "syntax error";
        case ConfigFile::Status::TooDeep:
            return "nested too deeply";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

}  // namespace mv
