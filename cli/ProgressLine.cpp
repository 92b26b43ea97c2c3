/*
 * Keeps a count of ended songs and one share from 0 to 1 per job, and turns their sum into a bar.
 * On a terminal the song events redraw it; elsewhere they just update the numbers, and songSettled
 * does the printing. Job numbers index shares_, so they must stay below the count given to the
 * constructor.
 */
#include "cli/ProgressLine.h"

#include "cli/PrintableText.h"
#include "platform/core/Paths.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

ProgressLine::ProgressLine(int songCount, int jobs)
    : total_(songCount), shares_(jobs, 0.0), terminal_(::isatty(STDERR_FILENO) != 0)
{
}

void ProgressLine::songStarted(int job, const QString& song)
{
    shares_[job] = 0.0;
    name_ = Paths::fileNamePart(song);
    if (terminal_)
        draw();
}

void ProgressLine::position(int job, quint32 offset, quint32 range)
{
    shares_[job] = range > 0 ? double(offset) / range : 0.0;
    if (terminal_)
        draw();
}

void ProgressLine::songSkipped()
{
    ++finished_;
    if (terminal_)
        draw();
}

void ProgressLine::songFinished(int job, const BatchReport::Outcome& outcome)
{
    // The share goes back to 0 as the count goes up; otherwise the song would count twice.
    shares_[job] = 0.0;
    ++finished_;
    if (!terminal_)
        return;
    // Clears the bar so that a failure line can take its place; draw() then puts the bar below it.
    std::fputs("\r\033[K", stderr);
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "failed: %s: %s\n", PrintableText::of(outcome.song).constData(), PrintableText::of(outcome.error).constData());
    draw();
}

void ProgressLine::songSettled(int index, const BatchReport::Outcome& outcome)
{
    if (terminal_ || outcome.stopped)
        return;
    std::fprintf(stderr, "[%d/%d] %s\n", index + 1, total_, PrintableText::of(outcome.song).constData());
    if (!outcome.error.isEmpty())
        std::fprintf(stderr, "failed: %s: %s\n", PrintableText::of(outcome.song).constData(), PrintableText::of(outcome.error).constData());
    else
        std::fprintf(stderr, "  wrote %s\n", PrintableText::of(outcome.output).constData());
}

void ProgressLine::draw()
{
    constexpr int Width = 30;
    double running = 0;
    for (const double share : shares_)
        running += share;
    // With 3 of 8 songs ended and shares of 0.5 and 0.25 this is 3.75 / 8 = 0.469: 14 of 30 marks
    // and 46%.
    const double done = std::min(1.0, (finished_ + running) / total_);
    const int filled = int(done * Width);
    const int percent = int(done * 100);
    // A new name alone causes no redraw; it shows with the next change of percentage or count.
    if (percent == drawnPercent_ && finished_ == drawnFinished_)
        return;
    drawnPercent_ = percent;
    drawnFinished_ = finished_;
    std::fprintf(stderr, "\r\033[K[%s%s] %3d%%  %d/%d  %s", QByteArray(filled, '#').constData(),
                 QByteArray(Width - filled, '.').constData(), percent, finished_, total_, PrintableText::of(name_).constData());
    std::fflush(stderr);
}
