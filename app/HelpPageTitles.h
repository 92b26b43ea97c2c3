#pragma once
// The help pages' titles, as their <title> elements give them: listed here so that the translation tools find
// them; the help window shows them translated (context "HelpPages").
#include <QtGlobal>

inline constexpr const char* HelpPageTitles[] = {
    QT_TRANSLATE_NOOP("HelpPages", "Welcome to Tunmill"),
    QT_TRANSLATE_NOOP("HelpPages", "Adding songs"),
    QT_TRANSLATE_NOOP("HelpPages", "Adding a whole folder"),
    QT_TRANSLATE_NOOP("HelpPages", "Importing playlists"),
    QT_TRANSLATE_NOOP("HelpPages", "Decoding to WAV files"),
    QT_TRANSLATE_NOOP("HelpPages", "Listening to a song first"),
    QT_TRANSLATE_NOOP("HelpPages", "File information and ID3 tags"),
    QT_TRANSLATE_NOOP("HelpPages", "Decode with Tunmill from the file manager"),
};
