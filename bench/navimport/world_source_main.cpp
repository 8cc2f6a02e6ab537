// navimport_world_source FOLDER: writes the generated world-size X-Plane data set into FOLDER.
#include <cstdio>

#include "bench/navimport/world_source.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    size_t bytes = WorldSource::Write(argv[1]);
    std::printf("%zu bytes compressed in %s\n", bytes, argv[1]);
    return 0;
}
