#include "engine/wavfile/CdSectors.h"

#include "engine/wavfile/PartFiles.h"
#include "engine/wavfile/WavCheck.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace CdSectors {

namespace {

constexpr uint64_t SectorBytes = SectorFrames * 4;  // 16-bit stereo frames
constexpr size_t CopyBytes = 1 << 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void putLittle32(unsigned char* bytes, uint64_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = (unsigned char)(value >> (8 * i));
}

// Where a WAV file's samples are: the bytes before its data chunk's samples, their size, and the file's size.
struct Layout {
    uint64_t dataStart = 0;
    uint64_t dataBytes = 0;
    uint64_t fileBytes = 0;
};

std::string layoutOf(std::FILE* file, const std::string& path, Layout* layout)
{
    WavHeader header;
    if (std::string problem = readWavHeader(fileno(file), &header); !problem.empty())
        return path + ": " + problem;
    if (!header.dataBytes)
        return path + ": it has no samples";
    const std::optional<WavHeader::Format>& format = header.format;
    if (!format || format->tag != 1 || format->channels != 2 || format->rate != 44100 || format->bits != 16)
        return path + ": not in the Audio CD format (44,100 Hz, 16-bit stereo)";
    layout->fileBytes = header.fileBytes;
    layout->dataStart = header.dataStart;
    layout->dataBytes = std::min(*header.dataBytes, header.fileBytes - std::min(header.fileBytes, header.dataStart)) / 4 * 4;
    return {};
}

bool copy(std::FILE* from, std::FILE* to, uint64_t bytes, std::vector<unsigned char>* buffer)
{
    while (bytes > 0) {
        const size_t step = size_t(std::min<uint64_t>(bytes, buffer->size()));
        if (std::fread(buffer->data(), 1, step, from) != step || std::fwrite(buffer->data(), 1, step, to) != step)
            return false;
        bytes -= step;
    }
    return true;
}

// A new hidden part file beside `path` (as the engine names the files it writes, so that one left behind by a run
// that was killed is cleared away as theirs are); null when none can be made.
std::FILE* newPart(const std::string& path, std::string* part)
{
    static unsigned serial = 0x80000000u;  // apart from the engine's own numbers
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *part = folder + PartFiles::name(::getpid(), serial++);
        if (std::FILE* file = std::fopen(part->c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            break;
    }
    return nullptr;
}

// Writes `path`'s new form to a part file: its own samples, then `frames`, then silence to a whole sector; the
// chunks around them as they were. `part` names the part file once it is made.
std::string rewrite(const std::string& path, std::string* part, const std::string& frames)
{
    const File in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return "cannot open " + path + ": " + std::strerror(errno);
    Layout layout;
    if (std::string error = layoutOf(in.get(), path, &layout); !error.empty())
        return error;
    const uint64_t joined = layout.dataBytes + frames.size();
    const uint64_t kept = (joined + SectorBytes - 1) / SectorBytes * SectorBytes;

    const File out(newPart(path, part));
    if (!out)
        return "cannot create a part file beside " + path + ": " + std::strerror(errno);
    const auto failed = [&] { return "cannot write " + *part + ": " + std::strerror(errno); };
    std::vector<unsigned char> buffer(CopyBytes);
    // The header up to the data chunk's size, which changes, as the RIFF size does.
    std::rewind(in.get());
    if (!copy(in.get(), out.get(), layout.dataStart, &buffer))
        return failed();
    const uint64_t oldDataChunk = layout.dataBytes + (layout.dataBytes & 1);
    const uint64_t after = layout.fileBytes - std::min(layout.fileBytes, layout.dataStart + oldDataChunk);
    // Every chunk before and after the samples is kept; only the samples' size changes (kept is always even).
    const uint64_t riffSize = layout.dataStart - 8 + kept + after;
    if (riffSize > 0xFFFFFFFFu)
        return path + ": too big for a RIFF file";
    unsigned char size[4];
    putLittle32(size, riffSize);
    if (std::fseek(out.get(), 4, SEEK_SET) != 0 || std::fwrite(size, 1, 4, out.get()) != 4)
        return failed();
    putLittle32(size, kept);
    if (std::fseek(out.get(), long(layout.dataStart - 4), SEEK_SET) != 0 || std::fwrite(size, 1, 4, out.get()) != 4)
        return failed();
    if (std::fseek(out.get(), long(layout.dataStart), SEEK_SET) != 0 || std::fseek(in.get(), long(layout.dataStart), SEEK_SET) != 0
        || !copy(in.get(), out.get(), layout.dataBytes, &buffer))
        return failed();
    const std::string silence(size_t(kept - joined), '\0');
    if (std::fwrite(frames.data(), 1, frames.size(), out.get()) != frames.size()
        || std::fwrite(silence.data(), 1, silence.size(), out.get()) != silence.size())
        return failed();
    // The chunks after the samples (the tags), as they were.
    if (std::fseek(in.get(), long(layout.dataStart + oldDataChunk), SEEK_SET) != 0 || !copy(in.get(), out.get(), after, &buffer))
        return failed();
    if (std::fflush(out.get()) != 0)
        return failed();
    return checkWavFile(*part, {{44100, 2, MPG123_ENC_SIGNED_16}, kept});
}

}  // namespace

std::string appendToEnd(const std::string& path, const std::string& frames)
{
    std::string part;
    std::string error = rewrite(path, &part, frames);
    if (error.empty() && std::rename(part.c_str(), path.c_str()) != 0)
        error = "cannot replace " + path + ": " + std::strerror(errno);
    if (!error.empty() && !part.empty())
        std::remove(part.c_str());
    return error;
}

}  // namespace CdSectors
