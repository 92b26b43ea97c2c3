// A slow file system for the folder-scan benchmark, loaded with LD_PRELOAD: every open(2) the program makes
// itself (a song's read; not the listing of folders, nor Qt's opens) waits TUNMILL_OPEN_DELAY_US microseconds
// (default 1000) before it is made, as on a network share.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

namespace {

void delay()
{
    static const long delayUs = [] {
        const char* set = std::getenv("TUNMILL_OPEN_DELAY_US");
        return set != nullptr ? std::atol(set) : 1000L;
    }();
    usleep(useconds_t(delayUs));
}

template <typename Open>
Open realFunction(const char* name)
{
    return reinterpret_cast<Open>(dlsym(RTLD_NEXT, name));
}

// The mode argument exists only when a file may be made.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode_t(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    static const auto real = realFunction<int (*)(const char*, int, ...)>("open");
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    delay();
    return real(path, flags, mode);
}

// What a fortified build calls when the flags are not known at compile time.
int __open_2(const char* path, int flags)
{
    static const auto real = realFunction<int (*)(const char*, int)>("__open_2");
    delay();
    return real(path, flags);
}

}  // extern "C"
