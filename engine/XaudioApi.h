#pragma once
// The C interface between EnginePlayer and the engine library it loads at run time. The library exports the
// four functions named below; everything else travels as command and notification codes.
#include <cstdint>

extern "C" {

// Commands, queued and carried out in order on the engine's thread.
enum XaCommand : int {
    XA_INPUT_OPEN = 1,      // text: path; becomes the input now
    XA_SET_INPUT_NAME = 2,  // text: path; the next play decodes it from its start
    XA_OUTPUT_OPEN = 3,     // text: "wav:" + path; sound goes to a new WAV file there
    XA_OUTPUT_CLOSE = 4,    // the WAV file is completed under its final name (or dropped when incomplete)
    XA_PLAY = 5,
    XA_PAUSE = 6,
    XA_STOP = 7,
    XA_INPUT_SEEK = 8,      // a: offset, b: range
    XA_SET_PRIORITY = 9,    // a: priority 0..6, 3 leaves the engine thread's priority untouched
    XA_SET_SONG_THREADS = 10,  // a: threads a whole song going into a WAV file may use (1, or 2 by default)
};

// Notifications, called on the engine's thread.
enum XaNotification : int {
    XA_NOTIFY_PLAYER_STATE = 1,     // a: 0 stopped, 1 playing, 2 paused, 3 end of stream
    XA_NOTIFY_INPUT_POSITION = 2,   // a: offset, b: range
    XA_NOTIFY_INPUT_RANGE = 3,      // a: range
    XA_NOTIFY_INPUT_ERROR = 4,      // text: why the input cannot be decoded; the song then ends
    XA_NOTIFY_OUTPUT_ERROR = 5,     // text: why the output cannot be written; the song then ends
    XA_NOTIFY_INPUT_DAMAGE = 6,     // text: where the stream breaks off or changes its format; the sound is kept
};

typedef void (*XaNotifyFunction)(void* context, int notification, uint32_t a, uint32_t b, const char* text);

struct XaPlayer;

// "xaudio_api_version": the interface version as major * 256 + minor.
typedef uint32_t (*XaApiVersionFunction)(void);
// "xaudio_player_new": starts a player with its own thread; null when it cannot start.
typedef XaPlayer* (*XaPlayerNewFunction)(XaNotifyFunction notify, void* context);
// "xaudio_player_delete": stops the player, joins its thread and drops an unfinished WAV file.
typedef void (*XaPlayerDeleteFunction)(XaPlayer* player);
// "xaudio_player_command": queues a command; with wait set, returns once the command has taken effect.
typedef void (*XaPlayerCommandFunction)(XaPlayer* player, int command, const char* text, uint32_t a, uint32_t b,
                                        int wait);
}

inline constexpr uint32_t XaApiMajor = 3;
inline constexpr uint32_t XaApiMinor = 8;
inline constexpr uint32_t XaPositionRange = 400;
