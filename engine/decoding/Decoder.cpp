/*
 * Drives libmpg123 frame by frame over a buffered file and gathers whole frames into steps of PCM.
 * Opening builds a configured handle; the first format the stream reports then becomes the output
 * format for the rest of it. A frame that follows damage is held back until a later frame, or the
 * end, decides whether it is let out. Position, notes and held sound describe one run through the
 * stream, so opening and seeking both reset them. Exact lengths come from a separate handle, on
 * demand.
 */
#include "engine/decoding/Decoder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t ReadBufferSize = 256 * 1024;
constexpr long SeekPreframes = 32;

// A FILE with a large buffer, handed to libmpg123 as its reader.
struct BufferedFile {
    FILE* file = nullptr;
};

// Bytes read before an error are still handed over; -1 is returned only when nothing was read and
// the file has its error flag set. A plain end of file gives 0.
ssize_t readBuffered(void* handle, void* buffer, size_t size)
{
    FILE* file = static_cast<BufferedFile*>(handle)->file;
    const size_t got = std::fread(buffer, 1, size, file);
    return got == 0 && std::ferror(file) ? -1 : ssize_t(got);
}

// fseeko returns only success or failure, while libmpg123 expects the new offset as lseek gives
// it, hence the ftello.
off_t seekBuffered(void* handle, off_t offset, int whence)
{
    FILE* file = static_cast<BufferedFile*>(handle)->file;
    return fseeko(file, offset, whence) == 0 ? ftello(file) : -1;
}

// Ends the ownership that newHandle passes to libmpg123: mpg123_close calls this, which frees both
// the FILE and its wrapper.
void closeBuffered(void* handle)
{
    auto* buffered = static_cast<BufferedFile*>(handle);
    std::fclose(buffered->file);
    delete buffered;
}

// Built as a function-local static, so the init runs once even when several threads ask for their
// first handle together.
struct Library {
    Library() { mpg123_init(); }
};

}  // namespace

Decoder::~Decoder()
{
    close();
}

mpg123_handle* Decoder::newHandle(const std::string& path, const DecodedLayout& layout, std::string* error)
{
    static Library library;  // libmpg123 before 1.27 wants one init per process
    int code = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &code);
    if (handle == nullptr) {
        *error = mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Frames decoded ahead of a seek target, enough to refill the bit reservoir and the filter banks so that
    // the samples after a seek equal those of a decode from the start.
    mpg123_param(handle, MPG123_PREFRAMES, SeekPreframes, 0);
    // Damaged bytes of any length are searched through for the next good frame, so that the sound behind them
    // is kept too.
    mpg123_param(handle, MPG123_RESYNC_LIMIT, -1, 0);
    // The stream's own rate, in the layout's channels and encoding.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    // A layout of 0 channels allows both mono and stereo, so libmpg123 keeps what the stream has;
    // 1 or 2 allows only that count and makes it convert.
    const int channels = layout.channels == 1 ? MPG123_MONO
        : layout.channels == 2                ? MPG123_STEREO
                                              : MPG123_MONO | MPG123_STEREO;
    // mpg123_format_none has just cleared the accepted formats, so each rate must be allowed
    // again, or no stream would have an output format.
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], channels, layout.encoding);

    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        mpg123_delete(handle);
        return nullptr;
    }
    // Must come before the first read of the file; setvbuf has no defined effect after that.
    std::setvbuf(file, nullptr, _IOFBF, ReadBufferSize);
    auto* buffered = new BufferedFile{file};
    if (mpg123_replace_reader_handle(handle, readBuffered, seekBuffered, closeBuffered) != MPG123_OK
        || mpg123_open_handle(handle, buffered) != MPG123_OK) {
        *error = mpg123_strerror(handle);
        closeBuffered(buffered);
        mpg123_delete(handle);
        return nullptr;
    }
    return handle;
}

std::string Decoder::open(const std::string& path, const DecodedLayout& layout)
{
    // Runs before the new handle is made, so after a failed open the decoder is closed, with an
    // empty path and unknown lengths.
    close();
    std::string error;
    handle_ = newHandle(path, layout, &error);
    if (handle_ != nullptr) {
        path_ = path;
        layout_ = layout;
        damage_.reset(path);
    }
    return error;
}

std::string Decoder::reopen(const DecodedLayout& layout)
{
    // The lengths are saved because open goes through close, which sets them to -1. They do not
    // depend on the layout, so no second scan is needed.
    const int64_t length = length_;
    const int64_t frames = frames_;
    // The path is copied first: open takes a reference, and close would clear the very string it
    // refers to.
    const std::string error = open(std::string(path_), layout);
    length_ = length;
    frames_ = frames;
    return error;
}

// May be called again on a closed decoder. The step size is a setting of the caller's and is kept.
void Decoder::close()
{
    if (handle_ != nullptr) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    path_.clear();
    layout_ = {};
    length_ = frames_ = -1;
    hadFormat_ = false;
    formatChangeNoted_ = false;
    notes_.clear();
    held_.clear();
    position_ = 0;
}

PcmSource::Step Decoder::next(std::vector<unsigned char>* pcm, std::string* reason)
{
    pcm->clear();
    // Frame by frame, so that each frame's place in the file shows where damaged bytes were skipped.
    while (pcm->size() < stepBytes_) {
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        switch (mpg123_decode_frame(handle_, &number, &audio, &bytes)) {
        case MPG123_OK:
            if (damage_.check(handle_, position_) == StreamDamage::Frame::Held) {
                // Copied, since the audio buffer belongs to libmpg123 and the next decode
                // overwrites it. A frame already held is replaced here, and its sound is lost.
                held_.assign(audio, audio + bytes);
                break;
            }
            // The held frame goes out first to keep the samples in order, and so that a format
            // change is noted at the position where the current frame starts.
            append(pcm, held_.data(), held_.size());
            held_.clear();
            noteFormatChange();
            append(pcm, audio, bytes);
            break;
        case MPG123_NEW_FORMAT:
            // Only the first report fixes the format. Later ones need no action, as libmpg123
            // converts to the fixed format.
            if (!hadFormat_)
                fixFormat();
            hadFormat_ = true;
            break;
        case MPG123_DONE:
            if (!hadFormat_) {
                *reason = "no MPEG audio in " + path_;
                return Step::Error;
            }
            endWithHeldFrame(pcm);
            return Step::Done;
        default:
            // Without a format no sound has been given, so this is an error. After one, the same
            // code ends the song normally with a note.
            if (!hadFormat_) {
                *reason = "cannot decode " + path_ + ": " + mpg123_strerror(handle_);
                return Step::Error;
            }
            // The sound so far is kept; the song ends here.
            endWithHeldFrame(pcm);
            note("the stream breaks off at " + playingTime(position_, fixed_.rate) + " (" + mpg123_strerror(handle_)
                 + ")");
            return Step::Done;
        }
    }
    return Step::Data;
}

void Decoder::append(std::vector<unsigned char>* pcm, const unsigned char* bytes, size_t size)
{
    pcm->insert(pcm->end(), bytes, bytes + size);
    // Counts samples per channel: 4,608 bytes of 16-bit stereo, 4 bytes a frame, add 1,152. The
    // format must have been fixed by then, as blockAlign is 0 without channels.
    position_ += int64_t(size) / fixed_.blockAlign();
}

void Decoder::endWithHeldFrame(std::vector<unsigned char>* pcm)
{
    if (damage_.keepHeldAtEnd())
        append(pcm, held_.data(), held_.size());
    held_.clear();
}

std::string Decoder::notes() const
{
    // Damage comes first, then the other notes in the order they were made, joined by "; ".
    std::string notes = damage_.text(fixed_.rate);
    for (const std::string& note : notes_)
        notes += (notes.empty() ? "" : "; ") + note;
    return notes;
}

// The first frame's format holds for the whole song: libmpg123 converts the rate and the channels of later
// frames to it, so that a stream spliced from two sources is written whole and never as samples of another format.
void Decoder::fixFormat()
{
    // The two can differ: a stereo stream opened with a mono layout has 1 channel in fixed_ and 2
    // in firstFrame_.
    fixed_ = currentFormat();
    firstFrame_ = streamFormat();
    mpg123_format_none(handle_);
    mpg123_format(handle_, fixed_.rate, fixed_.channels, fixed_.encoding);
}

void Decoder::noteFormatChange()
{
    mpg123_frameinfo frame {};
    // Only the first change is noted until a seek or a new open clears the flag.
    if (formatChangeNoted_ || !hadFormat_ || mpg123_info(handle_, &frame) != MPG123_OK)
        return;
    const int channels = frame.mode == MPG123_M_MONO ? 1 : 2;
    // Compared with the stream's own first frame, not the output format; otherwise a stereo stream
    // decoded to mono would seem to change at once.
    if (frame.rate == firstFrame_.rate && channels == firstFrame_.channels)
        return;
    formatChangeNoted_ = true;
    note("the stream changes to " + std::to_string(frame.rate) + " Hz " + (channels == 1 ? "mono" : "stereo") + " at "
         + playingTime(position_, fixed_.rate) + " (converted to " + std::to_string(fixed_.rate) + " Hz "
         + (fixed_.channels == 1 ? "mono" : "stereo") + ")");
}

void Decoder::note(const std::string& note)
{
    notes_.push_back(note);
}

PcmFormat Decoder::currentFormat() const
{
    PcmFormat format;
    // mpg123_getformat also clears the pending news of a format. Called before the first step, it
    // would keep MPG123_NEW_FORMAT from next, which relies on it to fix the format.
    mpg123_getformat(handle_, &format.rate, &format.channels, &format.encoding);
    return format;
}

PcmFormat Decoder::streamFormat() const
{
    PcmFormat format;
    mpg123_frameinfo frame {};
    // The last argument, 0, leaves the news of the format pending for next. The channels are then
    // taken from the frame itself, because the handle tells those of the output.
    if (mpg123_getformat2(handle_, &format.rate, &format.channels, &format.encoding, 0) == MPG123_OK
        && mpg123_info(handle_, &frame) == MPG123_OK)
        format.channels = frame.mode == MPG123_M_MONO ? 1 : 2;
    return format;
}

int64_t Decoder::length()
{
    scan();
    return length_;
}

int64_t Decoder::frames()
{
    scan();
    return frames_;
}

void Decoder::scan()
{
    // A known length is never scanned again, so repeated calls to length and frames cost one pass
    // over the file.
    if (length_ >= 0 || handle_ == nullptr)
        return;
    std::string error;
    mpg123_handle* scanner = newHandle(path_, {}, &error);
    if (scanner != nullptr && mpg123_scan(scanner) == MPG123_OK) {
        length_ = mpg123_length(scanner);
        frames_ = mpg123_framelength(scanner);
    }
    if (scanner != nullptr) {
        mpg123_close(scanner);
        mpg123_delete(scanner);
    }
    // When the scan fails, the decoding handle's own figure serves, which may be an estimate;
    // frames_ stays -1.
    if (length_ < 0)
        length_ = mpg123_length(handle_);
}

bool Decoder::seek(int64_t sample)
{
    // What was noted or held belongs to the place left behind. The fixed format stays, so samples
    // after the seek have the same layout as before.
    notes_.clear();
    formatChangeNoted_ = false;
    damage_.reset(path_);
    held_.clear();
    const off_t at = mpg123_seek(handle_, off_t(sample), SEEK_SET);
    if (at < 0)
        return false;
    // Takes the position libmpg123 reports, not the one asked for. After a failed seek the old
    // position stands, though the notes are already cleared.
    position_ = int64_t(at);
    return true;
}

std::string Decoder::decodeInFloat(const std::string& path, int channels, const FloatSamples& samples, std::string* notes)
{
    // Local, so its handle and file are closed on every way out.
    Decoder decoder;
    if (std::string error = decoder.open(path, {channels, MPG123_ENC_FLOAT_32}); !error.empty())
        return "cannot open " + path + ": " + error;
    decoder.setStepBytes(256 * 1024);
    std::vector<unsigned char> pcm;
    std::string reason;
    for (;;) {
        const Step step = decoder.next(&pcm, &reason);
        if (step == Step::Error)
            return reason;
        // The decoder wrote floats there (a new allocation is aligned for them).
        if (!pcm.empty())
            samples(reinterpret_cast<const float*>(pcm.data()), pcm.size() / sizeof(float), decoder.currentFormat());
        // Tested after the samples are passed on, because the last step can bring sound along with
        // Done. A stream that breaks off also ends here, with an empty result and the reason in
        // the notes.
        if (step == Step::Done) {
            if (notes != nullptr)
                *notes = decoder.notes();
            return {};
        }
    }
}
