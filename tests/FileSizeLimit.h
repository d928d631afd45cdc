// Writes that fail as on a full disk, for the tests of what a failed write leaves behind.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace Engine::Testing {

/// While it lives (or until Lift), a write that would make a file of this process larger than the
/// limit fails with EFBIG instead of raising SIGXFSZ: the process's writes fail as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t aBytes) {
        if (::getrlimit(RLIMIT_FSIZE, &mSaved) != 0) throw std::runtime_error("cannot read the file-size limit");
        mHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = mSaved;
        limited.rlim_cur = aBytes;
        if (::setrlimit(RLIMIT_FSIZE, &limited) != 0) {
            std::signal(SIGXFSZ, mHandler);
            throw std::runtime_error("cannot set the file-size limit");
        }
        mActive = true;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    /// Puts the limit and the signal's handler back as they were.
    void Lift() {
        if (!mActive) return;
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mHandler);
        mActive = false;
    }

private:
    rlimit mSaved{};
    void (*mHandler)(int) = SIG_DFL;
    bool mActive = false;
};

}  // namespace Engine::Testing
