#pragma once
// The bytes the process has read by read calls so far, page cache hits included; -1 where
// the kernel does not say. What a step read is the difference across it.
#include <cstdio>
#include <cstring>

inline long long test_bytes_read()
{
    std::FILE *f = std::fopen("/proc/self/io", "r");
    if (!f)
        return -1;
    char key[32];
    long long value = 0, found = -1;
    while (found < 0 && std::fscanf(f, "%31s %lld", key, &value) == 2)
        if (std::strcmp(key, "rchar:") == 0)
            found = value;
    std::fclose(f);
    return found;
}
