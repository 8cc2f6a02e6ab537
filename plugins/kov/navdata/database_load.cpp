// The database's load sequence (cache, else scenery then text files, then a fresh cache) and
// the timed, optionally background, procedure loads.
#include <chrono>

#include "plugins/kov/navdata/binary_cache.h"
#include "plugins/kov/navdata/cache_sources.h"
#include "plugins/kov/navdata/navigation_database_impl.h"
#include "shared/debug/debug.h"
#include "shared/file/file.h"
#include "varnel/navigation_database_lock.h"

// Sources are collected before anything is read, so the cache check and the later Write see the
// same listing. The cache is tried only when the scenery folder was listed completely. Otherwise,
// or when Read refuses the cache, the scenery is extracted and the text files are read. A new
// cache is written only when both succeeded.
bool NavigationDatabaseImpl::Load(const GleanixRequest& gleanix) {
    Log(kLogInfo, "KOV DB", "Loading navigation database '%s'", textPath.c_str());
    std::string cachePath = textPath + "bin.nd";
    // What the database would be built from now; a cache built from anything else is stale.
    CacheSources sources;
    bool sceneryListed = CollectCacheSources(primaryPath, textPath, cancel, &sources);
    // On cancel the listing stops early, and the load returns here before any cache or file is
    // read.
    if (LoadCancelled()) return false;
    if (sceneryListed && IsExistingFile(cachePath)) {
        Log(kLogInfo, "KOV DB", "Loading binary version");
        if (BinaryCache::Read(this, cachePath, &sources)) {
            Log(kLogInfo, "KOV DB", "Database loaded");
            return true;
        }
        Log(kLogWarning, "KOV DB", "Loading %s failed", cachePath.c_str());
    }
    PrimaryResult primary = LoadPrimary(gleanix);
    if (LoadCancelled()) return false;
    bool primaryLoaded = primary == PrimaryResult::kLoaded;
    if (!primaryLoaded) {
        Log(kLogError, "KOV DB", "Loading primary %s failed", primaryPath.c_str());
        // Without an extractor the load stops. A failed extraction still goes on to the text
        // files.
        if (primary == PrimaryResult::kNoExtractor) return false;
        // The navaids, waypoints and airways do not depend on the scenery: load them anyway,
        // but a cache of a database without the scenery airports would hide them for good.
        Log(kLogWarning, "KOV DB",
            "Scenery folder %s could not be read: airports, runways and parking spots are missing, "
            "the binary version is not written", primaryPath.c_str());
    }
    Log(kLogInfo, "KOV DB", "Loading text version");
    if (!loader || !loader->LoadDatabase(textPath.c_str(), this)) {
        Log(kLogError, "KOV DB", "Loading %s failed", textPath.c_str());
        return false;
    }
    // The text data stays loaded, but false is returned and no cache is written when the scenery
    // part failed.
    if (!primaryLoaded) return false;
    Log(kLogInfo, "KOV DB", "Generating binary version");
    // The result is not checked: the database is already complete in memory, and the loaded data
    // does not depend on whether the file was written.
    BinaryCache::Write(this, cachePath, sources);
    Log(kLogInfo, "KOV DB", "Database loaded");
    return true;
}

// The database lock is held while the extractor fills the database. The result stays kFailed for
// both a failed and a cancelled extraction; only the failure is logged.
NavigationDatabaseImpl::PrimaryResult NavigationDatabaseImpl::LoadPrimary(const GleanixRequest& gleanix) {
    Log(kLogInfo, "KOV", "Loading primary database.");
    auto start = std::chrono::steady_clock::now();
    NavigationDatabaseLock locked(this);
    IGleanix* extractor = nullptr;
    PrimaryResult result = PrimaryResult::kFailed;
    // An empty request, a request that returns false, and a request that leaves extractor null all
    // count as no extractor.
    if (!gleanix || !gleanix(&extractor) || !extractor) {
        Log(kLogError, "KOV", "Gleanix not available.");
        result = PrimaryResult::kNoExtractor;
    } else if (!extractor->ExtractCancellable(primaryPath, this, cancel)) {
        if (!LoadCancelled()) Log(kLogError, "KOV", "Loading primary database failed.");
    } else {        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        Log(kLogInfo, "KOV", "Loading primary finished in %dms.", static_cast<int>(elapsed.count()));
        result = PrimaryResult::kLoaded;
    }
    return result;
}

void NavigationDatabaseImpl::LoadProcedures(Airport* airport) {
    const ProcedureLoads::Report report = ReadProcedures(airport);
    if (report) report();
}

// Returns the log line as a callable instead of writing it, so the caller decides where it runs:
// LoadProcedures runs it at once, and the async path hands ReadProcedures to procedureThreads.
// Returns nullptr when there is nothing to do: a null airport, procedures already present, or no
// loader.
ProcedureLoads::Report NavigationDatabaseImpl::ReadProcedures(Airport* airport) {
    if (!airport || airport->procedures.load() || !loader) return nullptr;
    auto start = std::chrono::steady_clock::now();
    // The identifier is copied so the report does not read the airport when it runs.
    const std::string ident = airport->ident;
    if (loader->LoadAirportProcedures(textPath.c_str(), airport, this)) {
        std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        const double milliseconds = elapsed.count();
        return [ident, milliseconds]() {
            Log(kLogInfo, "KOV DB", "Procedures for '%s' loaded in %.2fms.", ident.c_str(), milliseconds);
        };
    }
    return [ident]() { Log(kLogInfo, "KOV DB", "Procedures for '%s' not loaded.", ident.c_str()); };
}

void NavigationDatabaseImpl::LoadProceduresAsync(Airport* airport) {
    if (!airport || !loader) return;
    // The file the loader reads: a failed load is tried again once it has changed.
    const std::string file = textPath + "LEVELD_PROC/" + airport->ident + ".xml";
    // The task captures this, which is why the destructor and Unload join procedureThreads before
    // objects are freed.
    procedureThreads.Request(airport, file, [this](Airport* target) { return ReadProcedures(target); });
}
