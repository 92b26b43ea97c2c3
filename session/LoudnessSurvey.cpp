#include "session/LoudnessSurvey.h"

#include "engine/decoding/SampleFile.h"
#include "engine/decoding/SongTags.h"
#include "engine/samples/Loudness.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

// The album a song belongs to: its album tag with its album artist, or without an album tag, its folder.
QString albumOf(const QString& path, const SongTags& tags)
{
    if (tags.album.empty())
        return QStringLiteral("folder\x1f") + QFileInfo(path).absolutePath();
    return QStringLiteral("tag\x1f") + QString::fromStdString(tags.albumArtist) + u'\x1f' + QString::fromStdString(tags.album);
}

}  // namespace

// What is known of one song: its album, its album tags, or its measurement.
struct LoudnessSurvey::Measured {
    QString album;  // songs of one album share a gain
    std::optional<SongLoudness> tagged;
    std::optional<SongLoudness> measured;
    QString samples;  // the file of its samples, where they were kept
};

LoudnessSurvey::LoudnessSurvey(QObject* parent) : QObject(parent) {}

LoudnessSurvey::~LoudnessSurvey()
{
    stop_ = true;
    for (std::thread& worker : workers_)
        worker.join();
}

void LoudnessSurvey::start(const QStringList& paths, int jobs, WavFormat format, double targetLufs, std::optional<double> ceilingDbtp,
                           bool limits)
{
    limits_ = limits;
    songs_ = paths;
    format_ = format;
    targetLufs_ = targetLufs;
    ceilingDbtp_ = ceilingDbtp;
    measured_.clear();
    measured_.resize(size_t(paths.size()));
    gains_.clear();
    releaseSamples();
    samplesFolder_.emplace(QDir::temp().filePath(QStringLiteral("tunmill-samples-XXXXXX")));
    if (!samplesFolder_->isValid())
        samplesFolder_.reset();
    // The largest files first: the last worker then ends soon after the others, with a short song.
    order_.resize(size_t(paths.size()));
    std::iota(order_.begin(), order_.end(), qsizetype(0));
    std::vector<qint64> sizes;
    for (const QString& path : paths)
        sizes.push_back(QFileInfo(path).size());
    std::stable_sort(order_.begin(), order_.end(), [&sizes](qsizetype a, qsizetype b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
    next_ = 0;
    stop_ = false;
    working_ = std::max(1, int(std::min<qsizetype>(jobs, paths.size())));
    for (int i = 0; i < working_; ++i)
        workers_.emplace_back([this] { work(); });
}

void LoudnessSurvey::setGainOf(DecodeBatch::Song* song, Loudness loudness) const
{
    if (loudness == Loudness::Album && gains_.contains(song->path)) {
        song->gain = GainFixed;
        song->gainDb = gains_.value(song->path);
        song->samples = samples_.value(song->path);
    } else if (loudness != Loudness::None) {
        song->gain = GainTrack;
    }
}

void LoudnessSurvey::stop()
{
    stop_ = true;
}

void LoudnessSurvey::releaseSamplesOf(const QString& path)
{
    if (const QString file = samples_.take(path); !file.isEmpty())
        QFile::remove(file);
}

void LoudnessSurvey::releaseSamples()
{
    samples_.clear();
    samplesFolder_.reset();
}

void LoudnessSurvey::measure(qsizetype index, bool truePeak)
{
    const std::string path = NativePath::toNative(songs_.at(index)).toStdString();
    Measured& song = measured_[size_t(index)];
    std::optional<SampleFile> kept;
    const QString file = samplesFolder_ ? samplesFolder_->filePath(QString::number(index)) : QString();
    if (samplesFolder_)
        kept.emplace(NativePath::toNative(file).toStdString(), FileStamp::of(path));
    SongLoudness loudness;
    if (!loudness.measure(path, format_, kept ? &*kept : nullptr, truePeak).empty())
        return;  // the song fails in the batch
    song.measured = std::move(loudness);
    if (kept && kept->finish())
        song.samples = file;
}

// A worker: the next song's album tags, else its measurement; the last worker to end works out the gains.
void LoudnessSurvey::work()
{
    for (;;) {
        qsizetype index = 0;
        {
            std::lock_guard lock(mutex_);
            if (next_ >= songs_.size() || stop_)
                break;
            index = order_[size_t(next_++)];
        }
        Measured& song = measured_[size_t(index)];
        const SongTags tags = SongTags::read(NativePath::toNative(songs_.at(index)).toStdString());
        song.album = albumOf(songs_.at(index), tags);
        // Tags say no true peak: with a ceiling of one, every song is measured (its true peak too, unless a limiter
        // holds the peaks).
        song.tagged = ceilingDbtp_ ? std::nullopt : SongLoudness::fromTags(tags, true);
        if (!song.tagged)
            measure(index, ceilingDbtp_ && !limits_);
        QMetaObject::invokeMethod(this, [this, index] { emit songMeasured(int(index)); }, Qt::QueuedConnection);
    }
    {
        std::lock_guard lock(mutex_);
        if (--working_ > 0)
            return;
    }
    if (!stop_)
        settle();
    QMetaObject::invokeMethod(this, [this] {
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
        emit finished();
    }, Qt::QueuedConnection);
}

// One gain per album: from its tags where every song has them, else from its songs measured together (the tagged
// ones measured too, then).
void LoudnessSurvey::settle()
{
    QHash<QString, QList<qsizetype>> albums;
    for (qsizetype i = 0; i < songs_.size(); ++i)
        albums[measured_[size_t(i)].album] << i;
    for (const QList<qsizetype>& album : std::as_const(albums)) {
        bool allTagged = true;
        double tagGain = 0, tagPeak = 0;
        for (const qsizetype i : album) {
            const Measured& song = measured_[size_t(i)];
            allTagged = allTagged && song.tagged;
            if (song.tagged) {
                tagGain = song.tagged->gainDb();
                tagPeak = std::max(tagPeak, song.tagged->peak());
            }
        }
        std::optional<double> gain;
        if (allTagged) {
            const double wanted = tagGain + targetLufs_ - SongLoudness::ReferenceLufs;
            gain = limits_ ? wanted : SongLoudness::safeGain(wanted, tagPeak);
        } else {
            std::vector<const SongLoudness*> loudness;
            for (const qsizetype i : album) {
                Measured& song = measured_[size_t(i)];
                if (!song.measured && song.tagged && !stop_)
                    measure(i, false);
                if (song.measured)
                    loudness.push_back(&*song.measured);  // songs that cannot be decoded fail in the batch
            }
            gain = SongLoudness::albumGain(loudness, targetLufs_, ceilingDbtp_, limits_);
        }
        for (const qsizetype i : album)
            if (gain && (measured_[size_t(i)].measured || measured_[size_t(i)].tagged)) {
                gains_.insert(songs_.at(i), *gain);
                if (!measured_[size_t(i)].samples.isEmpty())
                    samples_.insert(songs_.at(i), measured_[size_t(i)].samples);
            }
    }
}
