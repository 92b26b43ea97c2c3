#pragma once
// A song's tag on its way into its WAV file: read from the MP3 file with TagLib (each field from its ID3v2 tag
// where that has it, else from its ID3v1 tag, so no 30-character cut where the ID3v2 tag is whole) and written
// with TagLib as a LIST/INFO chunk (INAM, IART, IPRD, ICRD, ICMT, ITRK, IGNR) and an ID3v2 chunk. Writing adds
// chunks behind the samples and leaves them as they are. Reading is bounded: frames that could exhaust the
// program are not read, nor is a field longer than 64 KiB; each such part is named in the notes.
#include <cstdint>
#include <string>
#include <vector>

struct SongTags {
    // UTF-8 texts; 0 for no year or track.
    std::string title;
    std::string artist;
    std::string album;
    std::string comment;
    std::string genre;
    unsigned year = 0;
    unsigned track = 0;
    // Read for names only (not written into WAV files): the album's artist and the disc ("1/2").
    std::string albumArtist;
    std::string disc;
    // Read for equal loudness only: the song's ReplayGain tags, as written ("-6.20 dB", "0.988"); empty when none.
    std::string replayGainTrackGain;
    std::string replayGainTrackPeak;
    std::string replayGainAlbumGain;
    std::string replayGainAlbumPeak;
    // What of the song's tags was left out, and why.
    std::vector<std::string> leftOut;

    bool isEmpty() const;
    // The tags of the MP3 file at `path`; empty when it has none or cannot be read.
    static SongTags read(const std::string& path);
    // The bytes WriteInto adds to a WAV file, at most.
    uint64_t writtenBytes() const;
    // Puts the tags into the WAV file at `path`; empty on success, else why not.
    std::string writeInto(const std::string& path) const;
};
