// The scenery extractor's interface, handed out as data block 64.
#pragma once

#include <atomic>
#include <string>

class NavigationDatabase;

class IGleanix {
public:
    /// Reads every BGL file below the folder into the database (through its virtual
    /// operations). The caller holds the database lock. False when the folder can not be listed.
    virtual bool Extract(std::string folder, NavigationDatabase* database) = 0;
    /// Extract that gives up (false) soon after cancel becomes true: it is checked per file and
    /// per block of records, so a shut-down does not wait for thousands of files.
    virtual bool ExtractCancellable(std::string folder, NavigationDatabase* database,
                                    const std::atomic<bool>* cancel) = 0;

protected:
    ~IGleanix() = default;
};

/// Block 64: GetData(64, &pointer) stores an IGleanix pointer.
using DataGleanix = IGleanix*;
