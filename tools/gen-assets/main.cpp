// qdm-gen-assets: writes the default build's 13 sound assets (short, distinct
// WAV tones s0000.wav .. s0012.wav) and its splash image (splash.png).
// Everything is computed, so the output is the same on every run.
//
//   qdm-gen-assets OUTDIR
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kSoundCount = 13;
constexpr int kSampleRate = 22050;

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A 16-bit mono PCM tone with a short attack and a linear decay. Sound i is
// a note of a major scale starting at A3; every third sound also carries its
// fifth, and the lengths differ a little, so no two sounds are alike.
std::vector<uint8_t> tone(int index) {
    static const int kScale[] = {0, 2, 4, 5, 7, 9, 11};
    int semitone = kScale[index % 7] + 12 * (index / 7);
    double freq = 220.0 * std::pow(2.0, semitone / 12.0);
    double seconds = 0.20 + 0.02 * (index % 5);
    int samples = static_cast<int>(seconds * kSampleRate);
    int attack = kSampleRate / 200;

    std::vector<uint8_t> pcm;
    pcm.reserve(samples * 2);
    for (int n = 0; n < samples; ++n) {
        double t = static_cast<double>(n) / kSampleRate;
        double env = n < attack ? static_cast<double>(n) / attack
                                : 1.0 - static_cast<double>(n - attack) / (samples - attack);
        double v = std::sin(2 * std::numbers::pi * freq * t);
        if (index % 3 == 2) v = 0.7 * v + 0.3 * std::sin(2 * std::numbers::pi * freq * 1.5 * t);
        auto s = static_cast<int16_t>(std::lround(v * env * 0.5 * 32767));
        put16(pcm, static_cast<uint16_t>(s));
    }

    std::vector<uint8_t> wav;
    putTag(wav, "RIFF");
    put32(wav, 36 + static_cast<uint32_t>(pcm.size()));
    putTag(wav, "WAVE");
    putTag(wav, "fmt ");
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, kSampleRate);
    put32(wav, kSampleRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    putTag(wav, "data");
    put32(wav, static_cast<uint32_t>(pcm.size()));
    wav.insert(wav.end(), pcm.begin(), pcm.end());
    return wav;
}

void rgb(cairo_t* cr, uint32_t c, double a = 1.0) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, a);
}

// The splash: a dark panel with a dotted grid, a play sign in a circle that
// sits inside the loading ring, and a coloured bar under it.
bool splash(const std::string& path) {
    const int w = 512, h = 288;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);

    cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(grad, 0, 0x1b / 255.0, 0x2a / 255.0, 0x49 / 255.0);
    cairo_pattern_add_color_stop_rgb(grad, 1, 0x0d / 255.0, 0x13 / 255.0, 0x21 / 255.0);
    cairo_set_source(cr, grad);
    cairo_paint(cr);
    cairo_pattern_destroy(grad);

    rgb(cr, 0x3a506b, 0.8);
    for (int y = 12; y < h; y += 24)
        for (int x = 12; x < w; x += 24) {
            cairo_arc(cr, x, y, 1.5, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }

    const double cx = w / 2.0, cy = h / 2.0;
    rgb(cr, 0x0d1321);
    cairo_arc(cr, cx, cy, 88, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    rgb(cr, 0x5bc0be);
    cairo_set_line_width(cr, 4);
    cairo_arc(cr, cx, cy, 80, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);

    rgb(cr, 0xffffff);
    cairo_move_to(cr, cx - 24, cy - 36);
    cairo_line_to(cr, cx + 40, cy);
    cairo_line_to(cr, cx - 24, cy + 36);
    cairo_close_path(cr);
    cairo_fill(cr);

    const uint32_t bar[] = {0xe63946, 0xf4a261, 0x2a9d8f, 0x457b9d};
    for (int i = 0; i < 4; ++i) {
        rgb(cr, bar[i]);
        cairo_rectangle(cr, 32 + i * (w - 64) / 4.0, h - 20, (w - 64) / 4.0, 6);
        cairo_fill(cr);
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: qdm-gen-assets OUTDIR\n";
        return argc == 2 ? 0 : 2;
    }
    std::string dir = argv[1];
    for (int i = 0; i < kSoundCount; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "s%04d.wav", i);
        std::string path = dir + "/" + name;
        auto wav = tone(i);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (!out.flush()) {
            std::cerr << "qdm-gen-assets: cannot write " << path << "\n";
            return 1;
        }
    }
    if (!splash(dir + "/splash.png")) {
        std::cerr << "qdm-gen-assets: cannot write " << dir << "/splash.png\n";
        return 1;
    }
    return 0;
}
