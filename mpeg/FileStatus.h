#pragma once
// How reading or writing a file went, with the reason when it did not: done; no usable MPEG audio (or no such
// file); given up on the owner's answer; failed with the system's error code; or a tag left as it is, as it holds
// frames that are not read (and so could not be written back).
#include <QString>

class FileStatus {
public:
    enum class Kind { Done, NotMpeg, Cancelled, SystemError, TagKept };

    FileStatus() = default;
    static FileStatus notMpeg() { return FileStatus(Kind::NotMpeg, 0); }
    static FileStatus cancelled() { return FileStatus(Kind::Cancelled, 0); }
    // `code`: errno.
    static FileStatus systemError(int code) { return FileStatus(Kind::SystemError, code); }
    // `frames`: the frames not read, and why.
    static FileStatus tagKept(const QString& frames) { return FileStatus(Kind::TagKept, 0, frames); }

    bool ok() const { return kind_ == Kind::Done; }
    Kind type() const { return kind_; }
    int systemCode() const { return code_; }
    // What a kept tag holds that is not read.
    const QString& detail() const { return detail_; }
    // The reason as the user reads it; empty when done.
    QString reason() const;

    bool operator==(const FileStatus&) const = default;

private:
    FileStatus(Kind kind, int code, const QString& detail = {}) : kind_(kind), code_(code), detail_(detail) {}

    Kind kind_ = Kind::Done;
    int code_ = 0;
    QString detail_;
};

// What the owner of a read answers when a file cannot be read: read it again, give up, or go on without it.
enum class ReadAnswer { Retry, Cancel, Ignore };
