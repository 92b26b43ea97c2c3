#pragma once
// Finds the places where libmpg123 skipped bytes between two frames to reach the next good one: damage in the
// stream, whose sound is lost. Tags between frames (files joined end to end) are not damage. Fed after every
// decoded frame.
#include <mpg123.h>

#include <cstdint>
#include <string>
#include <vector>

class StreamDamage {
public:
    // Forgets the places, and the frame before (the next frame follows a seek); `path` is read for tags where
    // bytes were skipped.
    void reset(const std::string& path);

    enum class Frame {
        // Follows the frame before it (or tags after it): its sound is the song's, and so is a held frame's.
        Good,
        // Found right after damaged bytes: its sound is held until the next frame tells whether it is the song's.
        // Damage can look like a frame: a held frame that the next frame does not follow directly, or one unlike
        // both the frames before the damage and the frame after it, is a false one, whose sound is dropped and
        // whose bytes count as damaged. A frame held before this one was such a false frame.
        Held,
    };
    // After a frame that `handle` decoded, whose samples start at `sample`.
    Frame check(mpg123_handle* handle, int64_t sample);
    // At the end of the stream: whether a held frame's sound is the song's (it is like the frames before the
    // damage).
    bool keepHeldAtEnd();
    // "2 damaged frames skipped at 0:31", with more places counted; empty when there were none.
    std::string text(long rate) const;

private:
    int64_t tagsEnd(int64_t from, int64_t to) const;
    void addDamage(int64_t sample, int64_t bytes, long rate);

    struct Kind {
        int layer = 0;
        long rate = 0;
        bool mono = false;
        bool operator==(const Kind&) const = default;
    };
    struct Place {
        int64_t sample = 0;
        int64_t bytes = 0;
        int frameSize = 1;
    };
    struct Held {
        int size = 0;  // none when 0
        Kind kind;
        int64_t sample = 0;
        long rate = 0;
    };
    std::string path_;
    std::vector<Place> places_;
    int64_t expectedAt_ = -1;  // where the frame after the last one starts when nothing lies between them
    int lastFrameSize_ = 1;    // of the last good frame
    Kind kind_;                // of the last good frame
    Held held_;
};

// The playing time of a sample as m:ss, as the notes of a song name places in it.
std::string playingTime(int64_t sample, long rate);
