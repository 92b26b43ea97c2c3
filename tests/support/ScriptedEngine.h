#pragma once
// An engine of the test's own, without a decoder: it "decodes" a song by writing its path into the WAV file, or
// fails the songs it is told to, or holds a song until the test ends it. Its notifications arrive as the real
// engine's do, queued.
#include "engine/AudioEngine.h"
#include "platform/core/Paths.h"
#include "tests/support/Fixtures.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QStringList>

class ScriptedEngine : public AudioEngine {
public:
    QStringList failing;  // file names of songs whose input cannot be decoded
    QList<QPair<EngineGain, double>> gains;  // asked for, song by song
    bool cannotStart = false;
    bool holding = false;  // songs end only when the test ends them
    QStringList commands;  // Play, Pause and Stop as given
    WavFormat format = WavFormat::AsSong;
    quint32 shortestFrames = 0;
    bool wholeSectors = false;
    double targetLufs = -18;
    std::optional<double> truePeakCeiling;
    // With whole sectors: what each close was given (its carry, and whether it was the last); a file carries on
    // its song's path, or what was carried into it where it failed.
    QList<QPair<QByteArray, bool>> closes;

    // Delivers what a song's close sends, as the event loop would: the engine's notification that the output is
    // closed, then the song's end that follows from it.
    static void settleClose()
    {
        for (int hop = 0; hop < 2; ++hop)
            QCoreApplication::sendPostedEvents();
    }

    void setInputName(const QString& path) override { input_ = path; }
    void outputOpen(const QString& output, bool) override
    {
        output_ = output.mid(int(qstrlen("wav:")));
        stopped_ = false;
    }
    void setGain(EngineGain gain, double gainDb) override { gains << QPair<EngineGain, double>(gain, gainDb); }
    void setWavFormat(WavFormat wavFormat, bool) override { format = wavFormat; }
    void setShortestWav(quint32 frames) override { shortestFrames = frames; }
    void setCarrying(bool sectors, quint32) override { wholeSectors = sectors; }
    void setLoudnessTarget(double lufs) override { targetLufs = lufs; }
    void setTruePeakCeiling(std::optional<double> dbtp) override { truePeakCeiling = dbtp; }
    void setBroadcastChunk(bool) override {}
    void setLimiting(bool) override {}
    void setInputSamples(const QString&) override {}
    void outputCloseCarrying(const QByteArray& carried, bool last) override
    {
        closes << QPair<QByteArray, bool>(carried, last);
        const QByteArray on = failed_ || stopped_ ? carried : input_.toUtf8();
        QMetaObject::invokeMethod(this, [this, on] { emit outputCarried(on, false); }, Qt::QueuedConnection);
        outputClose();
    }
    // Closed as the engine closes it: afterwards, as a notification.
    void outputClose() override
    {
        if (!failed_ && !stopped_)
            Fixtures::writeFile(output_, input_.toUtf8());
        QMetaObject::invokeMethod(this, [this] { emit outputClosed(); }, Qt::QueuedConnection);
    }
    void play() override
    {
        if (cannotStart)
            throw EngineError(QStringLiteral("Cannot start the audio engine"));
        commands << QStringLiteral("Play");
        failed_ = failing.contains(Paths::fileNamePart(input_));
        if (!holding)
            QMetaObject::invokeMethod(this, [this] { endSong(); }, Qt::QueuedConnection);
    }
    void pause() override { commands << QStringLiteral("Pause"); }
    void stop() override
    {
        commands << QStringLiteral("Stop");
        stopped_ = true;
    }
    // Halfway through the song, then at its end.
    void halfWay() { emit positionChanged(50, 100); }
    void endSong()
    {
        if (failed_)
            emit inputFailed(QStringLiteral("cannot decode"));
        emit stateChanged(EndOfStream);
        settleClose();
    }

private:
    QString input_;
    QString output_;
    bool failed_ = false;
    bool stopped_ = false;
};
