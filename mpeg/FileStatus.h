#pragma once
// How reading or writing a file went, with the reason when it did not: done; no usable MPEG audio (or no such
// file); given up on the owner's answer; or failed with the system's error code.
#include <QString>

class FileStatus {
public:
    enum class Kind { Done, NotMpeg, Cancelled, SystemError };

    FileStatus() = default;
    static FileStatus NotMpeg() { return FileStatus(Kind::NotMpeg, 0); }
    static FileStatus Cancelled() { return FileStatus(Kind::Cancelled, 0); }
    // `code`: errno.
    static FileStatus SystemError(int code) { return FileStatus(Kind::SystemError, code); }

    bool Ok() const { return kind_ == Kind::Done; }
    Kind Type() const { return kind_; }
    int SystemCode() const { return code_; }
    // The reason as the user reads it; empty when done.
    QString Reason() const;

    bool operator==(const FileStatus&) const = default;

private:
    FileStatus(Kind kind, int code) : kind_(kind), code_(code) {}

    Kind kind_ = Kind::Done;
    int code_ = 0;
};

// What the owner of a read answers when a file cannot be read: read it again, give up, or go on without it.
enum class ReadAnswer { Retry, Cancel, Ignore };
