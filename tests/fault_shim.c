/* Fault injection for the tool's file writing, loaded with LD_PRELOAD: the call named by
 * ASTREKON_FAULT fails with EIO (write and close only on descriptors above 2, so that the
 * tool's messages still reach the terminal; a failed close still closes).  ASTREKON_FAULT=slow
 * makes each write on such a descriptor wait 3 seconds first, so that a test can signal the
 * tool in the middle of writing a file.  Any other value, or none, changes nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int fault_is(const char* name) {
  const char* fault = getenv("ASTREKON_FAULT");
  return fault != NULL && strcmp(fault, name) == 0;
}

ssize_t write(int fd, const void* data, size_t size) {
  ssize_t (*real)(int, const void*, size_t) =
      (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (fd > 2 && fault_is("write")) {
    errno = EIO;
    return -1;
  }
  if (fd > 2 && fault_is("slow")) sleep(3);
  return real(fd, data, size);
}

int fsync(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  if (fault_is("fsync")) {
    errno = EIO;
    return -1;
  }
  return real(fd);
}

int close(int fd) {
  int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const int result = real(fd);
  if (fd > 2 && fault_is("close")) {
    errno = EIO;
    return -1;
  }
  return result;
}

int rename(const char* from, const char* to) {
  int (*real)(const char*, const char*) =
      (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  if (fault_is("rename")) {
    errno = EIO;
    return -1;
  }
  return real(from, to);
}
