#include "paint/project/SpillFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

error FromErrno(int code) {
    return code == ENOMEM ? eOutOfMemory : eFileReadWriteError;
}

} // namespace

CSpillFile::~CSpillFile() {
    if (m_nFD >= 0) {
        (void)::close(m_nFD);
    }
}

error CSpillFile::Open() {
    const char* folder = std::getenv("TMPDIR");
    if (!folder || !*folder) {
        folder = "/tmp";
    }
    m_nFD = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_nFD >= 0) {
        return eNoError;
    }
    if (errno == ENOMEM) {
        return eOutOfMemory;
    }
    // A file system without nameless files: a named one, unlinked at once.
    char path[PATH_MAX];
    const int length = std::snprintf(path, sizeof path, "%s/daublin-spill-XXXXXX", folder);
    if (length < 0 || size_t(length) >= sizeof path) {
        return eFileReadWriteError;
    }
    m_nFD = ::mkostemp(path, O_CLOEXEC);
    if (m_nFD < 0) {
        return FromErrno(errno);
    }
    (void)::unlink(path);
    return eNoError;
}

error CSpillFile::WriteAt(int64_t at, const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t wrote = ::pwrite(m_nFD, p, n, off_t(at));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return wrote < 0 ? FromErrno(errno) : eFileReadWriteError;
        }
        p += wrote;
        at += wrote;
        n -= size_t(wrote);
    }
    return eNoError;
}

error CSpillFile::ReadAt(int64_t at, void* data, size_t n) {
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t got = ::pread(m_nFD, p, n, off_t(at));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return eFileReadWriteError;
        }
        p += got;
        at += got;
        n -= size_t(got);
    }
    return eNoError;
}
