#include "engine/wavfile/CdSectors.h"

#include "engine/wavfile/PartFiles.h"
#include "engine/wavfile/WavCheck.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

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

// Writes `path`'s new form to a part file: `carry` and then its own samples, cut to whole sectors (the rest goes
// into `carry` for the next file) or, for the last file, padded to a whole sector; the chunks around them as they
// were. `part` names the part file once it is made.
std::string rewrite(const std::string& path, std::string* part, std::vector<unsigned char>* carry, bool last)
{
    const File in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return "cannot open " + path + ": " + std::strerror(errno);
    Layout layout;
    if (std::string error = layoutOf(in.get(), path, &layout); !error.empty())
        return error;
    const uint64_t joined = carry->size() + layout.dataBytes;
    const uint64_t kept = last ? (joined + SectorBytes - 1) / SectorBytes * SectorBytes : joined / SectorBytes * SectorBytes;
    const uint64_t rest = joined - std::min(joined, kept);  // moves to the next file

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
    // The samples: the carry first, then the file's own up to the last whole sector, then silence for the last.
    std::vector<unsigned char> leaving;
    uint64_t toWrite = kept;
    const uint64_t fromCarry = std::min<uint64_t>(carry->size(), toWrite);
    if (fromCarry > 0 && std::fwrite(carry->data(), 1, fromCarry, out.get()) != fromCarry)
        return failed();
    leaving.assign(carry->begin() + long(fromCarry), carry->end());
    toWrite -= fromCarry;
    const uint64_t ownKept = std::min(toWrite, layout.dataBytes);
    if (std::fseek(in.get(), long(layout.dataStart), SEEK_SET) != 0 || !copy(in.get(), out.get(), ownKept, &buffer))
        return failed();
    const std::vector<unsigned char> silence(size_t(toWrite - ownKept), 0);
    if (!silence.empty() && std::fwrite(silence.data(), 1, silence.size(), out.get()) != silence.size())
        return failed();
    const size_t ownRest = size_t(layout.dataBytes - ownKept);
    const size_t had = leaving.size();
    leaving.resize(had + ownRest);
    if (ownRest > 0 && std::fread(leaving.data() + had, 1, ownRest, in.get()) != ownRest)
        return "cannot read " + path + ": " + std::strerror(errno);
    if (leaving.size() != rest)
        return path + ": its samples changed while it was aligned";
    // The chunks after the samples (the tags), as they were.
    if (std::fseek(in.get(), long(layout.dataStart + oldDataChunk), SEEK_SET) != 0 || !copy(in.get(), out.get(), after, &buffer))
        return failed();
    if (std::fflush(out.get()) != 0)
        return failed();
    carry->swap(leaving);
    return checkWavFile(*part, {{44100, 2, MPG123_ENC_SIGNED_16}, kept});
}

}  // namespace

std::string align(const std::vector<std::string>& paths)
{
    std::vector<std::string> parts;
    const auto removeParts = [&] {
        for (const std::string& part : parts)
            if (!part.empty())
                std::remove(part.c_str());
    };
    std::vector<unsigned char> carry;
    for (size_t i = 0; i < paths.size(); ++i) {
        parts.emplace_back();
        if (std::string error = rewrite(paths[i], &parts.back(), &carry, i + 1 == paths.size()); !error.empty()) {
            removeParts();
            return error;
        }
    }
    for (size_t i = 0; i < paths.size(); ++i)
        if (std::rename(parts[i].c_str(), paths[i].c_str()) != 0) {
            std::string error = "cannot replace " + paths[i] + ": " + std::strerror(errno);
            removeParts();
            return error;
        }
    return {};
}

}  // namespace CdSectors
