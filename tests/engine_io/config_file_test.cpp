/*
 * Checks the text format of ConfigFile and how it is kept on disk. The in-memory tests fill an
 * object with set_value, or feed text to parse, and compare the values or the output of to_text.
 * Reading is strict: an error leaves the object without sections and reports a Status and a line.
 * The disk tests share a fixture with a temporary folder and go through save and load, covering
 * failed writes, unreadable paths and two threads saving to one path. The after-write hook lives
 * outside the object, so its test has to clear it again.
 */
#include "engine/io/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "engine/io/file_access.h"
#include "temp_folder.h"

namespace {

using mv::ConfigFile;
using mv::Value;
using mv::ValueList;
using mv::ValueMap;
using Status = ConfigFile::Status;

// Parses the written text into a fresh object and writes that out again, so a difference between
// reader and writer shows up in the returned text. A failed parse is recorded with the offending
// text but does not stop the caller.
std::string write_then_read_text(const ConfigFile& file) {
    ConfigFile again;
    EXPECT_EQ(again.parse(file.to_text()), Status::Ok) << file.to_text();
    return again.to_text();
}

TEST(ConfigFile, WriterUsesTheDocumentedNotation) {
    ConfigFile file;
    file.set_value("decks", "items",
                   ValueList{ValueMap{{"id", "deck_1"}, {"cards", ValueList{"cuca"}}}});
    file.set_value("decks", "next_number", 2);
    file.set_value("audio", "music", 0.6);
    // A whole real keeps its ".0"; written as 1 it would come back as an Int, which does not equal
    // a Real.
    file.set_value("audio", "whole", 1.0);
    file.set_value("audio", "muted", false);
    // Covers both treatments of special characters: accented letters go out as plain UTF-8, while
    // the quote, the newline and the backslash are escaped.
    file.set_value("audio", "name", "Ação \"já\"\n\\");
    file.set_value("audio", "empty", ValueList{});
    file.set_value("audio", "none", Value());
    EXPECT_EQ(file.to_text(),
              "[decks]\n"
              "items=[{\"id\": \"deck_1\", \"cards\": [\"cuca\"]}]\n"
              "next_number=2\n"
              "\n"
              "[audio]\n"
              "music=0.6\n"
              "whole=1.0\n"
              "muted=false\n"
              "name=\"Ação \\\"já\\\"\\n\\\\\"\n"
              "empty=[]\n"
              "none=null\n");
}

TEST(ConfigFile, EveryValueReadsBackWithItsKindAndTheSameBytes) {
    // The position in this array becomes the key, v0, v1 and so on. The sign check at the end of
    // the test relies on -0.0 being the fifth entry, v4, so new values belong after it. The text
    // with a NUL passes its length, 8, because a plain literal would end at the NUL.
    const Value values[] = {
        Value(true),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(0.1),
        Value(-0.0),
        Value(1e300),
        Value(5e-324),  // subnormal
        Value(123456789.0),
        Value(std::numeric_limits<double>::infinity()),
        Value(-std::numeric_limits<double>::infinity()),
        Value(""),
        Value(std::string("nul\0byte", 8)),
        Value(
            "quote \" backslash \\ brackets [x] {y} equals = semicolon ; hash # newline \n tab \t"),
        Value("controls \x01\x1f\x7f and \r\n"),
        Value("Saci-Pererê · cópia ◆ 🌙"),
        Value(ValueList{1, 2.5, "x", ValueList{}, ValueMap{}, Value()}),
        Value(
            ValueMap{{"z", 1}, {"a", ValueList{"b"}}, {"key with \"quotes\"", ValueMap{{"", 0}}}}),
    };
    ConfigFile file;
    int index = 0;
    for (const Value& value : values) {
        file.set_value("values", "v" + std::to_string(index++), value);
    }
    ConfigFile read;
    ASSERT_EQ(read.parse(file.to_text()), Status::Ok) << read.error_message();
    index = 0;
    for (const Value& value : values) {
        const Value got = read.get_value("values", "v" + std::to_string(index++));
        EXPECT_EQ(got, value) << ConfigFile::format_value(value);
        EXPECT_EQ(got.kind(), value.kind());
    }
    // Equal values could still be written in two ways; comparing the text shows that a file does
    // not change by being loaded and saved.
    EXPECT_EQ(read.to_text(), file.to_text());
    // The sign of zero survives, which == on doubles cannot show.
    EXPECT_TRUE(std::signbit(read.get_value("values", "v4").as_real()));
}

TEST(ConfigFile, NanReadsBackAsNan) {
    ConfigFile file;
    // NaN differs from itself under ==, so it cannot join the table of the test above and is
    // checked through its text and isnan.
    file.set_value("s", "k", std::nan(""));
    EXPECT_EQ(write_then_read_text(file), "[s]\nk=nan\n");
    ConfigFile read;
    ASSERT_EQ(read.parse(file.to_text()), Status::Ok);
    EXPECT_TRUE(std::isnan(read.get_value("s", "k").as_real()));
}

TEST(ConfigFile, MalformedUtf8InATextIsWrittenAsReplacementCharacters) {
    ConfigFile file;
    // C3 opens a two-byte sequence, but "(" cannot continue it, so only C3 is replaced and the
    // bracket stays. FF is never valid in UTF-8. Each bad byte becomes EF BF BD, the encoding of
    // U+FFFD, which lets the strict reader accept the result.
    file.set_value("s", "k", "a\xC3(b\xFF");
    ConfigFile read;
    ASSERT_EQ(read.parse(file.to_text()), Status::Ok);
    EXPECT_EQ(read.get_value("s", "k").as_text(), "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
}

TEST(ConfigFile, ReaderAcceptsHandWrittenForms) {
    struct Case {
        const char* name;
        std::string text;
        Value expected;
    };
    // Each text must leave its expected value under key k of section s. In the escapes case the
    // pair d83c df19 joins into the single code point U+1F319: 0x10000 + (0x3C << 10) + 0x319. In
    // the merge case the second [s] adds j and must not discard the earlier k.
    const Case cases[] = {
        {"crlf", "[s]\r\nk=[1,\r\n 2]\r\n", Value(ValueList{1, 2})},
        {"bom", "\xEF\xBB\xBF[s]\nk=1\n", Value(1)},
        {"no final newline", "[s]\nk=\"x\"", Value("x")},
        {"spaces and tabs", "  [ s ]  \n\t k \t=\t true \t\n", Value(true)},
        {"comments", "; top\n# more\n[s]\n; inside\nk=1 ; after\n", Value(1)},
        {"blank lines", "\n\n[s]\n\n\nk=1\n\n", Value(1)},
        {"multi-line map", "[s]\nk={\n  \"a\": 1,\n  \"b\": [\n  ]\n}\n",
         Value(ValueMap{{"a", 1}, {"b", ValueList{}}})},
        {"escapes", "[s]\nk=\"\\u00e9\\ud83c\\udf19\\/\\b\\f\"\n", Value("é🌙/\b\f")},
        {"exponent reals", "[s]\nk=[1e3, 2E-2, -1.5e+2]\n", Value(ValueList{1000.0, 0.02, -150.0})},
        {"later key wins", "[s]\nk=1\nk=2\n", Value(2)},
        {"repeated section merges", "[s]\nk=1\n[t]\nx=0\n[s]\nj=2\n", Value(1)},
    };
    for (const Case& c : cases) {
        ConfigFile file;
        ASSERT_EQ(file.parse(c.text), Status::Ok) << c.name << ": " << file.error_message();
        EXPECT_EQ(file.get_value("s", "k"), c.expected) << c.name;
    }
}

TEST(ConfigFile, ReaderRejectsTheWholeFileOnAnyError) {
    struct Case {
        const char* name;
        std::string text;
        Status status;
        int line;
    };
    // Exactly MAX_DEPTH nested lists, the deepest value the reader takes. The last case of the
    // table wraps it in one more list to cross the limit.
    const std::string deep_ok =
        std::string(ConfigFile::MAX_DEPTH, '[') + std::string(ConfigFile::MAX_DEPTH, ']');
    const Case cases[] = {
        {"overlong utf-8", "[s]\nk=\"\xC0\xAF\"\n", Status::InvalidUtf8, 0},
        {"lone continuation byte", "[s]\n\x80\n", Status::InvalidUtf8, 0},
        {"utf-16 surrogate in utf-8", "[s]\nk=\"\xED\xA0\x80\"\n", Status::InvalidUtf8, 0},
        {"key outside a section", "k=1\n", Status::SyntaxError, 1},
        {"empty section name", "[]\n", Status::SyntaxError, 1},
        {"unclosed section", "[s\nk=1\n", Status::SyntaxError, 1},
        {"missing equals", "[s]\nk 1\n", Status::SyntaxError, 2},
        {"missing value", "[s]\nk=\n", Status::SyntaxError, 2},
        {"bare word", "[s]\nk=yes\n", Status::SyntaxError, 2},
        {"unquoted text", "[s]\nk=deck_1\n", Status::SyntaxError, 2},
        {"unterminated text", "[s]\nk=\"abc\n", Status::SyntaxError, 2},
        {"raw newline in a text", "[s]\nk=\"a\nb\"\n", Status::SyntaxError, 2},
        {"raw tab in a text", "[s]\nk=\"a\tb\"\n", Status::SyntaxError, 2},
        {"unknown escape", "[s]\nk=\"\\x41\"\n", Status::SyntaxError, 2},
        {"short unicode escape", "[s]\nk=\"\\u12\"\n", Status::SyntaxError, 2},
        {"lone high surrogate", "[s]\nk=\"\\ud800\"\n", Status::SyntaxError, 2},
        {"lone low surrogate", "[s]\nk=\"\\udc00\"\n", Status::SyntaxError, 2},
        {"integer overflow", "[s]\nk=9223372036854775808\n", Status::SyntaxError, 2},
        {"real overflow", "[s]\nk=1e999\n", Status::SyntaxError, 2},
        {"point without digits", "[s]\nk=1.\n", Status::SyntaxError, 2},
        {"leading point", "[s]\nk=.5\n", Status::SyntaxError, 2},
        {"plus sign", "[s]\nk=+1\n", Status::SyntaxError, 2},
        {"hex number", "[s]\nk=0x10\n", Status::SyntaxError, 2},
        {"two values", "[s]\nk=1 2\n", Status::SyntaxError, 2},
        {"trailing comma", "[s]\nk=[1,]\n", Status::SyntaxError, 2},
        {"unclosed list", "[s]\nk=[1, 2\n", Status::SyntaxError, 3},
        {"unquoted map key", "[s]\nk={a: 1}\n", Status::SyntaxError, 2},
        {"map without colon", "[s]\nk={\"a\" 1}\n", Status::SyntaxError, 2},
        {"lone carriage return", "[s]\rk=1\n", Status::SyntaxError, 1},
        {"nul outside a text", std::string("[s]\nk=1\0\n", 9), Status::SyntaxError, 2},
        {"error after good lines", "[s]\na=1\nb=2\nc=?\n", Status::SyntaxError, 4},
        {"nested one too deep", "[s]\nk=[" + deep_ok + "]\n", Status::TooDeep, 2},
    };
    for (const Case& c : cases) {
        ConfigFile file;
        // Old content is put in first, so the check below proves that a failed parse drops what
        // the object held before as well as the good lines read ahead of the error.
        file.set_value("old", "content", 1);
        EXPECT_EQ(file.parse(c.text), c.status) << c.name;
        EXPECT_EQ(file.error_line(), c.line) << c.name;
        EXPECT_TRUE(file.get_sections().empty()) << c.name << ": nothing of a failed read remains";
    }
    ConfigFile at_limit;
    EXPECT_EQ(at_limit.parse("[s]\nk=" + deep_ok + "\n"), Status::Ok);
}

TEST(ConfigFile, NamesAreCheckedSoTheWriterStaysReadable) {
    ConfigFile file;
    // Each bad name is tried as a section and as a key. Written out unquoted, a name with a space,
    // "=", a bracket or a newline could not be told from the notation around it.
    for (const char* bad : {"", "a b", "a=b", "[a]", "a\nb", "ção"}) {
        EXPECT_FALSE(file.set_value(bad, "k", 1)) << bad;
        EXPECT_FALSE(file.set_value("s", bad, 1)) << bad;
    }
    // Section "s" was a valid name each time, so this also shows that a refused key does not leave
    // an empty section behind.
    EXPECT_TRUE(file.get_sections().empty());
    EXPECT_TRUE(file.set_value("notifications", "editor_cards", 1));
    EXPECT_TRUE(file.set_value("a-b.c/d", "x_1", 1));
    Value deep;
    // The loop runs MAX_DEPTH + 1 times and starts from nil, so the value ends up one list deeper
    // than the reader accepts. set_value has to refuse it, or the object would write a file it
    // cannot load.
    for (int i = 0; i <= ConfigFile::MAX_DEPTH; ++i) {
        deep = Value(ValueList{deep});
    }
    EXPECT_FALSE(file.set_value("s", "too_deep", deep));
}

TEST(ConfigFile, KeepsSectionAndKeyOrder) {
    ConfigFile file;
    ASSERT_EQ(file.parse("[b]\ny=1\nx=2\n[a]\nz=3\n"), Status::Ok);
    // Neither sections nor keys come back sorted: "b" stays before "a" and "y" before "x", as in
    // the text.
    EXPECT_EQ(file.get_sections(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(file.get_section_keys("b"), (std::vector<std::string>{"y", "x"}));
    EXPECT_TRUE(file.has_section_key("a", "z"));
    EXPECT_FALSE(file.has_section_key("a", "y"));
    EXPECT_EQ(file.get_value("a", "missing", "fallback").as_text(), "fallback");
    EXPECT_TRUE(file.erase_section_key("b", "y"));
    EXPECT_EQ(file.to_text(), "[b]\nx=2\n\n[a]\nz=3\n");
}

// googletest builds a new fixture object for each test, so files left by one test are not seen by
// the next.
class ConfigFileOnDisk : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(ConfigFileOnDisk, SaveReplacesTheFileAndLeavesNoTemporary) {
    // The folder "nested" does not exist yet; the first save has to create it.
    const auto path = folder / "nested" / "settings.cfg";
    ConfigFile file;
    file.set_value("s", "k", 1);
    ASSERT_TRUE(file.save(path));
    file.set_value("s", "k", 2);
    ASSERT_TRUE(file.save(path));
    ConfigFile read;
    ASSERT_EQ(read.load(path), Status::Ok);
    EXPECT_EQ(read.get_value("s", "k"), Value(2));
    // Counts the entries beside the saved file. Anything above 1 would be a leftover of one of the
    // two saves.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(ConfigFileOnDisk, FailedSaveKeepsTheOldFile) {
    const auto path = folder / "keep.cfg";
    ConfigFile file;
    file.set_value("s", "k", 1);
    ASSERT_TRUE(file.save(path));
    file.set_value("s", "k", 2);
    // A name so long that no temporary name fits beside it: the write fails before the rename.
    const auto long_path = folder / (std::string(250, 'k') + ".cfg");
    // The name is 250 + 4 = 254 bytes, just under the usual limit of 255, so a plain stream can
    // create the file although save cannot place a longer name next to it.
    std::ofstream(long_path) << "[s]\nk=1\n";
    EXPECT_FALSE(file.save(long_path));
    ConfigFile read;
    ASSERT_EQ(read.load(long_path), Status::Ok);
    EXPECT_EQ(read.get_value("s", "k"), Value(1));
    // Here keep.cfg is a regular file, so it cannot serve as the parent folder and save must
    // return false.
    EXPECT_FALSE(file.save(folder / "keep.cfg" / "below_a_file.cfg"));
}

TEST_F(ConfigFileOnDisk, LoadTellsMissingFromUnreadable) {
    ConfigFile file;
    // A missing parent folder counts as NotFound too. A path that exists but is a folder gives
    // ReadFailed, so a caller can tell a first start from a real problem.
    EXPECT_EQ(file.load(folder / "absent.cfg"), Status::NotFound);
    EXPECT_EQ(file.load(folder / "absent" / "deeper.cfg"), Status::NotFound);
    EXPECT_EQ(file.load(folder.path()), Status::ReadFailed);
    const auto huge = folder / "huge.cfg";
    { std::ofstream(huge) << "[s]\n"; }
    // Grows the file to one byte over the limit without writing the content out.
    std::filesystem::resize_file(huge, ConfigFile::MAX_FILE_BYTES + 1);
    EXPECT_EQ(file.load(huge), Status::TooLarge);
}

// A FIFO (or any file that is not a regular file) would block the open until a writer came.
TEST_F(ConfigFileOnDisk, AFifoIsUnreadableAndDoesNotBlock) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser's file system has no FIFOs";
#endif
    const auto fifo = folder / "fifo.cfg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ConfigFile file;
    // Nobody opens the writing end, so a load that waited for one would hang the test instead of
    // failing it.
    EXPECT_EQ(file.load(fifo), Status::ReadFailed);
}

// Each save writes a temporary file of its own, so saves racing on one path (two copies of the
// game on one data folder) leave one whole file, never a mix or a cut.
TEST_F(ConfigFileOnDisk, RacingSavesLeaveOneWholeFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no threads, and one game per page";
#endif
    const auto path = folder / "shared.cfg";
    // Builds a file with 200,000 copies of one letter: long enough for a write to take time, and
    // uniform, so a mix of both savers would match neither text.
    auto contents = [](char letter) {
        ConfigFile file;
        file.set_value("s", "k", std::string(200'000, letter));
        return file;
    };
    const ConfigFile a = contents('a');
    const ConfigFile b = contents('b');
    std::atomic<bool> torn{false};
    // Runs on both threads. A round may load what the other thread has just saved, so either text
    // is accepted; a failed load or any other text marks the file as torn. The flag is atomic
    // because both threads may set it.
    auto saver = [&](const ConfigFile& file) {
        for (int round = 0; round < 40; ++round) {
            file.save(path);
            ConfigFile read;
            if (read.load(path) != Status::Ok ||
                (read.to_text() != a.to_text() && read.to_text() != b.to_text()))
                torn = true;
        }
    };
    // std::cref keeps std::thread from copying the ConfigFile. The copied lambda holds references,
    // so both threads work with the same path and flag.
    std::thread first(saver, std::cref(a));
    std::thread second(saver, std::cref(b));
    first.join();
    second.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

TEST_F(ConfigFileOnDisk, AfterWriteHookSeesEverySuccessfulSave) {
    std::vector<std::filesystem::path> seen;
    // The hook keeps a reference to the local "seen", so it must be removed before this test
    // returns. The failed save adds no entry, and neither does the save after the removal.
    mv::set_after_write_hook([&seen](const std::filesystem::path& path) { seen.push_back(path); });
    ConfigFile file;
    file.set_value("s", "k", 1);
    EXPECT_TRUE(file.save(folder / "a.cfg"));
    EXPECT_FALSE(file.save(folder / "a.cfg" / "b.cfg"));
    mv::set_after_write_hook({});
    EXPECT_TRUE(file.save(folder / "c.cfg"));
    EXPECT_EQ(seen, (std::vector<std::filesystem::path>{folder / "a.cfg"}));
}

}  // namespace
