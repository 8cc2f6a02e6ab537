// The scenery extractor's interface, handed out as data block 64.
#pragma once

#include <string>

class NavigationDatabase;

class IGleanix {
public:
    /// Reads every BGL file below the folder into the database (through its virtual
    /// operations). The caller holds the database lock. False when the folder can not be listed.
    virtual bool Extract(std::string folder, NavigationDatabase* database) = 0;

protected:
    ~IGleanix() = default;
};

/// Block 64: GetData(64, &pointer) stores an IGleanix pointer.
using DataGleanix = IGleanix*;
