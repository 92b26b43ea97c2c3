/*
 * Copies a song's samples into fixed-size pieces, then hands them out in order. Calls to keep fill
 * the pieces before next reads them. One running byte count places writes and another places
 * reads, and pieces return to the shared memory as they are used up.
 */
#include "engine/decoding/BufferedSource.h"

#include <algorithm>
#include <cstring>

bool BufferedSource::keep(const float* samples, size_t count, const PcmFormat& format)
{
    if (dropped_)
        return false;
    size_t bytes = count * sizeof(float);
    // A song of exactly MaxBytes, 48 full pieces, is still kept.
    if (kept_ + bytes > MaxBytes) {
        drop();
        return false;
    }
    format_ = format;
    const auto* from = reinterpret_cast<const unsigned char*>(samples);
    constexpr size_t PieceBytes = SampleMemory::PieceBytes;
    while (bytes > 0) {
        // With 5 MiB kept, offset is 1 MiB and the second piece has room for 3 MiB more.
        const size_t offset = kept_ % PieceBytes;
        if (offset == 0) {
            pieces_.push_back(memory_.take());
            if (!pieces_.back()) {
                drop();
                return false;
            }
        }
        const size_t part = std::min(bytes, PieceBytes - offset);
        std::memcpy(pieces_.back().get() + offset, from, part);
        from += part;
        bytes -= part;
        kept_ += part;
    }
    return true;
}

void BufferedSource::drop()
{
    // Stays set, so later calls to keep refuse and isComplete is false.
    dropped_ = true;
    for (SampleMemory::Piece& piece : pieces_)
        memory_.giveBack(std::move(piece));
    pieces_.clear();
}

PcmSource::Step BufferedSource::next(std::vector<unsigned char>* pcm, std::string*)
{
    // Whole frames: the pieces and the steps are multiples of every frame's size.
    constexpr size_t PieceBytes = SampleMemory::PieceBytes;
    pcm->resize(std::min(StepBytes, kept_ - given_));
    for (size_t done = 0; done < pcm->size();) {
        const size_t offset = given_ % PieceBytes;
        const size_t part = std::min(pcm->size() - done, PieceBytes - offset);
        std::memcpy(pcm->data() + done, pieces_[given_ / PieceBytes].get() + offset, part);
        done += part;
        given_ += part;
        // The index steps back to the piece just finished. Its slot stays, empty, so later indexes
        // still fit; a partly filled last piece goes back through drop.
        if (given_ % PieceBytes == 0)  // read: ready for the next song
            memory_.giveBack(std::move(pieces_[given_ / PieceBytes - 1]));
    }
    position_ += int64_t(pcm->size() / size_t(format_.blockAlign()));
    return given_ < kept_ ? Step::Data : Step::Done;
}
