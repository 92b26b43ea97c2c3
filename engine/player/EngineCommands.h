#pragma once
// What the program and the engine's thread say to each other: commands, queued and carried out in order on the
// engine's thread, and the notifications that thread sends back.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

enum EngineCommand : int {
    CMD_INPUT_OPEN = 1,        // text: path; becomes the input now
    CMD_SET_INPUT_NAME = 2,    // text: path; the next play decodes it from its start
    CMD_OUTPUT_OPEN = 3,       // text: "wav:" + path; sound goes to a new WAV file there; a: 1 when it may
                               // replace a file of that name at the end, 0 when it takes the next free number
    CMD_OUTPUT_CLOSE = 4,      // the WAV file is completed under its final name (or dropped when incomplete);
                               // NOTIFY_OUTPUT_CLOSED says when. Carrying: text: the frames carried into the file's
                               // start; a: 1 when it is the batch's last file (its end kept and padded)
    CMD_PLAY = 5,
    CMD_PAUSE = 6,
    CMD_STOP = 7,
    CMD_INPUT_SEEK = 8,        // a: offset, b: range
    CMD_SET_PRIORITY = 9,      // a: priority 0..6, 3 leaves the engine thread's priority untouched
    CMD_SET_SONG_THREADS = 10, // a: threads a whole song going into a WAV file may use (1, or 2 by default)
    CMD_SET_WAV_FORMAT = 11,   // a: the WavFormat of the next WAV files (as the song by default), b: 1 when the
                               // songs' tags go into them (0 by default)
    CMD_SET_GAIN = 12,         // the gain of the next WAV files: a: GainNone (the default), GainTrack (each song's
                               // own to -18 LUFS, from its ReplayGain tags or measured) or GainFixed (b, an int32 in
                               // hundredths of a decibel); with clip prevention
    CMD_SET_SHORTEST_WAV = 13, // a: the frames each next WAV file holds at least, silence after the song making up
                               // the rest (0 by default)
    CMD_SET_LOUDNESS_TARGET = 15, // a: the loudness GainTrack brings songs to, in hundredths of LUFS (an int32;
                                  // ReplayGain's -18 LUFS by default)
    CMD_SET_TRUE_PEAK = 16,    // b: 1 when a song's own gain keeps its true peak at a: in hundredths of dBTP (an
                               // int32); 0: its sample peak alone is kept from full scale (the default)
    CMD_SET_BROADCAST = 17,    // a: 1 when the next WAV files get a Broadcast Wave chunk (0 by default)
    CMD_SET_LIMITING = 18,     // a: 1 when a gain goes through the true-peak limiter, which holds the song at the
                               // ceiling of CMD_SET_TRUE_PEAK (0 dBTP where none is set) instead of the gain being
                               // lowered (0 by default)
    CMD_SET_INPUT_SAMPLES = 19, // text: a file of the next input's samples as the decoder gives them in float
                                // (kept by the pass that measured it), read in place of decoding the song into its
                                // WAV file where it holds that input as it is; empty: none. Taken by the next Play
    CMD_SET_CARRYING = 14,     // how the next WAV files in the Audio CD format carry samples into the next: a: 1
                               // for whole CD sectors (the frames past the last whole sector go on), b: songs of
                               // fewer frames are joined on whole (0 by default for both)
};

enum EngineNotification : int {
    NOTIFY_PLAYER_STATE = 1,    // a: 0 stopped, 1 playing, 2 paused, 3 end of stream
    NOTIFY_INPUT_POSITION = 2,  // a: offset, b: range
    NOTIFY_INPUT_RANGE = 3,     // a: range
    NOTIFY_INPUT_ERROR = 4,     // text: why the input cannot be decoded; the song then ends
    NOTIFY_OUTPUT_ERROR = 5,    // text: why the output cannot be written; the song then ends
    NOTIFY_INPUT_DAMAGE = 6,    // text: where the stream breaks off or changes its format; the sound is kept
    NOTIFY_OUTPUT_RENAMED = 7,  // text: the numbered path a WAV file took, its name being taken at the end
    NOTIFY_OUTPUT_NOTE = 8,     // text: what a WAV file that was kept lacks of its song (tags left out), and why
    NOTIFY_INPUT_TIME = 9,      // a: the position in milliseconds, in tenths of a second: finer than the steps of a
                                // long song
    NOTIFY_OUTPUT_CLOSED = 10,  // the output is closed: the notifications of its end (an error, a note, a numbered
                                // name) came before this one
    NOTIFY_OUTPUT_CLIPPED = 11, // a: the samples of a WAV file that was kept that are at full scale (16 or 24 bits),
                                // clipped; b: the song's peak in hundredths of a decibel of full scale (an int32)
    NOTIFY_OUTPUT_GAIN = 12,    // a: the gain the WAV file's samples were given, in hundredths of a decibel (int32);
                                // text: the song's ReplayGain tags that were not used, and why (or empty)
    NOTIFY_OUTPUT_CARRIED = 13, // carrying, before NOTIFY_OUTPUT_CLOSED: text: the frames the file carries on into
                                // the next (those carried into it, where it was not written); a: 1 when the file was
                                // not kept, as it was too short: the text is all its sound
    NOTIFY_SONG_LOUDNESS = 14,  // before NOTIFY_OUTPUT_GAIN, where the gain came from the song's loudness: a: that
                                // loudness, b: its true peak (INT32_MIN where not measured), in hundredths of a
                                // LUFS and a dBTP (int32s)
    NOTIFY_OUTPUT_LIMITED = 15, // before NOTIFY_OUTPUT_CLOSED, where the true-peak limiter took a WAV file that was
                                // kept down: a: by how much at most, b: the ceiling it held (hundredths of a dB and
                                // a dBTP, int32s)
};

enum EngineGain : uint32_t { GainNone = 0, GainTrack = 1, GainFixed = 2 };

// Decibels (LUFS, dBTP) go both ways in hundredths, an int32 in a uint32 field, rounded to the nearest; past
// the int32's range they stand at its ends.
inline uint32_t toHundredths(double value)
{
    return uint32_t(int32_t(std::clamp(std::round(value * 100), double(INT32_MIN), double(INT32_MAX))));
}
inline double fromHundredths(uint32_t value)
{
    return int32_t(value) / 100.0;
}

// Called on the engine's thread.
using EngineNotify = std::function<void(int notification, uint32_t a, uint32_t b, const std::string& text)>;

// Positions are reported in steps of the song's length.
inline constexpr uint32_t EnginePositionRange = 400;
