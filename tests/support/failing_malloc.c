// Preloaded into the tool to make one allocation fail, as memory that runs
// out at the worst moment would:
//   ZOLVO_FAIL_ALLOCATION=N       the Nth allocation after start fails (ENOMEM)
//   ZOLVO_COUNT_ALLOCATIONS_TO=F  F gets the number of allocations made
// Both variables and LD_PRELOAD are taken out of the environment at start, so
// the shells the tool starts allocate as usual.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* old, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

static unsigned long made;
static unsigned long failAt;
static char countPath[4096];

__attribute__((constructor)) static void takeSettings(void) {
    const char* at = getenv("ZOLVO_FAIL_ALLOCATION");
    if (at != NULL) {
        failAt = strtoul(at, NULL, 10);
    }
    const char* path = getenv("ZOLVO_COUNT_ALLOCATIONS_TO");
    if (path != NULL && strlen(path) < sizeof countPath) {
        strcpy(countPath, path);
    }
    unsetenv("ZOLVO_FAIL_ALLOCATION");
    unsetenv("ZOLVO_COUNT_ALLOCATIONS_TO");
    unsetenv("LD_PRELOAD");
    made = 0;
}

// Reached by a normal end of the process only, which is all that counting needs.
__attribute__((destructor)) static void writeCount(void) {
    if (countPath[0] == '\0') {
        return;
    }
    const int fd = open(countPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        char digits[32];
        const int length = snprintf(digits, sizeof digits, "%lu\n", made);
        if (write(fd, digits, (size_t)length) != length) {
            unlink(countPath);
        }
        close(fd);
    }
}

static int fails(void) {
    if (++made != failAt) {
        return 0;
    }
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t size) { return fails() ? NULL : __libc_malloc(size); }
void* calloc(size_t count, size_t size) { return fails() ? NULL : __libc_calloc(count, size); }
void* realloc(void* old, size_t size) { return fails() ? NULL : __libc_realloc(old, size); }
void* memalign(size_t alignment, size_t size) { return fails() ? NULL : __libc_memalign(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
int posix_memalign(void** result, size_t alignment, size_t size) {
    void* memory = memalign(alignment, size);
    if (memory == NULL) {
        return ENOMEM;
    }
    *result = memory;
    return 0;
}
