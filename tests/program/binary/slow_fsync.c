/* Preloaded into a program under test: every fsync and fdatasync waits SLOW_FSYNC_MS milliseconds
 * (20 when unset) before it runs, as on a slow phone's flash. With SLOW_FSYNC_REPORT=NAME, each
 * rename onto a file called NAME that succeeds is reported on stderr as one whole line,
 * "slow_fsync: NAME replaced", so a test knows how many writes were complete at each line it reads. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static void Wait(void) {
    const char* text = getenv("SLOW_FSYNC_MS");
    long ms = text ? atol(text) : 20;
    struct timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

int fsync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    Wait();
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int) = 0;
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    Wait();
    return real(fd);
}

static int NamesWatchedFile(const char* path) {
    const char* watched = getenv("SLOW_FSYNC_REPORT");
    if (!watched || !*watched) return 0;
    const char* name = strrchr(path, '/');
    return strcmp(name ? name + 1 : path, watched) == 0;
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*) = 0;
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    int result = real(from, to);
    if (result == 0 && NamesWatchedFile(to)) {
        char line[256];
        int n = snprintf(line, sizeof line, "slow_fsync: %s replaced\n", getenv("SLOW_FSYNC_REPORT"));
        if (n > 0 && (size_t)n < sizeof line && write(2, line, (size_t)n) < 0) {
        }
    }
    return result;
}
