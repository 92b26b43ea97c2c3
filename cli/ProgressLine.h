#pragma once
// tunmill-decode's progress on standard error: a redrawn bar on a terminal, plain lines elsewhere. Songs run
// side by side, each on a job of its own.
#include "session/BatchReport.h"

#include <QList>
#include <QString>

class ProgressLine {
public:
    ProgressLine(int songCount, int jobs);

    // Song `index` (from 0) started on job `job`.
    void songStarted(int job, int index, const QString& song);
    void position(int job, quint32 offset, quint32 range);
    // A song left out, as its WAV file exists: it counts as done.
    void songSkipped();
    void songFinished(int job, const BatchReport::Outcome& outcome);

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
