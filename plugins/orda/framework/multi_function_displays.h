// The display units' main object: every screen, made once, and the four units in the order
// CODU, CIDU, FOIDU, FOODU with their start-up layout; display select pushes rearrange them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "plugins/orda/framework/multi_function_display.h"

class ISystem;
class EicasScreen;
struct DisplayInfo;

class MultiFunctionDisplays {
public:
    enum Unit : int32_t { kCODU = 0, kCIDU = 1, kFOIDU = 2, kFOODU = 3, kUnitCount = 4 };

    explicit MultiFunctionDisplays(ISystem* system);
    ~MultiFunctionDisplays();
    MultiFunctionDisplays(const MultiFunctionDisplays&) = delete;
    MultiFunctionDisplays& operator=(const MultiFunctionDisplays&) = delete;

    /// Every placement's Simulate, unit by unit, A before B; simulation thread.
    void Simulate(float dt);
    /// Draws the unit of display types 1..4; other types draw nothing. Render thread.
    void Draw(const DisplayInfo& display);
    /// A display select button 1..5 (3 and 4 change nothing); any thread.
    void Select(int32_t button);

    MultiFunctionDisplay& GetUnit(Unit unit) { return units_[unit]; }

    // The screens, for tests and for the layout rules.
    const std::shared_ptr<MultiFunctionDisplayScreen>& PfdFirstOfficer() const { return pfdFirstOfficer_; }
    const std::shared_ptr<MultiFunctionDisplayScreen>& PfdCaptain() const { return pfdCaptain_; }
    const std::shared_ptr<MultiFunctionDisplayScreen>& AuxOne() const { return auxOne_; }
    const std::shared_ptr<MultiFunctionDisplayScreen>& AuxTwo() const { return auxTwo_; }
    const std::shared_ptr<MultiFunctionDisplayScreen>& NdFirstOfficer() const { return ndFirstOfficer_; }
    const std::shared_ptr<MultiFunctionDisplayScreen>& NdCaptain() const { return ndCaptain_; }
    std::shared_ptr<MultiFunctionDisplayScreen> Eicas() const;
    const std::shared_ptr<MultiFunctionDisplayScreen>& Sys() const { return sys_; }

private:
    bool EngineDisplayOnCaptainSide() const;
    void ShowSystems();
    void MoveEngineDisplay();

    // Screens in the order they are made; released last to first.
    std::shared_ptr<MultiFunctionDisplayScreen> pfdFirstOfficer_;
    std::shared_ptr<MultiFunctionDisplayScreen> pfdCaptain_;
    std::shared_ptr<MultiFunctionDisplayScreen> auxOne_;
    std::shared_ptr<MultiFunctionDisplayScreen> auxTwo_;
    std::shared_ptr<MultiFunctionDisplayScreen> ndFirstOfficer_;
    std::shared_ptr<MultiFunctionDisplayScreen> ndCaptain_;
    std::shared_ptr<EicasScreen> eicas_;
    std::shared_ptr<MultiFunctionDisplayScreen> sys_;

    std::array<MultiFunctionDisplay, kUnitCount> units_;
    // Held across a whole push, so two pushes from the two panels' threads cannot interleave.
    std::mutex selectLock_;
};
