// One load of the generated world set in a process of its own, for timing whole processes
// from outside (/usr/bin/time -v, or a runner that pairs two commands): what a fresh start
// pays, page faults and all.
//   navdata_load generate DIR   writes the set under DIR and the cache DIR/text/bin.nd
//   navdata_load text DIR       the text files
//   navdata_load cache DIR      the cache
//   navdata_load plain DIR      the cache's bytes read into a buffer, nothing more
//   navdata_load scenery DIR    the scenery extraction
//   navdata_load start DIR      nothing: what every mode pays to start the process
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bench/navdata/plain_read.h"
#include "bench/navdata/world_data.h"
#include "plugins/gleanix/gleanix.h"
#include "plugins/kov/navdata/binary_cache.h"
#include "plugins/kov/navdata/nd_loader_vas_kov.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/debug/debug.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s generate|text|cache|plain|scenery|start DIR\n", argv[0]);
        return 2;
    }
    SilenceLog();
    const std::string mode = argv[1];
    const std::string root = argv[2];
    const std::string text = root + "/text/";
    const std::string scenery = root + "/scenery/";
    const std::string cache = text + "bin.nd";
    auto database = std::make_unique<NavigationDatabaseImpl>(scenery, text, std::make_shared<NDLoaderVasKOV>());
    size_t count = 0;
    if (mode == "generate") {
        mkdir(root.c_str(), 0755);
        mkdir(text.c_str(), 0755);
        mkdir(scenery.c_str(), 0755);
        WorldData::Write(text, scenery);
        Gleanix gleanix;
        gleanix.Extract(scenery, database.get());
        database->loader->LoadDatabase(text.c_str(), database.get());
        if (!BinaryCache::Write(database.get(), cache)) return 1;
        count = database->GetObjects().size();
    } else if (mode == "text") {
        if (!database->loader->LoadDatabase(text.c_str(), database.get())) return 1;
        count = database->GetObjects().size();
    } else if (mode == "cache") {
        if (!BinaryCache::Read(database.get(), cache)) return 1;
        count = database->GetObjects().size();
    } else if (mode == "plain") {
        count = PlainRead(cache);
    } else if (mode == "scenery") {
        Gleanix gleanix;
        if (!gleanix.Extract(scenery, database.get())) return 1;
        count = database->GetObjects().size();
    } else if (mode != "start") {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("%s: %zu\n", mode.c_str(), count);
    // The process ends here: freeing the database object by object is no part of a load.
    std::fflush(stdout);
    _exit(0);
}
