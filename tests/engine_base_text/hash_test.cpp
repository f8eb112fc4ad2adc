#include "engine/base/hash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct HashCase {
    std::string text;
    std::uint32_t hash;
};

// Published FNV-1a 32-bit test vectors, plus multi-byte text hashed as its UTF-8 bytes.
TEST(Fnv1a32, KnownVectors) {
    const HashCase cases[] = {
        {"", 0x811c9dc5u},
        {"a", 0xe40c292cu},
        {"b", 0xe70c2de5u},
        {"foobar", 0xbf9cf968u},
        {std::string("\0", 1), 0x050c5d1fu},
        {"\xc3\xa7", (((0x811c9dc5u ^ 0xc3u) * 0x01000193u) ^ 0xa7u) * 0x01000193u},
    };
    for (const HashCase& c : cases) {
        EXPECT_EQ(mv::fnv1a_32(c.text), c.hash) << "text: " << c.text;
    }
}

}  // namespace
