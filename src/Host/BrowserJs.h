// The page's side of the browser host (web/qdm-library.js), as the C++ side
// calls it. Colours are 0xRRGGBB, alphas 0..1, coordinates in the current
// transform unless said otherwise; texts are UTF-8 with their byte length.
#pragma once

#include <cstdint>

extern "C" {

// Clock and loop.
double qdm_js_now();
void qdm_js_start_loop();
void qdm_js_stop_loop();
void qdm_js_debug(const char* utf8, int length);
int qdm_js_has_focus();
void qdm_js_show_pointer(int shown);
// The canvas's cursor: a hand, or the arrow.
void qdm_js_set_hand_pointer(int hand);
void qdm_js_set_stretch(int stretch);

// Drawing on the stage's canvas, or on the layer pushed last.
void qdm_js_frame_begin();
void qdm_js_frame_end();
void qdm_js_save();
void qdm_js_restore();
void qdm_js_transform(double a, double b, double c, double d, double e, double f);
void qdm_js_clip(double x, double y, double width, double height);
void qdm_js_fill_rect(double x, double y, double width, double height, uint32_t rgb, double alpha);
void qdm_js_fill_ellipse(double x, double y, double width, double height, uint32_t rgb, double alpha);
void qdm_js_line(double x1, double y1, double x2, double y2, double thickness, uint32_t rgb, double alpha);
// shape: 0 rectangle, 1 ellipse; the gradient runs from..to along x, or y
// when vertical (from == to paints rgb2).
void qdm_js_fill_gradient(int shape, double x, double y, double width, double height, uint32_t rgb1,
                          uint32_t rgb2, double alpha, double from, double to, int vertical);
// Bitmaps live in the page under a key: 0xAARRGGBB words, not premultiplied.
void qdm_js_bitmap_upload(int key, const uint32_t* pixels, int width, int height);
void qdm_js_bitmap_free(int key);
void qdm_js_draw_bitmap(int key, double alpha, int smoothing);
void qdm_js_fill_bitmap(int shape, double x, double y, double width, double height, int key, double originX,
                        double originY, double alpha);
// Text at the baseline (x, y); font is a CSS font.
void qdm_js_text(const char* utf8, int length, const char* font, double x, double y, uint32_t rgb, double alpha);
double qdm_js_text_width(const char* utf8, int length, const char* font);
void qdm_js_font_metrics(const char* font, double* ascent, double* descent);
// A transparent stage-sized layer that drawing goes to until it is popped
// and blended (0 normal, 1 add, 2 subtract) onto what lies below; the eight
// numbers of the colour transform, or null.
void qdm_js_push_layer();
void qdm_js_pop_layer(int blend, double alpha, const double* colorTransform);

// Web Audio. Clips and channels are numbered by the page; 0 is none.
int qdm_js_audio_clip(const int16_t* samples, int frames, int channels, int rate);
void qdm_js_audio_clip_free(int clip);
int qdm_js_audio_play(int clip, double startSeconds, int loops, double volume, double pan);
double qdm_js_audio_position(int channel);
void qdm_js_audio_set(int channel, double volume, double pan);
void qdm_js_audio_stop(int channel);

// zlib streams through the page's inflater; the result is an InflateResult.
int qdm_js_inflate(const uint8_t* in, int inLength, uint8_t* out, int outLength);
// A zlib stream of the bytes, written to a buffer the caller frees; its length.
int qdm_js_deflate(const uint8_t* in, int inLength, uint8_t** out);
}
