#pragma once
// Memory for a whole song's samples, in large pieces (in huge pages where the system gives them), kept for the
// next song once given back: memory the system hands out fresh costs it about as much to clear and map as
// decoding the song takes, memory already ours costs nothing. One per engine thread; the spares go back to the
// system when the engine has been idle a while.
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

class SampleMemory {
public:
    static constexpr size_t PieceBytes = size_t(4) << 20;  // two huge pages

    struct Free {
        void operator()(unsigned char* piece) const { std::free(piece); }
    };
    using Piece = std::unique_ptr<unsigned char[], Free>;

    // A spare piece, else a new one; null when no memory is left.
    Piece take();
    void giveBack(Piece piece);
    bool hasSpares() const { return !spares_.empty(); }
    // The spares back to the system.
    void release() { spares_.clear(); }

private:
    std::vector<Piece> spares_;
};
