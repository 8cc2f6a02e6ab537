// bgl_writer: writes the scenery of an airports.json file as one BGL file.
//   bgl_writer <airports.json> <output.bgl>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/bgl_writer/sample_scenery.h"

// Exits with 2 on a wrong argument count and with 1 when the input can not be read, can not be
// turned into records or the output can not be written; 0 comes only after the whole image has
// been written.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <airports.json> <output.bgl>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bgl_writer: can not read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    // The whole file is copied into memory, since FromJson takes the complete text in one string.
    text << in.rdbuf();
    Bgl::File file;
    std::string error;
    if (!SampleScenery::FromJson(text.str(), &file, &error)) {
        std::fprintf(stderr, "bgl_writer: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!Bgl::WriteFile(file, argv[2])) {
        std::fprintf(stderr, "bgl_writer: can not write %s\n", argv[2]);
        return 1;
    }
    // The navaid count is the total of ILS entries over all airports, since each one becomes one
    // navaid record.
    std::printf("bgl_writer: %zu airports, %zu navaids -> %s\n", file.airports.size(), file.navaids.size(), argv[2]);
    return 0;
}
