#pragma once
// tunmill-decode's progress on standard error: a redrawn bar on a terminal; elsewhere (a log), each song's lines
// once it has ended, in the songs' order: its number and path, then the WAV file written or why it failed. Songs
// run side by side, each on a job of its own.
#include "session/BatchReport.h"

#include <QList>
#include <QString>

class ProgressLine {
public:
    ProgressLine(int songCount, int jobs);

    // Song `song` started on job `job`.
    void songStarted(int job, const QString& song);
    void position(int job, quint32 offset, quint32 range);
    // A song left out, as its WAV file exists: it counts as done.
    void songSkipped();
    // Job `job`'s song ended, as it happened.
    void songFinished(int job, const BatchReport::Outcome& outcome);
    // The song numbered `index` (from 0) ended, after every song before it.
    void songSettled(int index, const BatchReport::Outcome& outcome);

private:
    void draw();

    int total_;
    QList<double> shares_;  // of the song each job decodes
    bool terminal_;
    int finished_ = 0;
    QString name_;
    int drawnPercent_ = -1;
    int drawnFinished_ = -1;
};
