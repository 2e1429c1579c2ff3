// Files the host writes (saved scenarios, traces, pictures, call logs) are
// written whole or not at all: into a temporary file beside the target,
// flushed to the disk, and renamed over the old file only when complete. A
// failed write leaves the old file as it was and no temporary behind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sim/host.h"

namespace sim {
namespace {

// Bytes the disk still takes, for tests that stand in a full disk; negative
// for no limit.
long long& diskSpace() {
    static long long n = -1;
    return n;
}

struct Sink {
    int fd = -1;
};

// The stream's writes go to the descriptor; with a disk limit set, a write
// beyond it stores what fits and fails with ENOSPC, as a full disk does.
ssize_t sinkWrite(void* cookie, const char* buf, size_t size) {
    Sink* s = static_cast<Sink*>(cookie);
    size_t n = size;
    long long& room = diskSpace();
    if (room >= 0 && (long long)n > room) n = (size_t)room;
    size_t done = 0;
    while (done < n) {
        ssize_t w = ::write(s->fd, buf + done, n - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return done ? (ssize_t)done : -1;
        }
        done += (size_t)w;
    }
    if (room >= 0) room -= (long long)done;
    if (done < size) {
        errno = ENOSPC;
        return done ? (ssize_t)done : -1;
    }
    return (ssize_t)done;
}

int sinkClose(void* cookie) {
    Sink* s = static_cast<Sink*>(cookie);
    int rc = s->fd >= 0 ? ::close(s->fd) : 0;
    delete s;
    return rc;
}

}  // namespace

void setDiskSpace(long long bytes) { diskSpace() = bytes; }

FileWrite::FileWrite(const std::string& path) : path_(path) {
    // A device or pipe (/dev/stdout, a fifo) cannot be replaced: it is
    // written as it is.
    struct stat target;
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
        f_ = fopen(path.c_str(), "w");
        if (!f_) error_ = strerror(errno);
        direct_ = true;
        return;
    }
    std::string dir = ".";
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) dir = slash == 0 ? std::string("/") : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        error_ = "not a file name";
        return;
    }
    // The temporary ends in the file's own name, so that a writer that goes
    // by the extension (a picture's format) sees the right one.
    std::string tmpl = (dir == "/" ? std::string() : dir) + "/.tmp-XXXXXX-" + name;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), (int)name.size() + 1);
    if (fd < 0) {
        error_ = strerror(errno);
        return;
    }
    temp_ = buf.data();
    // The file keeps the permissions of the one it replaces, or gets those a
    // plain create would give it.
    struct stat old;
    mode_t mode;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd, mode);
    Sink* s = new Sink;
    s->fd = fd;
    cookie_io_functions_t io = {nullptr, sinkWrite, nullptr, sinkClose};
    f_ = fopencookie(s, "w", io);
    if (!f_) {
        error_ = strerror(errno);
        ::close(fd);
        delete s;
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

FileWrite::~FileWrite() {
    if (f_) fclose(f_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void FileWrite::release() {
    if (!f_) return;
    if (fflush(f_) != 0 || ferror(f_)) failed_ = errno ? errno : EIO;
    fclose(f_);
    f_ = nullptr;
}

bool FileWrite::commit() {
    if (direct_) {
        bool ok = error_.empty() && !failed_;
        if (f_) {
            if (fflush(f_) != 0 || ferror(f_)) ok = false;
            if (fclose(f_) != 0) ok = false;
            f_ = nullptr;
        }
        if (!ok && error_.empty()) error_ = strerror(errno ? errno : EIO);
        return ok;
    }
    if (temp_.empty()) return false;
    int err = failed_;
    if (f_) {
        errno = 0;
        if (fflush(f_) != 0 || ferror(f_)) err = errno ? errno : EIO;
        if (fclose(f_) != 0 && !err) err = errno ? errno : EIO;
        f_ = nullptr;
    }
    if (!err) {
        // Flushed to the disk before it takes the old file's place, so that a
        // crash leaves one or the other whole.
        int fd = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) err = errno ? errno : EIO;
        if (fd >= 0) ::close(fd);
    }
    if (!err && ::rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        error_ = strerror(err);
        ::unlink(temp_.c_str());
        temp_.clear();
        return false;
    }
    temp_.clear();
    return true;
}

}  // namespace sim
