// The scenery extractor behind block 64: walks a scenery folder, reads every BGL file and
// turns its airports into the database's airports, runways and parking spots. Airports that
// carry a delete record wait in the pending list until every file has been read.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plugins/gleanix/bgl_reader.h"
#include "plugins/gleanix/object_blocks.h"
#include "varnel/i_gleanix.h"
#include "varnel/navigation_database.h"

class Gleanix : public IGleanix {
public:
    Gleanix() = default;
    virtual ~Gleanix() = default;
    Gleanix(const Gleanix&) = delete;
    Gleanix& operator=(const Gleanix&) = delete;

    /// Runs on the caller's thread; the caller holds the database lock.
    bool Extract(std::string folder, NavigationDatabase* database) override;
    bool ExtractCancellable(std::string folder, NavigationDatabase* database,
                            const std::atomic<bool>* cancel) override;

    /// Reads one file into the database (or the pending list); false when the file failed.
    bool ReadFile(const std::string& path, const std::string& displayPath, NavigationDatabase* database);
    /// The conversion of a loaded reader's airports (exposed for the fuzz target).
    void ConvertAirports(const BglReader& reader, NavigationDatabase* database);
    /// Merges the pending airports into the database and empties the list.
    void ApplyPending(NavigationDatabase* database);

    struct PendingEntry {
        std::unique_ptr<Airport> airport;
        bool hasDelete = false;
        uint8_t deleteBits = 0;
        std::vector<std::string> deletedStarts;
    };
    std::vector<PendingEntry> pending;

    /// Held for the whole of Extract, so unloading the plug-in can wait for an extraction that
    /// another plug-in's start-up thread is running.
    std::mutex extracting;
    /// Set by the plug-in's unload, so a running extraction stops instead of being waited for.
    std::atomic<bool> unloading{false};

private:
    /// Where the airports, runways and parking spots of a load are laid out.
    ObjectBlocks blocks;
    /// Holds each file while it is read; kept from file to file.
    FileBuffer fileBuffer;
    bool Stopped() const;
    const std::atomic<bool>* callerCancel = nullptr;
};

/// The navaids of one file by ident; of several with one ident, the last in the file.
class IlsIndex {
public:
    explicit IlsIndex(const std::vector<BglNavaidEntry>& navaids);
    /// Null when no navaid has the ident (or it is empty).
    const BglNavaidEntry* Find(const std::string& ident) const;

private:
    std::vector<const BglNavaidEntry*> sorted;  ///< by ident, then last in the file first
};

/// Fills an airport (new or existing) from a scenery entry. Runways and parking spots are
/// appended, or replace one of the airport's with the same ident, so converting the same
/// airport twice leaves one of each. index is the database's object count now; an existing
/// airport keeps its own. New runways and parking spots come from blocks.
void ConvertAirport(const BglAirportEntry& entry, const IlsIndex& navaids, uint32_t index, Airport* airport,
                    ObjectBlocks* blocks);
