/*
 * Builds WAV files byte by byte in memory and checks what the loader makes of them, with two ADPCM
 * fixtures read from disk. make_wav() supports both directions: its output must decode to the
 * values put in, and cut or patched copies of it must be refused with a reason. Because its header
 * has a fixed layout of 44 bytes, the bad input tests can address fields by offset. Other tests
 * cover how samples are held in memory and which frames a loop range plays.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "audio_test_support.h"
#include "engine/audio/audio_stream_wav.h"

namespace mv {
namespace {

using testing_audio::fixture;

// WAV numbers are little-endian, so the low byte goes first whatever the host's order.
void put_u16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}
// Low half first, so 0x12345678 is written as 78 56 34 12.
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// A minimal RIFF/WAVE file: fmt chunk then data chunk.
std::vector<std::uint8_t> make_wav(unsigned format_tag, unsigned bits, unsigned channels,
                                   unsigned rate, const std::vector<double>& samples) {
    // The samples are encoded first because both size fields of the header depend on their length.
    std::vector<std::uint8_t> data;
    for (double s : samples) {
        // Tag 3 is IEEE float and is written as 32 bits whatever bits says, so callers must pass
        // 32 with it. The memcpy takes the float's bit pattern without breaking aliasing rules.
        if (format_tag == 3) {
            float f = static_cast<float>(s);
            std::uint32_t raw;
            std::memcpy(&raw, &f, 4);
            put_u32(data, raw);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0.5 gives 64 + 128 = 192, and
            // -1.0 gives 1.
            data.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0) + 128));
        } else {
            // The largest positive value of the width, 32767 for 16 bits, so that 1.0 does not
            // overflow. 0.5 then becomes 16384.
            const double scale = std::ldexp(1.0, static_cast<int>(bits) - 1) - 1.0;
            const auto v = static_cast<std::int64_t>(std::llround(s * scale));
            // Writes the low bytes of the two's complement value, three of them for 24 bits. The
            // shift is done on an unsigned copy so that negative samples need no special care.
            for (unsigned b = 0; b < bits / 8; ++b) {
                data.push_back(
                    static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) >> (8 * b)) & 0xff));
            }
        }
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    put_u32(out, static_cast<std::uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // Length of the plain fmt body, the six fields that follow.
    put_u32(out, 16);
    put_u16(out, format_tag);
    put_u16(out, channels);
    put_u32(out, rate);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 gives 88200 and 4.
    put_u32(out, rate * channels * bits / 8);
    put_u16(out, channels * bits / 8);
    put_u16(out, bits);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

struct FormatCase {
    // Also becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    unsigned format_tag;
    unsigned bits;
    unsigned channels;
    // Largest error allowed per sample. 1/64 is two steps of an 8-bit sample, and 1/16384 two
    // steps of a 16-bit one.
    float tolerance;
};

class WavFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormat, DecodesToStereoFloatAtTheFilesRate) {
    const FormatCase c = GetParam();
    const std::vector<double> values{0.0, 0.5, -0.5, 0.25, -1.0, 0.75};
    std::vector<double> samples;
    for (double v : values) {
        samples.push_back(v);
        // The right channel is the left one negated, so swapped, merged or doubled channels show
        // up. A mono file must instead come out equal on both sides.
        if (c.channels == 2) {
            samples.push_back(-v);
        }
    }
    const auto load =
        AudioStreamWav::load_memory(make_wav(c.format_tag, c.bits, c.channels, 22050, samples));
    ASSERT_TRUE(load) << load.error;
    EXPECT_EQ(load.stream->sample_rate(), 22050);
    // Frames are counted, not samples: six for mono and stereo alike. The loop below indexes by
    // this count, so a mismatch has to end the test here.
    ASSERT_EQ(load.stream->frame_count(), static_cast<std::int64_t>(values.size()));
    const auto& frames = load.stream->stereo_frames();
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(frames[2 * i], values[i], c.tolerance) << "frame " << i;
        EXPECT_NEAR(frames[2 * i + 1], c.channels == 2 ? -values[i] : values[i], c.tolerance)
            << "frame " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    PcmAndFloat, WavFormat,
    // Sounds are held as 16-bit samples: deeper files keep 16 bits of their precision.
    ::testing::Values(FormatCase{"u8_mono", 1, 8, 1, 1.0f / 64},
                      FormatCase{"s16_stereo", 1, 16, 2, 1e-4f},
                      FormatCase{"s24_mono", 1, 24, 1, 1.0f / 16384},
                      FormatCase{"s32_stereo", 1, 32, 2, 1.0f / 16384},
                      FormatCase{"f32_stereo", 3, 32, 2, 1.0f / 16384}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavStorage, SixteenBitFilesAreHeldAsTheyAreAndWidenedOnlyWhenPlayed) {
    struct Case {
        unsigned bits, channels;
        int held_channels;
        std::size_t bytes_per_frame;
    };
    // All are held as 16-bit samples in the file's own channel count. For 100 frames that means
    // 200 bytes for mono and 400 for stereo, so 8-bit data grows and 32-bit data shrinks.
    const Case cases[] = {{16, 1, 1, 2}, {16, 2, 2, 4}, {8, 1, 1, 2}, {32, 2, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bit, " + std::to_string(c.channels) +
                     " channel(s)");
        std::vector<double> samples(100 * c.channels, 0.25);
        const auto load =
            AudioStreamWav::load_memory(make_wav(1, c.bits, c.channels, 22050, samples));
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.stream->channels(), c.held_channels);
        EXPECT_EQ(load.stream->sample_bytes(), 100 * c.bytes_per_frame)
            << "a quarter of stereo floats for mono";
        auto playback = load.stream->instantiate();
        // Room for four stereo frames. A mono stream must fill both channels as well, which is why
        // all eight values are compared.
        float out[8] = {};
        ASSERT_EQ(playback->read(out, 4), 4);
        for (float v : out)
            EXPECT_NEAR(v, 0.25f, 1.0f / 64);
    }
}

// sox-made 0.1 s, 441 Hz sines at half scale, 22.05 kHz mono, in SDL's two ADPCM forms.
TEST(WavAdpcm, DecodesBothForms) {
    for (const char* name : {"ima_adpcm.wav", "ms_adpcm.wav"}) {
        SCOPED_TRACE(name);
        const auto load = AudioStreamWav::load_file(fixture(name));
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.stream->sample_rate(), 22050);
        EXPECT_NEAR(load.stream->length_seconds(), 0.1, 0.001);  // block padding trimmed
        const auto& frames = load.stream->stereo_frames();
        EXPECT_NEAR(testing_audio::peak(frames), 0.5f, 0.05f);
        int crossings = 0;
        for (std::size_t i = 2; i < frames.size(); i += 2) {
            // Adds 1 when the sign changes between neighbouring left samples, with zero counted as
            // positive. 441 Hz for 0.1 s is 44.1 periods, hence about 88; a tone decoded at the
            // wrong pitch would miss this even with the right peak.
            crossings += (frames[i - 2] < 0.0f) != (frames[i] < 0.0f);
        }
        EXPECT_NEAR(crossings, 88, 4);  // two per period
    }
}

TEST(WavLoop, PlaysTheLoopRangeOverAndOverAndOnceWithoutIt) {
    std::vector<float> ramp;
    for (int i = 0; i < 4; ++i) {
        // The value of a frame is its own index, so the output spells out which frames were
        // played.
        ramp.insert(ramp.end(), {float(i), float(i)});
    }
    auto stream = AudioStreamWav::from_frames(ramp, 8000);
    float out[2 * 10];
    // Ten frames are asked for and four exist: without a loop the read comes back short.
    EXPECT_EQ(stream->instantiate()->read(out, 10), 4);

    stream->set_loop_mode(AudioStreamWav::LoopMode::Forward);
    stream->set_loop_begin(1);
    // The end is exclusive. Frame 0 is played once as a lead-in, then frames 1 and 2 repeat, and
    // frame 3 is not reached.
    stream->set_loop_end(3);
    ASSERT_EQ(stream->instantiate()->read(out, 7), 7);
    const float expected[] = {0, 1, 2, 1, 2, 1, 2};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(out[2 * i], expected[i]) << i;
    }

    // Begin now equals end. Looping over no frames could never fill a read, so the loop is ignored
    // and all four frames play.
    stream->set_loop_begin(3);  // empty range: plays once
    EXPECT_EQ(stream->instantiate()->read(out, 10), 4);
}

// Binary mode and raw buffer iterators keep the bytes unchanged; a file that cannot be opened
// gives an empty vector.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WavBadInput, GivesAReasonAndNoStream) {
    const std::vector<double> tone(400, 0.25);
    // In this layout the RIFF header ends at byte 12, the fmt body runs from 20 to 36 and the data
    // chunk follows. The cuts below at 12, 30 and 36 are chosen by these limits.
    const auto good = make_wav(1, 16, 1, 22050, tone);
    const auto adpcm = read_bytes(fixture("ima_adpcm.wav"));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases{
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'a', 'v', 'e'}},
        {"riff only", {good.begin(), good.begin() + 12}},
        {"cut in fmt", {good.begin(), good.begin() + 30}},
        {"no data chunk", {good.begin(), good.begin() + 36}},
        {"cut in adpcm header", {adpcm.begin(), adpcm.begin() + 40}},
    };
    auto zero_rate = good;
    // Bytes 24 to 27 hold the sample rate. Zero would leave the sound without a length in seconds.
    zero_rate[24] = zero_rate[25] = zero_rate[26] = zero_rate[27] = 0;
    cases.push_back({"zero rate", zero_rate});
    auto bad_bits = good;
    // Low byte of the bits per sample field; its high byte is already 0, so the field reads 13,
    // which is no whole number of bytes.
    bad_bits[34] = 13;
    cases.push_back({"13 bit samples", bad_bits});
    for (const auto& c : cases) {
        const auto load = AudioStreamWav::load_memory(c.bytes);
        EXPECT_FALSE(load) << c.name;
        EXPECT_FALSE(load.error.empty()) << c.name;
    }
    const auto missing = AudioStreamWav::load_file("no/such/file.wav");
    EXPECT_FALSE(missing);
    // An error from a file load must name the path, so that the message alone tells which sound is
    // missing.
    EXPECT_NE(missing.error.find("no/such/file.wav"), std::string::npos);
}

// Cut anywhere, a file fails with a reason (and never reads out of bounds: the sanitizer build
// watches), so a damaged track is never looped as a piece of itself.
TEST(WavBadInput, EveryTruncationFails) {
    const auto pcm = make_wav(1, 16, 2, 22050, std::vector<double>(200, 0.1));
    for (const auto& bytes :
         {pcm, read_bytes(fixture("ima_adpcm.wav")), read_bytes(fixture("ms_adpcm.wav"))}) {
        // The whole file has to load first, otherwise the failures below would prove nothing about
        // the cuts.
        ASSERT_TRUE(AudioStreamWav::load_memory(bytes));
        // Starts with an empty input and stays below the full size, so each piece really lacks
        // something, be it header or samples.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
            const auto load = AudioStreamWav::load_memory({bytes.data(), cut});
            EXPECT_FALSE(load) << cut;
            EXPECT_FALSE(load.error.empty()) << cut;
        }
    }
}

}  // namespace
}  // namespace mv
