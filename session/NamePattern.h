#pragma once
// A WAV file's name from a pattern and its song's tags, one naming for the window and tunmill-decode:
// "<album>/<track> - <title>" gives "Album/03 - Title". Placeholders: <title>, <artist>, <albumartist> (the
// artist where it is empty), <album>, <track> (two digits: "3/12" gives "03"), <disc>, <year>, <genre>,
// <filename> (the song's own name without its extension) and <folder> (the name of the song's folder). A "/" of
// the pattern makes a folder.
//
// An empty field leaves no trace: it takes the separator text before it with it (after it, when it comes first),
// an empty folder level is left out, and a pattern whose every field is empty for a song gives <filename>. Text
// from tags never makes structure: "/" and control characters become "_", a name never starts with a dot, and
// "." or ".." never become folders. With names for other devices, \ : * ? " < > | in names become "_" too,
// names lose trailing dots and spaces, and the names that Windows reserves (CON, PRN, AUX, NUL, COM1-9, LPT1-9)
// get a "_" behind them. Each part of the path is at most 255 bytes, cut at a character boundary; the file's
// part keeps room for ".wav". With names in plain letters (for devices that read ASCII alone), every name (the
// default too) is plain ASCII, a letter that has a plain form taking it ("Ágætis" gives "Agaetis"), and a name that
// has no letter or digit left is the song's file name, else "Track 03"; spaces can be "_" too. With names for a cue
// sheet, every name is plain ASCII without quotes, backslashes or control characters, so that the sheet's FILE
// lines name the files as burners read them, and the path below the sheet's folder takes at most
// CueSheetPathBytes.
#include <QString>
#include <QStringList>

// What names must be beyond this system's rules.
struct NameRules {
    bool forDevices = true;   // USB sticks and Windows
    bool plainLetters = false;
    bool noSpaces = false;
    bool cueSheet = false;    // plain letters, and as a cue sheet holds them
};

class NamePattern {
public:
    // What a song gives the placeholders.
    struct Fields {
        QString title;
        QString artist;
        QString albumArtist;
        QString album;
        QString track;
        QString disc;
        QString year;
        QString genre;
        QString fileName;  // the song's file name without its extension
        QString folder;    // the name of the song's folder
    };
    // A name, and whether the rules for other devices changed it.
    struct Name {
        QString path;  // relative, "/" between folders, without ".wav"
        bool changedForDevices = false;
        bool changedForPlainNames = false;  // by the plain letters, the spaces or the cue sheet's rules
    };
    using Rules = NameRules;

    static inline const QString DefaultPattern = QStringLiteral("<filename>");
    // cdrdao reads a FILE name of up to 147 bytes (it stops with a buffer overflow past that); this leaves room for
    // a number that the name may take (" (12)").
    static constexpr qsizetype CueSheetPathBytes = 128;

    explicit NamePattern(const QString& pattern = DefaultPattern, Rules rules = {});

    // The placeholders, as written in a pattern.
    static QStringList placeholders();
    // Empty when the pattern can be used; else why not (an unknown placeholder, or no placeholder at all).
    static QString problem(const QString& pattern);

    // `prefixBytes`: of the path before the name in a cue sheet (the folders that keep the songs' folders).
    Name nameOf(const Fields& fields, qsizetype prefixBytes = 0) const;
    // The default: every song keeps its own name, as it is.
    bool isDefault() const { return pattern_ == DefaultPattern && !rules_.plainLetters && !rules_.noSpaces && !rules_.cueSheet; }
    // A part of a path as a cue sheet holds it: plain ASCII, quotes, backslashes and control characters as "_".
    static QString cueSheetPart(const QString& part);
    // Whether names need the songs' tags (else only their file and folder names).
    bool usesTags() const;
    // The fields of the song at `song`: its file and folder names, and with `withTags` its tags (ID3v2, else
    // ID3v1).
    static Fields fieldsOf(const QString& song, bool withTags);

    // `name` cut at a character boundary so that it and `suffix` take at most 255 bytes of UTF-8.
    static QString fitted(const QString& name, const QString& suffix = {});

private:
    struct Piece {
        QString text;         // literal text, or
        QString placeholder;  // a placeholder's name
    };
    QString value(const Piece& piece, const Fields& fields) const;
    void applyPlainRules(QStringList* parts, const Fields& fields, qsizetype prefixBytes, Name* name) const;
    static QString cleaned(QString text);

    QString pattern_;
    QList<QList<Piece>> levels_;  // split at "/"
    Rules rules_;
};
