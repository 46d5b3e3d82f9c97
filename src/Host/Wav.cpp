/*
 * Reads WAV bytes into 16-bit samples and writes 16-bit PCM, either whole in memory or piece by
 * piece to a file. readWav walks the chunks first and checks the format afterwards, then converts
 * the samples. WavFileWriter is used in the order open, append, finish: the header goes out with
 * zero sizes and is rewritten once the length is known. Write failures are remembered along the
 * way and reported by finish.
 */
#include "Host/Wav.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

// Built from single bytes, so neither the alignment of p nor the machine's byte order matters: 44
// AC in hex gives 0xAC44, which is 44100.
uint32_t le16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t le32(const uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

// Returns false so that a bool function can report and leave in one statement. error may be null.
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// Byte by byte: GCC 12 takes a ranged insert after reserve for an overflow.
void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// The 44 bytes before the samples of a 16-bit PCM file.
std::vector<uint8_t> wavHeader(int sampleRate, int channelCount, uint64_t dataBytes) {
    // Must precede the casts below, which narrow the size to 32 bits.
    if (dataBytes > kMaxWavDataBytes) throw std::length_error("the sound is longer than a WAV file holds");
    const uint32_t channels = static_cast<uint32_t>(channelCount);
    const uint32_t rate = static_cast<uint32_t>(sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
    put32(out, static_cast<uint32_t>(36 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, rate);
    // Bytes a second, then bytes a frame: 44100 Hz stereo gives 176400 and 4.
    put32(out, rate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(dataBytes));
    return out;
}

void putSamples(std::vector<uint8_t>& out, std::span<const int16_t> samples) {
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
}

} // namespace

std::optional<PcmSound> readWav(std::span<const uint8_t> bytes, std::string* error) {
    // The length is tested first, so the comparisons stay within the bytes.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        fail(error, "not a WAV file");
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    std::span<const uint8_t> data;
    bool haveData = false;
    // Chunks are walked within the bytes we have; a size running past the
    // end is cut to what is there (a truncated data chunk still plays).
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* head = bytes.data() + at;
        const size_t size = le32(head + 4);
        const size_t body = at + 8;
        // Cannot wrap, as the loop's condition leaves at least the 8 bytes of the chunk's head.
        const size_t avail = bytes.size() - body;
        const size_t length = size < avail ? size : avail;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk; extra bytes are ignored.
            if (length < 16) {
                fail(error, "short format chunk");
                return std::nullopt;
            }
            const uint8_t* f = bytes.data() + body;
            format = static_cast<int>(le16(f));
            channels = static_cast<int>(le16(f + 2));
            rate = le32(f + 4);
            bits = static_cast<int>(le16(f + 14));
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
            // The first data chunk counts and later ones are skipped. This is a view of the
            // caller's bytes, read after the walk, so the format chunk may follow the data.
            data = bytes.subspan(body, length);
            haveData = true;
        }
        if (size > avail) break;
        // Chunks start at even offsets, so an odd size has a padding byte: a body at 20 with size
        // 5 puts the next head at 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat) {
        fail(error, "no format chunk");
        return std::nullopt;
    }
    if (format != 1) {
        fail(error, "not PCM");
        return std::nullopt;
    }
    if (channels != 1 && channels != 2) {
        fail(error, "not mono or stereo");
        return std::nullopt;
    }
    if (bits != 8 && bits != 16) {
        fail(error, "not 8 or 16 bits a sample");
        return std::nullopt;
    }
    // Callers divide by the rate, so 0 must not get through; the upper bound also keeps the cast
    // to int in range.
    if (rate < 1 || rate > 192000) {
        fail(error, "bad sample rate");
        return std::nullopt;
    }
    if (!haveData) {
        fail(error, "no data chunk");
        return std::nullopt;
    }

    PcmSound sound;
    sound.sampleRate = static_cast<int>(rate);
    sound.channels = channels;
    const size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
    // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames and
    // leave 2 bytes unused.
    const size_t frames = data.size() / frameBytes;
    sound.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < sound.samples.size(); ++i) {
        // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
        // 32512. 16-bit ones are signed already.
        if (bits == 8)
            sound.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        else
            sound.samples[i] = static_cast<int16_t>(le16(data.data() + 2 * i));
    }
    return sound;
}

std::vector<uint8_t> writeWav(const PcmSound& sound) {
    std::vector<uint8_t> out = wavHeader(sound.sampleRate, sound.channels, uint64_t{sound.samples.size()} * 2);
    out.reserve(out.size() + sound.samples.size() * 2);
    putSamples(out, sound.samples);
    return out;
}

namespace {
// errno after a failed write, which some failures leave at 0.
int writeError() { return errno != 0 ? errno : EIO; }
} // namespace

// A writer dropped without finish still closes its file, but the header keeps its zero sizes.
WavFileWriter::~WavFileWriter() {
    if (file_) std::fclose(file_);
}

bool WavFileWriter::open(const std::string& path, int sampleRate, int channels, std::string* error) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return fail(error, std::strerror(errno));
    sampleRate_ = sampleRate;
    channels_ = channels;
    dataBytes_ = 0;
    tooLong_ = false;
    writeErrno_ = 0;
    // The sizes stay 0 until finish.
    scratch_ = wavHeader(sampleRate, channels, 0);
    // A failure here does not fail open; it is kept for finish, and append then does nothing.
    if (std::fwrite(scratch_.data(), 1, scratch_.size(), file_) != scratch_.size()) writeErrno_ = writeError();
    return true;
}

void WavFileWriter::append(std::span<const int16_t> samples) {
    // After the first failure later samples are ignored, so the caller need not check each call.
    if (!file_ || tooLong_ || writeErrno_ != 0 || samples.empty()) return;
    const uint64_t bytes = uint64_t{samples.size()} * 2;
    // Compares with the room left, so no sum can overflow. With a limit of 100 and 90 bytes
    // written, 12 more are refused whole, not cut to 10.
    if (bytes > std::min(maxDataBytes_, kMaxWavDataBytes) - dataBytes_) {
        tooLong_ = true;
        return;
    }
    scratch_.clear();
    putSamples(scratch_, samples);
    if (std::fwrite(scratch_.data(), 1, scratch_.size(), file_) != scratch_.size()) writeErrno_ = writeError();
    dataBytes_ += bytes;
}

bool WavFileWriter::finish(std::string* error) {
    if (!file_) return fail(error, "not open");
    if (!tooLong_ && writeErrno_ == 0) {
        // The new header is as long as the first, so it replaces it in place without touching the
        // samples. It is skipped after a failure.
        scratch_ = wavHeader(sampleRate_, channels_, dataBytes_);
        if (std::fseek(file_, 0, SEEK_SET) != 0 ||
            std::fwrite(scratch_.data(), 1, scratch_.size(), file_) != scratch_.size())
            writeErrno_ = writeError();
    }
    // Closing flushes buffered data, so a full disk may first show here. An earlier error is kept,
    // as it is nearer the cause.
    if (std::fclose(file_) != 0 && writeErrno_ == 0) writeErrno_ = writeError();
    // Cleared on success and failure alike, so the destructor does not close the file again and a
    // second finish reports that it is not open.
    file_ = nullptr;
    if (tooLong_) return fail(error, "the sound of the run is longer than a WAV file holds (4 GiB)");
    if (writeErrno_ != 0) {
        if (error) *error = std::strerror(writeErrno_);
        return false;
    }
    return true;
}

} // namespace host
