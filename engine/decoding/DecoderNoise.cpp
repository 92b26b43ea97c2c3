#include "engine/decoding/DecoderNoise.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <unistd.h>

namespace DecoderNoise {

namespace {

constexpr std::string_view Noise = "Truncating stereo boundary to sideband limit.\n";

// What the stream writes: the text without the library's message, onto descriptor 2. A failed write loses the
// text, as the plain stream's would.
ssize_t writeFiltered(void*, const char* data, size_t size)
{
    const std::string_view text(data, size);
    std::string kept;
    kept.reserve(size);
    for (size_t at = 0;;) {
        const size_t found = text.find(Noise, at);
        kept.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
        if (found == std::string_view::npos)
            break;
        at = found + Noise.size();
    }
    for (size_t written = 0; written < kept.size();) {
        const ssize_t step = ::write(STDERR_FILENO, kept.data() + written, kept.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        written += size_t(step);
    }
    return ssize_t(size);
}

}  // namespace

void filterStandardError()
{
    const cookie_io_functions_t functions {nullptr, writeFiltered, nullptr, nullptr};
    FILE* filtered = ::fopencookie(nullptr, "w", functions);
    if (filtered == nullptr)
        return;
    // Whole lines at once, so that a message is found whole; a program's partial line goes when it flushes.
    std::setvbuf(filtered, nullptr, _IOLBF, BUFSIZ);
    std::fflush(stderr);
    stderr = filtered;
}

}  // namespace DecoderNoise
