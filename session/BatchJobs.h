#pragma once
// How many songs a batch decodes side by side, and on how many threads each, and the engines that do it: one
// policy for the window and for tunmill-decode.
#include <memory>
#include <vector>

class AudioEngine;
class EnginePlayer;

namespace BatchJobs {

// Once, at a program's start (before any thread writes to standard error): the decoder's noise kept out of the
// program's own lines.
void filterDecoderNoise();
// The processors.
int processorCount();
// Songs side by side at most, whatever is asked: each has a thread of its own, and more than a few per processor
// only take memory and the machine's threads from other programs.
int maxJobs();
// `jobs` within 1 and maxJobs().
int bounded(int jobs);
// The window's: the setting Batch/Jobs (any number from 1, bounded), the processors where it names none.
int fromSettings();
// Threads for one song going into a WAV file when `jobs` songs are decoded side by side.
int songThreads(int jobs);

// One engine for each of `jobs` songs side by side, each decoding its song on songThreads(jobs) threads.
std::vector<std::unique_ptr<EnginePlayer>> newWavWriters(int jobs);
// The engines of `writers`, as a batch runner takes them.
std::vector<AudioEngine*> engines(const std::vector<std::unique_ptr<EnginePlayer>>& writers);

}  // namespace BatchJobs
