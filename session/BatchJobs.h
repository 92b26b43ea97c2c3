#pragma once
// How many songs a batch decodes side by side, and on how many threads each: one policy for the window and for
// tunmill-decode.
namespace BatchJobs {

// The processors.
int Default();
// The window's: the setting Batch/Jobs (any number from 1), the processors where it names none.
int FromSettings();
// Threads for one song going into a WAV file when `jobs` songs are decoded side by side.
int SongThreads(int jobs);

}  // namespace BatchJobs
