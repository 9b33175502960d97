// The benchmarks' reference: a plain read() of a whole file, once the file has settled in the
// page cache.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

// Reads the file in 1 MiB chunks; the bytes read.
inline long long RawRead(const std::string& path)
{
    constexpr size_t kReadChunk = 1 << 20;
    static std::unique_ptr<char[]> chunk(new char[kReadChunk]);
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    long long total = 0;
    for (ssize_t got; (got = ::read(fd, chunk.get(), kReadChunk)) > 0;) total += got;
    ::close(fd);
    return total;
}

// The file as a writer left it sits in the page cache in small pieces; drop it and read it
// once, so that both sides of a ratio read what readahead brought in.
inline void Settle(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) std::abort();
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
    RawRead(path);
}
