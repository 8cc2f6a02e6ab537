// Base of every control display unit page: the screen image it renders into, its unit, and
// helpers to write line records. Pages run on the simulation thread with the unit's page lock
// held exclusively.
#pragma once

#include <cstdint>
#include <string>

#include "varnel/data_pex.h"

class NavObject;
class PEXUnit;

namespace PEX {

/// Default attributes: white characters on black.
constexpr int32_t kColourWhite = 0;
constexpr int32_t kColourBlack = 1;
constexpr int32_t kColourGreen = 6;

/// Record of row r (0..5) in each column of the screen.
constexpr int LeftRecord(int row) { return row; }
constexpr int RightRecord(int row) { return 6 + row; }
constexpr int CentreRecord(int row) { return 12 + row; }
constexpr int CentreLeftRecord(int row) { return 18 + row; }
constexpr int CentreRightRecord(int row) { return 24 + row; }

/// Row 0..5 of a left line select key (22-27), else -1.
int LeftLineSelectRow(int32_t key);
/// Row 0..5 of a right line select key (28-33), else -1.
int RightLineSelectRow(int32_t key);

class Page : public DataPEX {
public:
    explicit Page(PEXUnit* unit);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Slot order: HandleKey, Render, then the destructor.
    /// Sees every key the unit processes, before the unit's own handling.
    virtual void HandleKey(int32_t key) = 0;
    /// Rebuilds the whole screen image for a sub-page (from 1).
    virtual void Render(int32_t page) = 0;
    virtual ~Page() = default;

    PEXUnit* unit;
    /// Answer of the SEL DESIRED page waiting for this page's next key; null when none.
    NavObject* selectedObject = nullptr;

protected:
    /// Empties label and text of the 30 records and the title text.
    void Clear();
    void SetTitle(const std::string& title);
    void SetLabel(int record, const std::string& label);
    /// Appends characters to a record's text with one set of attributes; characters past the
    /// attribute columns are dropped.
    void Append(int record, const std::string& text, bool small = false,
                int32_t textColour = kColourWhite, int32_t backColour = kColourBlack);
};

}  // namespace PEX
