#pragma once
// What tunmill-decode --help prints (and its manual page says).

inline const char* const Usage = R"(Usage: tunmill-decode [OPTIONS] -o FOLDER INPUT...

Decodes every INPUT into a WAV file in FOLDER with the same engine and the same steps
as the program's "Decode Files", several songs side by side. An INPUT is an .mp3 file or
a folder, which stands for every .mp3 file directly in it (by name; .MP3 too), or in it and
its subfolders with --recursive; their WAV files then keep the songs' folders below the
folder given (FOLDER/sub/song.wav). The WAV file of song.mp3 is FOLDER/song.wav. FOLDER is
created when it does not exist. Two songs of one name never share a file: the later one's
is numbered ("song (2).wav"). A file already in FOLDER is kept, and the new one numbered,
unless --overwrite or --skip-existing is given; so is a file that appears under a WAV
file's name while its song is decoded (by another program, or another run into FOLDER).
A WAV file appears under its name only when it is complete; until then it is a hidden part
file (".tunmill-PID-N.part") in FOLDER. Part files left by runs that were killed are
removed by the next run into FOLDER.

The WAV files hold what --format says: "song" (the default) keeps each song's rate and
channels in 16-bit samples, exactly the decoder's output; "cd" is what Audio CDs and most
players take: 44,100 Hz, 16-bit, stereo (rates changed with libsoxr's very-high-quality
recipe and made 16-bit with TPDF dither, so that the quietest sound is kept as sound in noise,
not cut to silence; mono songs on both channels); "24bit" and "float" keep the song's rate and channels
in 24-bit or 32-bit float samples; "mono" mixes the two channels into one, (L+R)/2, 16-bit
at the song's rate. Destinations, each checked after writing (the summary says how many of the
files fit, or which rule a file breaks): "video" (48,000 Hz, 24-bit, stereo, for a video
project), "speech" (16,000 Hz, mono, 16-bit, for speech recognition such as whisper.cpp),
"phone" (8,000 Hz, mono, G.711 mu-law, for telephone systems and hold music: names in plain
letters without spaces, files up to 4 MB) and "sampler" (44,100 Hz, 16-bit, stereo, a plain
header and nothing else: no tags, names in plain letters) and "broadcast" (Broadcast Wave:
48,000 Hz, 24-bit, stereo, at EBU R128's -23 LUFS and -1 dBTP unless --loudness-target says
otherwise, with a bext chunk version 2: the song's title as its description, Tunmill as its
originator, the date and time, the loudness and true peak of the file as measured, and a coding
history line for the MP3 stream and one for the conversion; --bext puts one into any format's
files but a sampler's); their rates are changed as for
"cd", their channels mixed as for "mono". Every header is plain: format 1 (PCM), 3 (float)
or 7 (mu-law), never the extensible form. --rate, --channels and --samples change what FORMAT
holds into a custom format (a destination's rules and its check then no longer apply): any
rate from 8,000 to 192,000 Hz, one or two channels, 8-bit (unsigned), 16-, 24- or 32-bit
integers, 32-bit float, G.711 mu-law or A-law (format 6). Each song's tag (title, artist, album, year, comment, track, genre; from
its ID3v2 tag where it has one, else its ID3v1 tag) goes into its WAV file as a LIST/INFO
chunk and an ID3v2 chunk behind the samples, unless --no-tags is given: the files then
have the plain 44-byte header alone (float and mu-law files: with the fact chunk they need).
Every WAV file's header is read back and checked against its samples before the file gets
its name; a file that does not match fails its song.

Progress goes to standard error: a progress bar on a terminal, one line per song
otherwise. At the end comes a summary, in the order of the inputs: the songs written under
a numbered name, the songs whose stream is damaged or changes its format, or whose file
changed while it was decoded (their WAV files hold all the sound that could be decoded, in
the first frame's format), the songs written without some of their tags (a tag whose chapter
frames nest one inside the other, or whose compressed frames unpack past 64 KiB, a field longer
than 64 KiB, or tags that would take a WAV file past the 4 GiB its header counts), the songs
louder than their WAV files' samples hold, with the samples clipped at full scale and the
song's peak ("a.mp3: 41,452 samples clipped, peak +0.98 dBFS"; float files clip nothing), the
gains of equal loudness, the songs skipped, the songs that failed, with their reasons, and
the names changed for other devices: the sections of the window's summary, each heading
with its count. A warning line before the first song says when the WAV files need more
than FOLDER's free space (the songs are decoded all the same).

Names from tags: with --name PATTERN each WAV file is named from its song's tags (its
ID3v2 tag, else its ID3v1 tag). Placeholders: <title>, <artist>, <albumartist> (the artist
where it is empty), <album>, <track> (two digits: "3/12" gives 03), <disc>, <year>, <genre>,
<filename> (the song's own name) and <folder> (the name of its folder). A "/" makes folders
below FOLDER. An empty field takes the separator before it along (" - ", ". ", "_", " "), an
empty folder level is left out, and a song without any of the fields keeps its own name.
Text from tags never makes folders ("/" and control characters become "_"), names never
start with a dot, and each part of a path is at most 255 bytes. Names are also made such
that USB sticks and Windows accept them: \ : * ? " < > | in names become "_", trailing
dots and spaces go, and the names Windows reserves (CON, PRN, AUX, NUL, COM1-9, LPT1-9) get
a "_" behind them; the summary lists the names this changed. --keep-characters leaves
those characters in (names for this system only).

For an audio CD: with --format cd the songs' playing time, with the 2-second pause before the
first track, is checked against the CD (--disc 80 or 74 minutes; 80 by default) before
anything is decoded, and a warning line names both when they do not fit. --cue (with --format
cd) writes a cue sheet for the WAV files, named after FOLDER ("FOLDER/CD.cue" for a FOLDER named
CD; numbered when that name is taken, replaced with --overwrite): one FILE ... WAVE and TRACK per
song in the order of the inputs (WAV files kept by --skip-existing included), with the songs'
titles and artists (and the album and its artist, where every song has the same) as CD-Text,
which cdrdao, wodim, K3b and Brasero read. CD-Text is Latin-1: letters it lacks are written as
their plain form ("L" for "Ł") or "?", quotes as apostrophes, backslashes are left out, and each
text is cut at 80 bytes. The WAV files' names follow the sheet's rules: plain ASCII letters
("Agaetis" for "Ágætis"), "_" for quotes, backslashes and control characters, at most 128 bytes
below FOLDER (cdrdao stops on longer names). A CD holds at most 99 tracks of 4 seconds or more:
more songs give one sheet a disc ("CD-1.cue", "CD-2.cue", each within the disc's length too),
and a shorter song's WAV file is padded with silence to 4 seconds, or with --short-tracks join
its sound starts the next song's file (and track; the last song is padded); a warning line
says so first. With --cd-sectors (and --format cd)
every WAV file but the last holds a whole number of CD sectors (588 frames): the frames past
its last whole sector go to the start of the next file, so that a burner pads nothing between
the tracks and a live or gapless album plays on without a click; the last file is padded with
silence to a whole sector. The joined sound of the files is unchanged. The files are made so as
they are written (the songs' files close in the order of the inputs), so nothing is rewritten
afterwards; a song that fails passes on what the song before carried into it, and a song
shorter than a sector (without --cue, which pads it) makes no file: its sound starts the next.
A WAV file kept by --skip-existing was not made for these joins: the file before it ends in
silence to a whole sector instead, and a warning line says so first.

Equal loudness (for car stereos and other players that ignore ReplayGain tags): with
--loudness track every song is brought to -18 LUFS (ReplayGain 2.0: EBU R128 loudness,
measured in a first pass over the decoded sound, or taken from the song's own
REPLAYGAIN_TRACK_GAIN and _PEAK tags); with --loudness album the songs of each album (those
that share their album tag and album artist; songs without an album tag, those of one
folder) get one gain, from their loudness together or from their REPLAYGAIN_ALBUM tags, so
that they keep their differences (the sound decoded to measure an album waits in the temporary
folder, $TMPDIR or /tmp, about 10 MB a minute of stereo, for its songs' files: no song is
decoded twice). ReplayGain tags count only as a gain from -51 to +51 dB with a peak from 0 to
354; the summary says when a song's were not used. The gain never takes a song's peak to full
scale. The summary lists each song's gain. 16-bit samples after a gain are
dithered, as after a rate change. --loudness-target names another loudness than ReplayGain's
-18 LUFS (and asks for --loudness track where no mode is given): replaygain, ebu (EBU R128,
-23), atsc (ATSC A/85, -24), podcast (-16, or -19 for mono files), streaming (-14), or a
number from -30 to -5 (give it as --loudness-target=-23, so that it is not read as an option).
With a target other than ReplayGain's, the gain also keeps each song's true peak (ITU-R BS.1770,
oversampled four times, on the samples as written) at -1 dBTP, or at --true-peak=DBTP (-9 to
0); the summary says how far a song's true peak held it under the target. ReplayGain's target
keeps only the sample peak from full scale, as ReplayGain does. With --limit the gain goes the
whole way to the target and a look-ahead limiter holds the true peaks at the ceiling instead
(0 dBTP for ReplayGain's target): 2 ms ahead of a peak it takes the gain down, then lets it back
up over about 100 ms; the summary names the songs it limited, and by how much at most.

Options:
  -o, --output FOLDER   where the WAV files go (created when missing)
  -n, --name PATTERN    WAV names from the songs' tags (default: <filename>)
      --keep-characters names from tags for this system only (see above)
  -j, --jobs N          songs decoded side by side (default: the number of processors;
                        at most four per processor)
  -r, --recursive       folders given as INPUT with their subfolders
  -f, --format FORMAT   song, cd, 24bit, float, mono, video, speech, phone, sampler or
                        broadcast (default: song)
      --rate HZ         a custom format: FORMAT at HZ (8000 to 192000)
      --channels N      a custom format: FORMAT in N channels (1 or 2)
      --samples KIND    a custom format: FORMAT in 16, 24, 32, float, ulaw, alaw or 8(-bit)
                        samples
      --disc MINUTES    the CD that --format cd checks the songs against: 80 or 74
      --cue             a cue sheet for burning the WAV files (see above)
      --cd-sectors      WAV files of whole CD sectors, for gapless tracks (see above)
      --short-tracks HOW
                        pad (the default) or join: songs shorter than 4 seconds, with --cue
      --loudness MODE   none (the default), track or album: equal loudness (see above)
      --loudness-target LUFS
                        replaygain (-18, the default), ebu, atsc, podcast, streaming, or
                        =-30 to =-5
      --true-peak DBTP  the true peak a target's gain keeps songs at (-1 by default, -9 to 0)
      --limit           limit the true peaks instead of lowering the gain (see above)
      --bext            a Broadcast Wave chunk in every WAV file (as --format broadcast has)
      --no-tags         no tags in the WAV files
      --overwrite       replace WAV files that are in FOLDER already
      --skip-existing   leave out the songs whose WAV file is in FOLDER already
  -h, --help            this text
      --version         the program's version

Environment:
  TUNMILL_AUDIO_OUTPUT  sound output drivers (not used for WAV files)

Exit status:
  0        every song was converted (or skipped)
  1        a song failed, or an INPUT cannot be read
  2        wrong usage, FOLDER cannot be made, or the engine cannot start
  128 + N  stopped by signal N (SIGINT, SIGTERM or SIGHUP); the songs being decoded
           leave no file behind
)";
