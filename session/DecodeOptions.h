#pragma once
// The user's choices for decoding, remembered in the settings: the WAV files' format, whether the songs' tags go
// into them, whether a folder is scanned with its subfolders, and whether the WAV files of songs found by a scan
// keep their folders below the output folder, and how the WAV files are named.
#include "engine/NamePattern.h"
#include "engine/library/SampleFormat.h"

struct DecodeOptions {
    WavFormat format = WavFormat::AsSong;
    bool copyTags = true;
    bool includeSubfolders = false;
    bool keepFolderStructure = false;
    QString namePattern = NamePattern::DefaultPattern;
    bool namesForDevices = true;

    NamePattern pattern() const { return NamePattern(namePattern, namesForDevices); }

    // The choices as the settings hold them (the defaults above where they hold none, or a format they do not know).
    static DecodeOptions load();
    void save() const;
    bool operator==(const DecodeOptions&) const = default;
};
