#include "engine/player/Output.h"

#include "engine/wavfile/NumberedNames.h"
#include "engine/wavfile/PartFiles.h"
#include "engine/wavfile/WavCheck.h"

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr long AudioCdRate = 44100;
// A CD sector of 16-bit stereo frames, in bytes.
constexpr uint32_t SectorBytes = 588 * 4;

// How the sound server's mixer names the program.
constexpr const char* ApplicationName = "Tunmill";

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Gives `from` the name `to` unless something stands there: 0, or errno (EEXIST when the name is taken).
// renameat2 does it in one step; where the file system has no such rename, a hard link does, and where it has
// no hard links either, a look before the rename leaves the smallest gap there is.
int renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (::link(from.c_str(), to.c_str()) == 0)
        return ::unlink(from.c_str()) == 0 ? 0 : errno;
    if (errno == EEXIST)
        return EEXIST;
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0)
        return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string Output::mediaNameOf(const std::string& path)
{
    const std::string title = SongTags::read(path).title;
    return !title.empty() ? title : path.substr(path.find_last_of('/') + 1);
}

std::string Output::deviceDrivers()
{
    const char* chosen = std::getenv("TUNMILL_AUDIO_OUTPUT");
    return chosen != nullptr && *chosen != '\0' ? chosen : "pulse,alsa";
}

bool riffHasRoom(uint64_t fileBytes, uint64_t addedBytes)
{
    constexpr uint64_t RiffSizeLimit = 0xFFFFFFFFu;  // counts the bytes after the first 8
    return fileBytes + addedBytes <= RiffSizeLimit + 8;
}

Output::~Output()
{
    close(false);
}

std::string Output::failure(const char* what)
{
    std::string reason = std::string(what) + ": " + out123_strerror(handle_);
    close(false);
    return reason;
}

std::string Output::openFile(const std::string& path, bool replace)
{
    close(false);
    writtenPath_.clear();
    note_.clear();
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        return "cannot create " + path + ": " + std::strerror(EISDIR);
    // A new hidden name beside the final one, created with the permissions any new file gets (umask).
    static std::atomic<unsigned> counter {0};
    int fd = -1;
    std::string temporary;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folderOf(path) + PartFiles::name(::getpid(), counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return "cannot create " + path + ": " + std::strerror(errno);
    // The mark that the file is being written, kept through the tags and the check up to its final name. Where
    // the file system has no locks, the file's being written lately marks it.
    holder_ = ::dup(fd);
    if (holder_ >= 0 && !PartFiles::hold(holder_))
        releaseHold();
    temporaryPath_ = temporary;
    finalPath_ = path;
    replace_ = replace;
    file_.attach(fd, path);
    return {};
}

std::string Output::openDevice(const std::string& drivers)
{
    close(false);
    handle_ = out123_new();
    if (handle_ == nullptr)
        return "no sound output: out of memory";
    out123_param_int(handle_, OUT123_FLAGS, OUT123_QUIET);
    out123_param_string(handle_, OUT123_NAME, ApplicationName);
    if (out123_open(handle_, drivers.c_str(), nullptr) != OUT123_OK)
        return failure(("no sound output (tried " + drivers + ")").c_str());
    return {};
}

std::string Output::start(const PcmFormat& format, int64_t expectedFrames)
{
    if (file_.isOpen()) {
        const bool audioCd = format == PcmFormat{AudioCdRate, 2, MPG123_ENC_SIGNED_16};
        // Room for a sector's end and for a whole short song.
        const uint64_t room = (wholeSectors_ ? SectorBytes : 0) + joinShorter_ * 4;
        const std::string error = file_.start(format, expectedFrames, audioCd ? uint32_t(room) : 0);
        started_ = error.empty();
        return error;
    }
    if (started_ && !pulse_.isOpen())
        out123_stop(handle_);
    pulse_.close(false);
    started_ = false;
    char* driver = nullptr;
    if (out123_driver_info(handle_, &driver, nullptr) == OUT123_OK && driver != nullptr && std::strcmp(driver, "pulse") == 0
        && PulseStream::takes(format)) {
        const std::string error = pulse_.open(format, ApplicationName, mediaName_.empty() ? ApplicationName : mediaName_);
        started_ = error.empty();
        return error;
    }
    if (out123_start(handle_, format.rate, format.channels, format.encoding) != OUT123_OK) {
        std::string reason = std::string("cannot start the output: ") + out123_strerror(handle_);
        return reason;
    }
    started_ = true;
    return {};
}

std::string Output::play(const unsigned char* bytes, size_t size)
{
    if (size == 0)
        return {};
    if (file_.isOpen())
        return file_.write(bytes, size);
    if (pulse_.isOpen())
        return pulse_.write(bytes, size);
    // The device may take less than all in one call.
    while (size > 0) {
        const size_t written = out123_play(handle_, const_cast<unsigned char*>(bytes), size);
        if (written == 0)
            return std::string("cannot write the output: ") + out123_strerror(handle_);
        bytes += written;
        size -= written;
    }
    return {};
}

std::string Output::rewind()
{
    return file_.isStarted() ? file_.rewind() : std::string("cannot write the output again: it is not a WAV file");
}

std::string Output::close(bool keep)
{
    std::string error;
    carriedOut_.clear();
    joinedOn_ = false;
    if (file_.isOpen()) {
        if (keep)
            error = complete();
        // A file of less than a sector is not kept: its sound is carried on.
        keep = keep && !joinedOn_;
        file_.abandon();
    }
    carriedIn_.clear();
    lastOfBatch_ = false;
    tags_ = {};
    broadcast_.reset();
    pulse_.close(started_ && keep);
    if (handle_ != nullptr) {
        if (started_ && keep)
            out123_drain(handle_);
        out123_close(handle_);
        out123_del(handle_);
        handle_ = nullptr;
    }
    started_ = false;
    if (!temporaryPath_.empty()) {
        if (keep && error.empty())
            error = giveFinalName();
        if (!keep || !error.empty())
            std::remove(temporaryPath_.c_str());
    }
    releaseHold();
    temporaryPath_.clear();
    finalPath_.clear();
    return error;
}

// The sizes written, the tags put in, and the header as it stands on the disk checked against the samples.
std::string Output::complete()
{
    // A song shorter than the file must be: silence after it (for a float file too, zeros are silence).
    if (const WavContents so = file_.contents(); so.format.blockAlign() > 0) {
        const uint64_t frames = so.dataBytes / so.format.blockAlign();
        const std::vector<unsigned char> silence(size_t(shortestFrames_ > frames ? shortestFrames_ - frames : 0) * so.format.blockAlign());
        if (!silence.empty())
            if (std::string error = file_.write(silence.data(), silence.size()); !error.empty())
                return error;
    }
    // Carrying: what the file before carried goes first. A song too short for a file of its own goes on whole;
    // of whole sectors, the frames past the last whole sector go on to the next file. The last file keeps its end
    // instead, padded to the shortest song joined and to a whole sector.
    uint64_t cut = 0;
    carriedOut_ = carriedIn_;  // a file without room (RF64) takes nothing and passes it on
    if (file_.hasRoom()) {
        carriedOut_.clear();
        const uint64_t total = carriedIn_.size() + file_.contents().dataBytes;
        const uint64_t shortest = joinShorter_ * 4;
        if (lastOfBatch_) {
            uint64_t padded = std::max(total, shortest);
            if (wholeSectors_)
                padded = (padded + SectorBytes - 1) / SectorBytes * SectorBytes;
            const std::vector<unsigned char> silence(size_t(padded - total));
            if (std::string error = file_.write(silence.data(), silence.size()); !error.empty())
                return error;
        } else if (total < shortest || (wholeSectors_ && total < SectorBytes)) {
            carriedOut_ = carriedIn_ + file_.tail();
            joinedOn_ = true;
            return {};
        } else if (wholeSectors_) {
            cut = total % SectorBytes;
            carriedOut_ = file_.tail().substr(file_.tail().size() - cut);
        }
    }
    if (std::string error = file_.finish(carriedIn_, cut); !error.empty())
        return error;
    const WavContents written = file_.contents();
    // Removed while it was written, with its folder or alone: said so, rather than as a header that cannot be read.
    struct stat part {};
    if (::stat(temporaryPath_.c_str(), &part) != 0) {
        struct stat folder {};
        const bool folderGone = ::stat(folderOf(temporaryPath_).c_str(), &folder) != 0;
        return "cannot write " + finalPath_ + (folderGone ? ": its folder is gone" : ": its file was removed while it was written");
    }
    if (broadcast_)
        if (std::string error = BroadcastChunk::appendTo(temporaryPath_, BroadcastChunk::of(*broadcast_)); !error.empty())
            return "cannot put the Broadcast Wave chunk into " + finalPath_ + ": " + error;
    std::vector<std::string> leftOut = tags_.leftOut;
    if (!tags_.isEmpty() && !file_.isRf64()) {
        if (!riffHasRoom(uint64_t(part.st_size), tags_.writtenBytes()))
            leftOut = {"all of them: the WAV file would pass the 4 GiB its header can count"};
        else if (std::string error = tags_.writeInto(temporaryPath_); !error.empty())
            return "cannot put the tags into " + finalPath_ + ": " + error;
    }
    for (size_t i = 0; i < leftOut.size(); ++i)
        note_ += (i == 0 ? "tags left out: " : "; ") + leftOut[i];
    if (std::string problem = checkWavFile(temporaryPath_, written); !problem.empty())
        return "the header of " + finalPath_ + " does not match its samples: " + problem;
    return {};
}

void Output::releaseHold()
{
    if (holder_ >= 0)
        ::close(holder_);
    holder_ = -1;
}

std::string Output::giveFinalName()
{
    if (replace_) {
        if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
            return "cannot name " + finalPath_ + ": " + std::strerror(errno);
        writtenPath_ = finalPath_;
        return {};
    }
    std::string name = finalPath_;
    for (int attempt = 0; attempt < 1000; ++attempt, name = NumberedNames::next(name)) {
        const int error = renameWithoutReplacing(temporaryPath_, name);
        if (error == 0) {
            writtenPath_ = name;
            return {};
        }
        if (error != EEXIST)
            return "cannot name " + name + ": " + std::strerror(error);
    }
    return "cannot name " + finalPath_ + ": " + std::strerror(EEXIST);
}

void Output::drain()
{
    if (pulse_.isOpen())
        pulse_.drain();
    else if (started_ && handle_ != nullptr)
        out123_drain(handle_);
}

void Output::drop()
{
    if (pulse_.isOpen())
        pulse_.flush();
    else if (started_ && handle_ != nullptr)
        out123_drop(handle_);
}

// A PulseAudio stream plays out what it holds and then waits for more.
void Output::pause()
{
    if (started_ && handle_ != nullptr && !pulse_.isOpen())
        out123_pause(handle_);
}

void Output::resume()
{
    if (started_ && handle_ != nullptr && !pulse_.isOpen())
        out123_continue(handle_);
}
