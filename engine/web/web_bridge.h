#pragma once
// The browser side of engine/web (web_library.js), as C++ sees it. Only engine/web includes
// this; each function is described where web_library.js defines it.

#include <cstdint>

extern "C" {
void salon_web_music_play(const char* path, int loop);
void salon_web_music_stop();
void salon_web_music_volume(double volume);
void salon_web_audio_hold(int held);
void salon_web_effect_play(uint32_t id, const char* path, int loop, double pitch, double pan,
                           double gain);
void salon_web_effect_pause(uint32_t id);
void salon_web_effect_resume(uint32_t id);
void salon_web_effect_stop(uint32_t id);
void salon_web_effect_stop_all();
void salon_web_voice_play(uint32_t id, const char* path);
int salon_web_voice_speaking();

void salon_web_fetch_start(int id, const char* url, double connectMs, double totalMs,
                           double maxBytes);
void salon_web_fetch_abort(int id);

uint8_t* salon_web_text_picture(const char* text, const char* fontFile, double pixelSize,
                                int alignment, int* width, int* height, int* ready);
int salon_web_font_ready(const char* fontFile);

/// Fits the canvas's drawing buffer; writes CSS width, CSS height, buffer width, buffer height.
void salon_web_fit_canvas(double* sizes);
int salon_web_open_tab(const char* url);
/// A launch value the page set (Module.salonLaunch[name]), malloc'ed; "" when not set.
char* salon_web_launch_value(const char* name);
void salon_web_fail(const char* message);
char* salon_web_html_events(const char* html, int length);
void salon_web_first_frame();
void salon_web_language(const char* code, int chosen);
int salon_web_voices_ready(const char* code);
/// The game has ended: the page hears window event "salon-ended" (Module.salonEnded is true).
void salon_web_ended();
/// 1 on a handheld (the page's main pointer is a finger: a phone or a tablet), else 0.
int salon_web_handheld();
void salon_web_watch_history();
void salon_web_frame_show(int key, const char* url, double x, double y, double w, double h,
                          double designW, double designH);
void salon_web_frame_hide(int key, int remove);
void salon_web_sync_storage();
}
