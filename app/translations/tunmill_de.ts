<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Tunmill...</source>
        <translation>Über Tunmill...</translation>
    </message>
    <message>
        <source>&amp;Visit My Webpage:</source>
        <translation>&amp;Meine Webseite besuchen:</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>&amp;Hopefully, new versions and updates of Tunmill will become available very soon.  I will try my best to continuously add new features to Tunmill!</source>
        <translation>&amp;Hoffentlich gibt es bald neue Versionen und Aktualisierungen von Tunmill.  Ich werde mein Bestes tun, Tunmill ständig um neue Funktionen zu erweitern!</translation>
    </message>
    <message>
        <source>&amp;Current Version: %1</source>
        <translation>&amp;Aktuelle Version: %1</translation>
    </message>
</context>
<context>
    <name>BatchBoxes</name>
    <message>
        <source>... and %1 more.</source>
        <translation>... und %1 weitere.</translation>
    </message>
    <message>
        <source>%1 kb</source>
        <translation>%1 kB</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>&amp;Überschreiben</translation>
    </message>
    <message>
        <source>&amp;Keep Both</source>
        <translation>&amp;Beide behalten</translation>
    </message>
    <message>
        <source>&amp;Skip Existing</source>
        <translation>Vorhandene übe&amp;rspringen</translation>
    </message>
    <message>
        <source>The WAV files need about %1, but the folder has only %2 free.

Decode anyway?</source>
        <translation>Die WAV-Dateien brauchen etwa %1, im Ordner sind aber nur %2 frei.

Trotzdem dekodieren?</translation>
    </message>
    <message>
        <source>Stopped: %1 of %2 songs written</source>
        <translation>Angehalten: %1 von %2 Titeln geschrieben</translation>
    </message>
    <message>
        <source>Completed Decoding Process!</source>
        <translation>Dekodieren abgeschlossen!</translation>
    </message>
    <message>
        <source>Decoded %1 of %2 songs</source>
        <translation>%1 von %2 Titeln dekodiert</translation>
    </message>
    <message>
        <source>&amp;Open Folder</source>
        <translation>&amp;Ordner öffnen</translation>
    </message>
    <message numerus="yes">
        <source>%n of the WAV files to be written already exist in %1.

Overwrite them, keep both (the new files get numbered names), or skip their songs?</source>
        <translation>
            <numerusform>%n der zu schreibenden WAV-Dateien existiert bereits in %1.

Überschreiben, beide behalten (die neuen Dateien erhalten nummerierte Namen) oder die Titel überspringen?</numerusform>
            <numerusform>%n der zu schreibenden WAV-Dateien existieren bereits in %1.

Überschreiben, beide behalten (die neuen Dateien erhalten nummerierte Namen) oder die Titel überspringen?</numerusform>
        </translation>
    </message>
    <message>
        <source>The songs take %1 of a CD with the pause before the first track, but a CD of %2 minutes holds %3.

Decode anyway?</source>
        <translation>Die Titel belegen mit der Pause vor dem ersten Titel %1 einer CD, aber eine CD mit %2 Minuten fasst %3.

Trotzdem dekodieren?</translation>
    </message>
    <message>
        <source>Cue sheet for burning: %1</source>
        <translation>Cue-Datei zum Brennen: %1</translation>
    </message>
    <message>
        <source>Decode anyway?</source>
        <translation>Trotzdem dekodieren?</translation>
    </message>
</context>
<context>
    <name>BatchProgressPanel</name>
    <message>
        <source>&amp;Progress</source>
        <translation>&amp;Fortschritt</translation>
    </message>
    <message>
        <source>T&amp;otal:</source>
        <translation>&amp;Gesamt:</translation>
    </message>
    <message>
        <source>Batch progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
    <message>
        <source>The playing time of the batch decoded so far</source>
        <translation>Die bisher dekodierte Spielzeit aller Titel</translation>
    </message>
    <message>
        <source>Pa&amp;use</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stop decoding (Esc); the songs being decoded leave no file</source>
        <translation>Dekodieren anhalten (Esc); die gerade dekodierten Titel hinterlassen keine Datei</translation>
    </message>
    <message>
        <source>&amp;Current File:</source>
        <translation>&amp;Aktuelle Datei:</translation>
    </message>
    <message>
        <source>Song progress %1</source>
        <translation>Titelfortschritt %1</translation>
    </message>
    <message>
        <source>How far the song is decoded</source>
        <translation>Wie weit der Titel dekodiert ist</translation>
    </message>
    <message>
        <source>Exporting: %1 (File %2 of %3)</source>
        <translation>Exportiere: %1 (Datei %2 von %3)</translation>
    </message>
    <message>
        <source>Res&amp;ume</source>
        <translation>F&amp;ortsetzen</translation>
    </message>
    <message>
        <source>Elapsed %1</source>
        <translation>Vergangen %1</translation>
    </message>
    <message>
        <source>Elapsed %1, about %2 left</source>
        <translation>Vergangen %1, noch etwa %2</translation>
    </message>
    <message numerus="yes">
        <source>... and %n more song(s) being decoded</source>
        <translation>
            <numerusform>... und %n weiterer Titel wird dekodiert</numerusform>
            <numerusform>... und %n weitere Titel werden dekodiert</numerusform>
        </translation>
    </message>
    <message>
        <source>Measuring loudness: %1 of %2 songs</source>
        <translation>Lautheit wird gemessen: %1 von %2 Titeln</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>%1 samples clipped, peak %2 dBFS</source>
        <translation>%1 Samples übersteuert, Spitze %2 dBFS</translation>
    </message>
    <message>
        <source>Written under a numbered name, as the name was taken (%1):</source>
        <translation>Unter nummeriertem Namen geschrieben, da der Name vergeben war (%1):</translation>
    </message>
    <message>
        <source>Written with an irregular stream (damage, or a change of format); the WAV files hold all the sound that could be decoded (%1):</source>
        <translation>Mit unregelmäßigem Datenstrom geschrieben (Schaden oder Formatwechsel); die WAV-Dateien enthalten allen Klang, der sich dekodieren ließ (%1):</translation>
    </message>
    <message>
        <source>Written without some of their tags (%1):</source>
        <translation>Ohne einen Teil ihrer Tags geschrieben (%1):</translation>
    </message>
    <message>
        <source>Clipped, as they are louder than the WAV format holds; the float format keeps them whole (%1):</source>
        <translation>Übersteuert, da lauter als das WAV-Format fassen kann; das Float-Format behält sie vollständig (%1):</translation>
    </message>
    <message>
        <source>Skipped, as their WAV file exists (%1):</source>
        <translation>Übersprungen, da ihre WAV-Datei schon existiert (%1):</translation>
    </message>
    <message>
        <source>Failed; no WAV file was written (%1):</source>
        <translation>Fehlgeschlagen; keine WAV-Datei geschrieben (%1):</translation>
    </message>
    <message>
        <source>Named so that USB sticks and Windows accept them (%1):</source>
        <translation>So benannt, dass USB-Sticks und Windows sie annehmen (%1):</translation>
    </message>
    <message>
        <source>The cue sheet could not be written: %1</source>
        <translation>Die Cue-Datei konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Named so that burners read them in the cue sheet: plain letters, no quotes, at most 128 bytes (%1):</source>
        <translation>So benannt, dass Brennprogramme sie in der Cue-Datei lesen: einfache Buchstaben, keine Anführungszeichen, höchstens 128 Bytes (%1):</translation>
    </message>
    <message>
        <source>CD-Text holds Latin-1 alone: these songs&apos; titles or artists are on the disc with plain letters or &quot;?&quot; for the characters it lacks (%1):</source>
        <translation>CD-Text kennt nur Latin-1: Titel oder Interpreten dieser Titel stehen auf der CD mit einfachen Buchstaben oder &quot;?&quot; für die Zeichen, die es nicht hat (%1):</translation>
    </message>
    <message>
        <source>The last frames of the batch (less than a CD sector) could not be put at the end of its last WAV file: %1</source>
        <translation>Die letzten Frames des Durchgangs (weniger als ein CD-Sektor) konnten nicht an das Ende seiner letzten WAV-Datei gesetzt werden: %1</translation>
    </message>
    <message>
        <source>Joined to the next track, too short for one of their own (a CD sector, or 4 seconds where short songs are joined): their sound starts the next WAV file (%1):</source>
        <translation>Mit dem nächsten Track verbunden, zu kurz für einen eigenen (ein CD-Sektor, oder 4 Sekunden, wo kurze Titel verbunden werden): Ihr Klang beginnt die nächste WAV-Datei (%1):</translation>
    </message>
    <message>
        <source>Named in plain letters, as %1 takes them (%2):</source>
        <translation>In einfachen Buchstaben benannt, wie %1 sie nimmt (%2):</translation>
    </message>
    <message>
        <source>%1 of %2 WAV files fit %3</source>
        <translation>%1 von %2 WAV-Dateien passen zu %3</translation>
    </message>
    <message>
        <source>Brought to equal loudness, %1 LUFS and never past full scale, by a gain (%2):</source>
        <translation>Auf gleiche Lautheit gebracht, %1 LUFS und nie über Vollaussteuerung, durch eine Verstärkung (%2):</translation>
    </message>
    <message>
        <source>from %1 LUFS, true peak %2 dBTP</source>
        <translation>von %1 LUFS, True Peak %2 dBTP</translation>
    </message>
    <message>
        <source>from %1 LUFS</source>
        <translation>von %1 LUFS</translation>
    </message>
    <message>
        <source>its true peak limited to %1 dBTP, by %2 dB</source>
        <translation>ihr True Peak auf %1 dBTP begrenzt, um %2 dB</translation>
    </message>
</context>
<context>
    <name>BatchSession</name>
    <message>
        <source>Skipped: %1 exists</source>
        <translation>Übersprungen: %1 existiert</translation>
    </message>
    <message>
        <source>Failed: </source>
        <translation>Fehlgeschlagen: </translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>cannot write into %1: %2</source>
        <translation>in %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The %1 songs make more tracks than the 99 a CD holds: a cue sheet is written for each disc.</source>
        <translation>Die %1 Titel ergeben mehr als die 99 Tracks, die eine CD fasst: Für jede CD wird eine Cue-Datei geschrieben.</translation>
    </message>
    <message>
        <source>%1 song(s) shorter than the 4 seconds a CD track lasts at least: padded with silence to 4 seconds.</source>
        <translation>%1 Titel kürzer als die 4 Sekunden, die ein CD-Track mindestens dauert: mit Stille auf 4 Sekunden aufgefüllt.</translation>
    </message>
    <message>
        <source>%1 WAV file(s) kept from before: the tracks are not gapless where they join the others (the file before each ends in silence to a whole sector).</source>
        <translation>%1 WAV-Datei(en) von früher behalten: Die Titel sind dort, wo sie an die anderen grenzen, nicht lückenlos (die Datei davor endet jeweils mit Stille bis zu einem ganzen Sektor).</translation>
    </message>
    <message>
        <source>%1 song(s) shorter than the 4 seconds a CD track lasts at least: joined to the next track.</source>
        <translation>%1 Titel kürzer als die 4 Sekunden, die ein CD-Track mindestens dauert: mit dem nächsten Track verbunden.</translation>
    </message>
</context>
<context>
    <name>DestinationCheck</name>
    <message>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>its header cannot be read</source>
        <translation>ihr Kopf kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>it is %1 Hz in %2 channel(s), not %3 Hz in %4</source>
        <translation>sie hat %1 Hz in %2 Kanal/Kanälen, nicht %3 Hz in %4</translation>
    </message>
    <message>
        <source>its header says format %1 of %2 bits, not format %3 of %4 bits</source>
        <translation>ihr Kopf nennt Format %1 mit %2 Bit, nicht Format %3 mit %4 Bit</translation>
    </message>
    <message>
        <source>it holds a &quot;%1&quot; chunk beside its samples</source>
        <translation>sie enthält neben ihren Samples einen &quot;%1&quot;-Chunk</translation>
    </message>
    <message>
        <source>its name is not in plain letters</source>
        <translation>ihr Name ist nicht in einfachen Buchstaben</translation>
    </message>
    <message>
        <source>its name has spaces</source>
        <translation>ihr Name enthält Leerzeichen</translation>
    </message>
    <message>
        <source>it is %1 bytes, more than the 4 MB telephone systems take</source>
        <translation>sie hat %1 Bytes, mehr als die 4 MB, die Telefonanlagen nehmen</translation>
    </message>
    <message>
        <source>it has no bext chunk</source>
        <translation>sie hat keinen bext-Chunk</translation>
    </message>
</context>
<context>
    <name>EngineTexts</name>
    <message>
        <source>%1 more place</source>
        <translation>%1 weiteren Stelle</translation>
    </message>
    <message>
        <source>%1 more places</source>
        <translation>%1 weiteren Stellen</translation>
    </message>
    <message>
        <source>the title (longer than 64 KiB)</source>
        <translation>der Titel (länger als 64 KiB)</translation>
    </message>
    <message>
        <source>the artist (longer than 64 KiB)</source>
        <translation>der Interpret (länger als 64 KiB)</translation>
    </message>
    <message>
        <source>the album (longer than 64 KiB)</source>
        <translation>das Album (länger als 64 KiB)</translation>
    </message>
    <message>
        <source>the comment (longer than 64 KiB)</source>
        <translation>der Kommentar (länger als 64 KiB)</translation>
    </message>
    <message>
        <source>the genre (longer than 64 KiB)</source>
        <translation>das Genre (länger als 64 KiB)</translation>
    </message>
    <message>
        <source>the compressed %1 frame is cut short</source>
        <translation>der komprimierte %1-Frame ist abgeschnitten</translation>
    </message>
    <message>
        <source>the compressed %1 frame claims more than 64 KiB</source>
        <translation>der komprimierte %1-Frame gibt mehr als 64 KiB an</translation>
    </message>
    <message>
        <source>the compressed %1 frame unpacks to more than 64 KiB</source>
        <translation>der komprimierte %1-Frame entpackt sich zu mehr als 64 KiB</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>1 damaged frame skipped at %1</source>
        <translation>1 beschädigter Frame übersprungen bei %1</translation>
    </message>
    <message>
        <source>%1 damaged frames skipped at %2</source>
        <translation>%1 beschädigte Frames übersprungen bei %2</translation>
    </message>
    <message>
        <source>the stream changes to %1 Hz %2 at %3 (converted to %4 Hz %5)</source>
        <translation>der Datenstrom wechselt bei %3 zu %1 Hz %2 (umgewandelt in %4 Hz %5)</translation>
    </message>
    <message>
        <source>the stream breaks off at %1 (%2)</source>
        <translation>der Datenstrom bricht bei %1 ab (%2)</translation>
    </message>
    <message>
        <source>the song changed while it was decoded</source>
        <translation>der Titel wurde während des Dekodierens geändert</translation>
    </message>
    <message>
        <source>tags left out: %1</source>
        <translation>Tags weggelassen: %1</translation>
    </message>
    <message>
        <source>chapter frames nested in chapter frames</source>
        <translation>Kapitel-Frames in Kapitel-Frames verschachtelt</translation>
    </message>
    <message>
        <source>all of them: the WAV file would pass the 4 GiB its header can count</source>
        <translation>alle: die WAV-Datei würde die 4 GiB überschreiten, die ihr Kopf zählen kann</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>no MPEG audio in %1</source>
        <translation>keine MPEG-Audiodaten in %1</translation>
    </message>
    <message>
        <source>cannot decode %1: %2</source>
        <translation>%1 kann nicht dekodiert werden: %2</translation>
    </message>
    <message>
        <source>cannot create %1: %2</source>
        <translation>%1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>cannot write %1: its folder is gone</source>
        <translation>%1 kann nicht geschrieben werden: der Ordner ist verschwunden</translation>
    </message>
    <message>
        <source>cannot write %1: its file was removed while it was written</source>
        <translation>%1 kann nicht geschrieben werden: die Datei wurde beim Schreiben entfernt</translation>
    </message>
    <message>
        <source>cannot write the output: %1</source>
        <translation>die Ausgabe kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>cannot name %1: %2</source>
        <translation>%1 kann nicht benannt werden: %2</translation>
    </message>
    <message>
        <source>its REPLAYGAIN_%1 tags (gain &quot;%2&quot;, peak &quot;%3&quot;) were not used, as they are no gain from -51 to +51 dB with a peak from 0 to 354, so the song was measured</source>
        <translation>die REPLAYGAIN_%1-Tags (Verstärkung &quot;%2&quot;, Spitze &quot;%3&quot;) wurden nicht verwendet, da sie keine Verstärkung von -51 bis +51 dB mit einer Spitze von 0 bis 354 angeben, daher wurde der Titel gemessen</translation>
    </message>
    <message>
        <source>part of the title (bytes that are not %1)</source>
        <translation>ein Teil des Titels (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>part of the artist (bytes that are not %1)</source>
        <translation>ein Teil des Interpreten (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>part of the album (bytes that are not %1)</source>
        <translation>ein Teil des Albums (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>part of the genre (bytes that are not %1)</source>
        <translation>ein Teil des Genres (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>part of the album artist (bytes that are not %1)</source>
        <translation>ein Teil des Albuminterpreten (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>part of the disc (bytes that are not %1)</source>
        <translation>ein Teil der CD-Nummer (Bytes, die kein %1 sind)</translation>
    </message>
    <message>
        <source>its true peak held it at %1 dBTP, %2 dB under the target</source>
        <translation>sein True Peak hielt ihn bei %1 dBTP, %2 dB unter dem Ziel</translation>
    </message>
</context>
<context>
    <name>FileManagerVerbBoxes</name>
    <message>
        <source>Would you like Tunmill to add options to your file manager for you to decode MP3s?</source>
        <translation>Soll Tunmill Ihrem Dateimanager Einträge hinzufügen, mit denen Sie MP3-Dateien dekodieren können?</translation>
    </message>
    <message>
        <source>Would you like Tunmill to remove the context menu items from your file manager?</source>
        <translation>Soll Tunmill die Kontextmenü-Einträge aus Ihrem Dateimanager entfernen?</translation>
    </message>
</context>
<context>
    <name>FolderDialog</name>
    <message>
        <source>The folder %1 does not exist.

Make it?</source>
        <translation>Der Ordner %1 existiert nicht.

Anlegen?</translation>
    </message>
    <message>
        <source>The folder %1 could not be made: %2.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden: %2.</translation>
    </message>
</context>
<context>
    <name>FolderScanWindow</name>
    <message>
        <source>Scanning Directory...</source>
        <translation>Verzeichnis wird durchsucht...</translation>
    </message>
    <message>
        <source>&amp;Please wait one moment while Tunmill scans the selected directory...</source>
        <translation>&amp;Bitte einen Moment warten, während Tunmill das gewählte Verzeichnis durchsucht...</translation>
    </message>
</context>
<context>
    <name>HelpPages</name>
    <message>
        <source>Welcome to Tunmill</source>
        <translation>Willkommen bei Tunmill</translation>
    </message>
    <message>
        <source>Adding songs</source>
        <translation>Titel hinzufügen</translation>
    </message>
    <message>
        <source>Adding a whole folder</source>
        <translation>Einen ganzen Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Importing playlists</source>
        <translation>Wiedergabelisten importieren</translation>
    </message>
    <message>
        <source>Decoding to WAV files</source>
        <translation>In WAV-Dateien dekodieren</translation>
    </message>
    <message>
        <source>Listening to a song first</source>
        <translation>Einen Titel vorhören</translation>
    </message>
    <message>
        <source>File information and ID3 tags</source>
        <translation>Dateiinformationen und ID3-Tags</translation>
    </message>
    <message>
        <source>Decode with Tunmill from the file manager</source>
        <translation>Mit Tunmill dekodieren aus dem Dateimanager</translation>
    </message>
</context>
<context>
    <name>HelpViewer</name>
    <message>
        <source>Tunmill Help</source>
        <translation>Tunmill-Hilfe</translation>
    </message>
    <message>
        <source>Tunmill Help: %1</source>
        <translation>Tunmill-Hilfe: %1</translation>
    </message>
</context>
<context>
    <name>ListFiller</name>
    <message>
        <source>Not an MP3 file or playlist: </source>
        <translation>Keine MP3-Datei oder Wiedergabeliste: </translation>
    </message>
    <message>
        <source>Songs of the playlist that do not exist or are not files: </source>
        <translation>Titel der Wiedergabeliste, die nicht existieren oder keine Dateien sind: </translation>
    </message>
    <message>
        <source>Playlists named in a playlist are not read: </source>
        <translation>In einer Wiedergabeliste genannte Wiedergabelisten werden nicht gelesen: </translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 existiert nicht.</translation>
    </message>
    <message>
        <source>%1 is not a valid MP3.</source>
        <translation>%1 ist keine gültige MP3-Datei.</translation>
    </message>
</context>
<context>
    <name>MainToolBar</name>
    <message>
        <source>Main Toolbar</source>
        <translation>Hauptwerkzeugleiste</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Importfortschritt</translation>
    </message>
    <message>
        <source>The songs of the playlist read so far</source>
        <translation>Die bisher gelesenen Titel der Wiedergabeliste</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Add Song(s)...</source>
        <translation>&amp;Titel hinzufügen...</translation>
    </message>
    <message>
        <source>Add &amp;Directory...</source>
        <translation>&amp;Verzeichnis hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Import From Playlist...</source>
        <translation>Aus &amp;Wiedergabeliste importieren...</translation>
    </message>
    <message>
        <source>&amp;Remove Song</source>
        <translation>Titel &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear All Songs</source>
        <translation>&amp;Alle Titel entfernen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Preview MP3</source>
        <translation>MP3 &amp;vorhören</translation>
    </message>
    <message>
        <source>&amp;Edit ID3 Tags...</source>
        <translation>ID3-Tags &amp;bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Add Context Menu Options</source>
        <translation>&amp;Kontextmenü-Einträge hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Clean Up Context Menu</source>
        <translation>Kontextmenü &amp;aufräumen</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <source>&amp;Find Music!</source>
        <translation>&amp;Musik finden!</translation>
    </message>
    <message>
        <source>&amp;Other MP3 Software</source>
        <translation>&amp;Andere MP3-Software</translation>
    </message>
    <message>
        <source>&amp;About Tunmill...</source>
        <translation>Ü&amp;ber Tunmill...</translation>
    </message>
    <message>
        <source>&amp;Preview</source>
        <translation>&amp;Vorhören</translation>
    </message>
    <message>
        <source>&amp;Add File</source>
        <translation>Datei hin&amp;zufügen</translation>
    </message>
    <message>
        <source>Add Di&amp;rectory</source>
        <translation>&amp;Verzeichnis hinzufügen</translation>
    </message>
    <message>
        <source>Remove File</source>
        <translation>Datei entfernen</translation>
    </message>
    <message>
        <source>Clear All Files</source>
        <translation>Alle Dateien entfernen</translation>
    </message>
    <message>
        <source>&amp;Decode Files</source>
        <translation>Dateien de&amp;kodieren</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;On The Web</source>
        <translation>Im &amp;Web</translation>
    </message>
    <message>
        <source>  F&amp;iles</source>
        <translation>  Date&amp;ien</translation>
    </message>
    <message>
        <source>MP3 Files (*.mp3)</source>
        <translation>MP3-Dateien (*.mp3)</translation>
    </message>
    <message>
        <source>Please select a file to remove!</source>
        <translation>Bitte eine Datei zum Entfernen auswählen!</translation>
    </message>
    <message>
        <source>Are you sure you would like to clear all files?</source>
        <translation>Wirklich alle Dateien entfernen?</translation>
    </message>
    <message>
        <source>No currently selected file to preview!</source>
        <translation>Keine Datei zum Vorhören ausgewählt!</translation>
    </message>
    <message>
        <source>No currently selected file to edit!</source>
        <translation>Keine Datei zum Bearbeiten ausgewählt!</translation>
    </message>
    <message>
        <source>Playlists (*.m3u *.m3u8 *.pls)</source>
        <translation>Wiedergabelisten (*.m3u *.m3u8 *.pls)</translation>
    </message>
    <message>
        <source>No files available to decode.</source>
        <translation>Keine Dateien zum Dekodieren vorhanden.</translation>
    </message>
    <message>
        <source>Choose the folder for the WAV files</source>
        <translation>Ordner für die WAV-Dateien wählen</translation>
    </message>
    <message>
        <source>Stop decoding and quit?</source>
        <translation>Dekodieren anhalten und beenden?</translation>
    </message>
    <message>
        <source>&amp;Options...</source>
        <translation>&amp;Optionen...</translation>
    </message>
    <message>
        <source>&amp;Decode</source>
        <translation>De&amp;kodieren</translation>
    </message>
    <message>
        <source>MP3 Files and Playlists (*.mp3 *.m3u *.m3u8 *.pls)</source>
        <translation>MP3-Dateien und Wiedergabelisten (*.mp3 *.m3u *.m3u8 *.pls)</translation>
    </message>
</context>
<context>
    <name>MpegAudioFile</name>
    <message>
        <source>Unknown Artist</source>
        <translation>Unbekannter Interpret</translation>
    </message>
    <message>
        <source>Unknown Title</source>
        <translation>Unbekannter Titel</translation>
    </message>
</context>
<context>
    <name>NamePattern</name>
    <message>
        <source>unknown placeholder &lt;%1&gt;</source>
        <translation>unbekannter Platzhalter &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no placeholder</source>
        <translation>kein Platzhalter</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>The sample rate, sample size and channels of the WAV files</source>
        <translation>Abtastrate, Sample-Größe und Kanäle der WAV-Dateien</translation>
    </message>
    <message>
        <source>&amp;Copy tags into the WAV files</source>
        <translation>&amp;Tags in die WAV-Dateien übernehmen</translation>
    </message>
    <message>
        <source>Include &amp;subfolders when adding a folder</source>
        <translation>&amp;Unterordner einbeziehen, wenn ein Ordner hinzugefügt wird</translation>
    </message>
    <message>
        <source>&amp;Keep the folder structure below the output folder</source>
        <translation>Ordner&amp;struktur unterhalb des Zielordners beibehalten</translation>
    </message>
    <message>
        <source>WAV Files</source>
        <translation>WAV-Dateien</translation>
    </message>
    <message>
        <source>&amp;Format:</source>
        <translation>&amp;Format:</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>How the WAV files are named; a slash makes a folder</source>
        <translation>Wie die WAV-Dateien heißen; ein Schrägstrich legt einen Ordner an</translation>
    </message>
    <message>
        <source>Names that &amp;USB sticks and Windows accept</source>
        <translation>Namen, die USB-Sticks und &amp;Windows annehmen</translation>
    </message>
    <message>
        <source>&amp;Names:</source>
        <translation>&amp;Namen:</translation>
    </message>
    <message>
        <source>Not a name pattern: %1. Placeholders: %2</source>
        <translation>Kein Namensmuster: %1. Platzhalter: %2</translation>
    </message>
    <message>
        <source>Placeholders: %1</source>
        <translation>Platzhalter: %1</translation>
    </message>
    <message>
        <source>For example: %1</source>
        <translation>Zum Beispiel: %1</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 Minuten</translation>
    </message>
    <message>
        <source>The CD the songs are checked against before a batch in the Audio CD format</source>
        <translation>Die CD, an der die Titel vor einem Stapel im Audio-CD-Format gemessen werden</translation>
    </message>
    <message>
        <source>Write a cue s&amp;heet for burning the WAV files</source>
        <translation>Cue-Datei zum &amp;Brennen der WAV-Dateien schreiben</translation>
    </message>
    <message>
        <source>Audio CD</source>
        <translation>Audio-CD</translation>
    </message>
    <message>
        <source>CD &amp;length:</source>
        <translation>CD-&amp;Länge:</translation>
    </message>
    <message>
        <source>Whole CD sectors: &amp;gapless tracks when burned</source>
        <translation>&amp;Ganze CD-Sektoren: lückenlose Titel beim Brennen</translation>
    </message>
    <message>
        <source>As the songs are</source>
        <translation>Wie die Titel sind</translation>
    </message>
    <message>
        <source>Each song as loud as the others</source>
        <translation>Jeder Titel so laut wie die anderen</translation>
    </message>
    <message>
        <source>Each album as loud as the others</source>
        <translation>Jedes Album so laut wie die anderen</translation>
    </message>
    <message>
        <source>Brings the songs to one loudness (-18 LUFS) for players that ignore ReplayGain tags, never past full scale; an album keeps the differences between its songs</source>
        <translation>Bringt die Titel auf eine Lautheit (-18 LUFS) für Abspielgeräte, die ReplayGain-Tags nicht beachten, nie über Vollaussteuerung; ein Album behält die Unterschiede zwischen seinen Titeln</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>L&amp;oudness:</source>
        <translation>Laut&amp;heit:</translation>
    </message>
    <message>
        <source>Volume and Audio CD</source>
        <translation>Lautstärke und Audio-CD</translation>
    </message>
    <message>
        <source>Padded with silence to 4 seconds</source>
        <translation>Mit Stille auf 4 Sekunden aufgefüllt</translation>
    </message>
    <message>
        <source>Joined to the next track</source>
        <translation>Mit dem nächsten Track verbunden</translation>
    </message>
    <message>
        <source>A CD track lasts 4 seconds at least: what the cue sheet makes of a shorter song</source>
        <translation>Ein CD-Track dauert mindestens 4 Sekunden: was die Cue-Datei aus einem kürzeren Titel macht</translation>
    </message>
    <message>
        <source>Songs under &amp;4 seconds:</source>
        <translation>Titel unter &amp;4 Sekunden:</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigenes Format</translation>
    </message>
    <message>
        <source>Song&apos;s rate</source>
        <translation>Abtastrate des Titels</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>The custom format&apos;s sample rate</source>
        <translation>Die Abtastrate des eigenen Formats</translation>
    </message>
    <message>
        <source>Song&apos;s channels</source>
        <translation>Kanäle des Titels</translation>
    </message>
    <message>
        <source>One channel (mono)</source>
        <translation>Ein Kanal (Mono)</translation>
    </message>
    <message>
        <source>Two channels (stereo)</source>
        <translation>Zwei Kanäle (Stereo)</translation>
    </message>
    <message>
        <source>The custom format&apos;s channels</source>
        <translation>Die Kanäle des eigenen Formats</translation>
    </message>
    <message>
        <source>The custom format&apos;s samples</source>
        <translation>Die Samples des eigenen Formats</translation>
    </message>
    <message>
        <source>ReplayGain (-18 LUFS)</source>
        <translation>ReplayGain (-18 LUFS)</translation>
    </message>
    <message>
        <source>EBU R128, broadcast (-23 LUFS)</source>
        <translation>EBU R128, Rundfunk (-23 LUFS)</translation>
    </message>
    <message>
        <source>ATSC A/85, US television (-24 LUFS)</source>
        <translation>ATSC A/85, US-Fernsehen (-24 LUFS)</translation>
    </message>
    <message>
        <source>Podcasts (-16 LUFS, -19 in mono)</source>
        <translation>Podcasts (-16 LUFS, -19 in Mono)</translation>
    </message>
    <message>
        <source>Streaming services (-14 LUFS)</source>
        <translation>Streamingdienste (-14 LUFS)</translation>
    </message>
    <message>
        <source>The loudness equal loudness brings the songs to</source>
        <translation>Die Lautheit, auf die gleiche Lautheit die Titel bringt</translation>
    </message>
    <message>
        <source>Ta&amp;rget:</source>
        <translation>&amp;Ziel:</translation>
    </message>
    <message>
        <source>%1 LUFS</source>
        <translation>%1 LUFS</translation>
    </message>
    <message>
        <source>&amp;Broadcast Wave chunk (origin and loudness)</source>
        <translation>Broa&amp;dcast-Wave-Chunk (Herkunft und Lautheit)</translation>
    </message>
    <message>
        <source>Lower the gain (the song stays under the target)</source>
        <translation>Verstärkung senken (der Titel bleibt unter dem Ziel)</translation>
    </message>
    <message>
        <source>Limit them (the song reaches the target)</source>
        <translation>Begrenzen (der Titel erreicht das Ziel)</translation>
    </message>
    <message>
        <source>What happens where the gain to the target would take a song&apos;s true peak past the ceiling (-1 dBTP; 0 dBTP for ReplayGain)</source>
        <translation>Was geschieht, wo die Verstärkung zum Ziel den True Peak eines Titels über die Obergrenze heben würde (-1 dBTP; 0 dBTP bei ReplayGain)</translation>
    </message>
    <message>
        <source>&amp;Peaks over the ceiling:</source>
        <translation>S&amp;pitzen über der Grenze:</translation>
    </message>
</context>
<context>
    <name>PreviewWindow</name>
    <message>
        <source>MP3 Preview...</source>
        <translation>MP3 vorhören...</translation>
    </message>
    <message>
        <source>&amp;FileName:</source>
        <translation>&amp;Dateiname:</translation>
    </message>
    <message>
        <source>&amp;Information:</source>
        <translation>&amp;Information:</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Where the song plays; move it to go there</source>
        <translation>Wo der Titel spielt; verschieben, um dorthin zu springen</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Abspielen</translation>
    </message>
    <message>
        <source>P&amp;ause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
</context>
<context>
    <name>ReadErrorBoxes</name>
    <message>
        <source>Error opening file: </source>
        <translation>Fehler beim Öffnen der Datei: </translation>
    </message>
</context>
<context>
    <name>Shell</name>
    <message>
        <source>The address could not be opened (no web browser could be started):

%1</source>
        <translation>Die Adresse konnte nicht geöffnet werden (kein Webbrowser ließ sich starten):

%1</translation>
    </message>
    <message>
        <source>The folder could not be opened (no file manager could be started):

%1</source>
        <translation>Der Ordner konnte nicht geöffnet werden (kein Dateimanager ließ sich starten):

%1</translation>
    </message>
</context>
<context>
    <name>SongList</name>
    <message>
        <source>Filename</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>SongStatusBar</name>
    <message>
        <source>Total Space Needed: [n/a]</source>
        <translation>Benötigter Platz: [k. A.]</translation>
    </message>
    <message>
        <source>0 minute(s) or 0 hour(s)</source>
        <translation>0 Minute(n) oder 0 Stunde(n)</translation>
    </message>
</context>
<context>
    <name>SongTotals</name>
    <message>
        <source>Approx. Size As WAV: [n/a]</source>
        <translation>Ca. Größe als WAV: [k. A.]</translation>
    </message>
    <message>
        <source>%1 song(s)</source>
        <translation>%1 Titel</translation>
    </message>
    <message>
        <source>Approx. Size As WAV: %1 kb</source>
        <translation>Ca. Größe als WAV: %1 kB</translation>
    </message>
    <message>
        <source>Total Space Needed: %1 kb</source>
        <translation>Benötigter Platz: %1 kB</translation>
    </message>
    <message>
        <source>%1 minute(s) or %2 hour(s)</source>
        <translation>%1 Minute(n) oder %2 Stunde(n)</translation>
    </message>
</context>
<context>
    <name>SongView</name>
    <message>
        <source>Songs</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>The songs to decode: file, title, playing time, bit rate and status</source>
        <translation>Die zu dekodierenden Titel: Datei, Titel, Spielzeit, Bitrate und Status</translation>
    </message>
</context>
<context>
    <name>TagEditorDialog</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Size: %1 bytes</source>
        <translation>Größe: %1 Bytes</translation>
    </message>
    <message>
        <source>Length: %1 seconds</source>
        <translation>Länge: %1 Sekunden</translation>
    </message>
    <message>
        <source>MPEG %1 layer %2</source>
        <translation>MPEG %1 Layer %2</translation>
    </message>
    <message>
        <source>%1, %2hz</source>
        <translation>%1, %2 Hz</translation>
    </message>
    <message>
        <source>Mode : </source>
        <translation>Modus : </translation>
    </message>
    <message>
        <source>Copyright : </source>
        <translation>Copyright : </translation>
    </message>
    <message>
        <source>Original : </source>
        <translation>Original : </translation>
    </message>
    <message>
        <source>Error protected : </source>
        <translation>Fehlergeschützt : </translation>
    </message>
    <message>
        <source>the file no longer exists</source>
        <translation>die Datei existiert nicht mehr</translation>
    </message>
    <message>
        <source>its ID3v2 tag holds frames that are not read (%1), so it was left as it is</source>
        <translation>sein ID3v2-Tag enthält Frames, die nicht gelesen werden (%1), daher blieb es, wie es war</translation>
    </message>
    <message>
        <source>The tag could not be saved to %1: %2.

Nothing was written.</source>
        <translation>Das Tag konnte nicht in %1 gespeichert werden: %2.

Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>The song whose tag is edited</source>
        <translation>Der Titel, dessen Tag bearbeitet wird</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>The song&apos;s MPEG header: version, layer, rate, mode, playing time</source>
        <translation>Der MPEG-Header des Titels: Version, Layer, Rate, Modus, Spielzeit</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The ID3v1 tag holds Latin-1 characters only: %1 will read &quot;?&quot; there. The ID3v2 tag keeps the text whole.

Save?</source>
        <translation>Das ID3v1-Tag fasst nur Latin-1-Zeichen: %1 steht dort als &quot;?&quot;. Das ID3v2-Tag behält den Text ganz.

Speichern?</translation>
    </message>
</context>
<context>
    <name>WavFormatNames</name>
    <message>
        <source>Audio CD (44,100 Hz, 16-bit, stereo)</source>
        <translation>Audio-CD (44.100 Hz, 16 Bit, Stereo)</translation>
    </message>
    <message>
        <source>24-bit (the song&apos;s rate and channels)</source>
        <translation>24 Bit (Abtastrate und Kanäle des Titels)</translation>
    </message>
    <message>
        <source>32-bit float (the song&apos;s rate and channels)</source>
        <translation>32 Bit Gleitkomma (Abtastrate und Kanäle des Titels)</translation>
    </message>
    <message>
        <source>Mono (16-bit, the song&apos;s rate)</source>
        <translation>Mono (16 Bit, Abtastrate des Titels)</translation>
    </message>
    <message>
        <source>As the song (16-bit, the song&apos;s rate and channels)</source>
        <translation>Wie der Titel (16 Bit, Abtastrate und Kanäle des Titels)</translation>
    </message>
    <message>
        <source>Video editing (48 kHz, 24-bit, stereo)</source>
        <translation>Videoschnitt (48 kHz, 24 Bit, Stereo)</translation>
    </message>
    <message>
        <source>Speech recognition (16 kHz, mono, 16-bit)</source>
        <translation>Spracherkennung (16 kHz, Mono, 16 Bit)</translation>
    </message>
    <message>
        <source>Telephone (8 kHz, mono, G.711 mu-law)</source>
        <translation>Telefon (8 kHz, Mono, G.711 µ-law)</translation>
    </message>
    <message>
        <source>Sampler and DJ player (44.1 kHz, 16-bit, stereo, plain)</source>
        <translation>Sampler und DJ-Player (44,1 kHz, 16 Bit, Stereo, schlicht)</translation>
    </message>
    <message>
        <source>For burning audio CDs, and for most players.</source>
        <translation>Zum Brennen von Audio-CDs und für die meisten Abspielgeräte.</translation>
    </message>
    <message>
        <source>For editing: room below the loudest sound.</source>
        <translation>Zum Bearbeiten: Spielraum unter dem lautesten Klang.</translation>
    </message>
    <message>
        <source>For editing: nothing clipped, however loud.</source>
        <translation>Zum Bearbeiten: nichts abgeschnitten, wie laut auch immer.</translation>
    </message>
    <message>
        <source>One channel, for speech and small speakers.</source>
        <translation>Ein Kanal, für Sprache und kleine Lautsprecher.</translation>
    </message>
    <message>
        <source>For a video project: 44.1 kHz sound drifts out of sync in a 48 kHz project.</source>
        <translation>Für ein Videoprojekt: Ton mit 44,1 kHz läuft in einem 48-kHz-Projekt aus dem Takt.</translation>
    </message>
    <message>
        <source>For speech recognition (whisper.cpp, Vosk), which takes 16 kHz mono alone.</source>
        <translation>Für Spracherkennung (whisper.cpp, Vosk), die nur 16 kHz Mono nimmt.</translation>
    </message>
    <message>
        <source>For telephone systems and hold music: names without spaces, files up to 4 MB.</source>
        <translation>Für Telefonanlagen und Warteschleifenmusik: Namen ohne Leerzeichen, Dateien bis 4 MB.</translation>
    </message>
    <message>
        <source>For samplers and DJ players: no tags, names in plain letters.</source>
        <translation>Für Sampler und DJ-Player: keine Tags, Namen in einfachen Buchstaben.</translation>
    </message>
    <message>
        <source>The decoder&apos;s own samples, nothing changed.</source>
        <translation>Die Samples des Decoders, nichts verändert.</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>the song&apos;s rate</source>
        <translation>die Abtastrate des Titels</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>the song&apos;s channels</source>
        <translation>die Kanäle des Titels</translation>
    </message>
    <message>
        <source>Custom (%1, %2, %3)</source>
        <translation>Eigenes Format (%1, %2, %3)</translation>
    </message>
    <message>
        <source>Any rate, channels and samples, as chosen below.</source>
        <translation>Jede Abtastrate, Kanäle und Samples, wie darunter gewählt.</translation>
    </message>
    <message>
        <source>24-bit</source>
        <translation>24 Bit</translation>
    </message>
    <message>
        <source>32-bit</source>
        <translation>32 Bit</translation>
    </message>
    <message>
        <source>32-bit float</source>
        <translation>32-Bit-Float</translation>
    </message>
    <message>
        <source>G.711 mu-law</source>
        <translation>G.711 µ-law</translation>
    </message>
    <message>
        <source>G.711 A-law</source>
        <translation>G.711 A-Law</translation>
    </message>
    <message>
        <source>8-bit</source>
        <translation>8 Bit</translation>
    </message>
    <message>
        <source>16-bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>Broadcast Wave (48 kHz, 24-bit, EBU R128)</source>
        <translation>Broadcast Wave (48 kHz, 24 Bit, EBU R128)</translation>
    </message>
    <message>
        <source>For broadcasting: -23 LUFS, -1 dBTP, loudness and origin in a bext chunk.</source>
        <translation>Für den Rundfunk: -23 LUFS, -1 dBTP, Lautheit und Herkunft in einem bext-Chunk.</translation>
    </message>
</context>
</TS>
