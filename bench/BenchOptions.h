#pragma once

#include <cstdlib>
#include <cstring>

// Takes "--<name>=N" out of the arguments, before Google Benchmark reads the rest; `fallback`
// without it or for a count that is not positive.
inline int takeCountOption(int& argc, char** argv, const char* option, int fallback) {
    int count = fallback;
    const std::size_t length = std::strlen(option);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, length) == 0) {
            count = std::atoi(argv[i] + length);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    return count > 0 ? count : fallback;
}
