/*
 * Decodes small Ogg Vorbis fixtures and compares rate, length, level and channel layout with the
 * known tones they hold. Streams are opened from a file or from bytes in memory, and samples come
 * from a playback object that instantiate() creates. The second half feeds in damaged and
 * shortened data: a failed load must give a reason, and a stream that does open must still return
 * from a read while looping.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_support.h"
#include "engine/audio/audio_stream.h"
#include "engine/audio/audio_stream_ogg.h"

namespace mv {
namespace {

using testing_audio::fixture;

// Stream buffer iterators copy the bytes as they are, where formatted reading would skip
// whitespace. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The limit, in frames, is what ends the read for a looping stream. The buffer is then cut to the
// frames really delivered, so its size tells callers where the sound ended.
std::vector<float> decode_all(const AudioStream& stream, int limit) {
    auto playback = stream.instantiate();
    std::vector<float> out(2 * static_cast<std::size_t>(limit));
    const int got = playback->read(out.data(), limit);
    out.resize(2 * static_cast<std::size_t>(got));
    return out;
}

// sox-made 0.25 s, 441 Hz sines at half scale.
TEST(OggStream, DecodesMonoAndStereoToStereo) {
    struct Case {
        const char* file;
        int rate;
        int channels;
    };
    for (const Case c : {Case{"tone_mono.ogg", 22050, 1}, Case{"tone_stereo.ogg", 44100, 2}}) {
        SCOPED_TRACE(c.file);
        const auto load = load_audio_file(fixture(c.file));
        ASSERT_TRUE(load) << load.error;
        // The cast to AudioStreamOgg below relies on this check, which leaves the test if the kind
        // is another.
        ASSERT_EQ(load.stream->kind(), AudioStreamKind::OggVorbis);
        EXPECT_EQ(load.stream->sample_rate(), c.rate);
        EXPECT_EQ(static_cast<const AudioStreamOgg&>(*load.stream).channels(), c.channels);
        EXPECT_NEAR(load.stream->length_seconds(), 0.25, 0.01);
        // The limit is one second, four times the sound, so the read stops at the end of the
        // stream and not at the limit.
        const auto frames = decode_all(*load.stream, c.rate);
        EXPECT_NEAR(frames.size() / 2.0, 0.25 * c.rate, 0.01 * c.rate);
        EXPECT_NEAR(testing_audio::peak(frames), 0.5f, 0.05f);
        // Both channels carry the same tone. The tolerance is there for the stereo file, whose
        // lossy coding may let the two drift slightly apart.
        for (std::size_t i = 0; i < frames.size(); i += 2) {
            ASSERT_NEAR(frames[i], frames[i + 1], 0.02f) << "frame " << i / 2;
        }
    }
}

TEST(OggStream, LoopsWhenAskedAndEndsOtherwise) {
    auto load = AudioStreamOgg::load_file(fixture("tone_mono.ogg"));
    ASSERT_TRUE(load) << load.error;
    // 16537 frames. Without looping the read must stop near 5512, one length; with looping it has
    // to fill the request exactly.
    const int three_lengths = 3 * 22050 / 4;
    EXPECT_LT(decode_all(*load.stream, three_lengths).size() / 2, 22050u / 4 + 100);
    load.stream->set_loop(true);
    EXPECT_EQ(decode_all(*load.stream, three_lengths).size() / 2, static_cast<std::size_t>(three_lengths));
}

TEST(OggBadInput, GivesAReasonAndNoStream) {
    const auto good = read_bytes(fixture("tone_stereo.ogg"));
    auto flipped = good;
    // An Ogg page starts with 27 fixed bytes and a segment table, so damage from byte 28 on leaves
    // the page recognisable and hits the Vorbis header inside it.
    for (std::size_t i = 28; i < 120 && i < flipped.size(); ++i) {
        flipped[i] ^= 0x5a;
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"empty", {}},
        {"magic only", {'O', 'g', 'g', 'S'}},
        {"cut in first page", {good.begin(), good.begin() + 40}},
        {"corrupt identification header", flipped},
    };
    for (const auto& c : cases) {
        const auto load = AudioStreamOgg::load_memory(c.bytes);
        EXPECT_FALSE(load) << c.name;
        EXPECT_FALSE(load.error.empty()) << c.name;
    }
}

// Unlike a cut WAV, a cut Ogg may load, once its headers are complete, so both outcomes are
// allowed. A failure needs a reason; a success is then played in the harder way, looped for a
// second, which is longer than the whole tone.
TEST(OggBadInput, EveryTruncationIsSafe) {
    const auto good = read_bytes(fixture("tone_stereo.ogg"));
    for (std::size_t cut = 0; cut < good.size(); cut += 13) {
        auto load = AudioStreamOgg::load_memory({good.begin(), good.begin() + static_cast<long>(cut)});
        if (!load) {
            EXPECT_FALSE(load.error.empty()) << cut;
            continue;
        }
        load.stream->set_loop(true);
        // A looping stream over a damaged file still returns (and stays within the decoded data).
        decode_all(*load.stream, 44100);
    }
}

}  // namespace
}  // namespace mv
