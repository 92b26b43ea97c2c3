#include "engine/decoding/SampleMemory.h"

#include <sys/mman.h>

namespace {

constexpr size_t HugePageBytes = size_t(2) << 20;

}  // namespace

SampleMemory::Piece SampleMemory::take()
{
    if (!spares_.empty()) {
        Piece piece = std::move(spares_.back());
        spares_.pop_back();
        return piece;
    }
    Piece piece(static_cast<unsigned char*>(std::aligned_alloc(HugePageBytes, PieceBytes)));
#ifdef MADV_HUGEPAGE
    // Only advice: where the system has no huge pages to give, small pages serve.
    if (piece)
        madvise(piece.get(), PieceBytes, MADV_HUGEPAGE);
#endif
    return piece;
}

void SampleMemory::giveBack(Piece piece)
{
    if (piece)
        spares_.push_back(std::move(piece));
}
