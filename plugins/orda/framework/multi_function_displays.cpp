// The screens, the start-up layout and the display select rules.
#include "plugins/orda/framework/multi_function_displays.h"

#include "plugins/orda/auxiliary/aux_screen.h"
#include "plugins/orda/eicas/eicas_screen.h"
#include "plugins/orda/nd/nd_screen.h"
#include "plugins/orda/pfd/pfd_screen.h"
#include "plugins/orda/systems/sys_screen.h"
#include "varnel/data_display_select.h"
#include "varnel/display_info.h"

namespace {

// Side indices are handed to the PFD and ND screens. Their panel link reads the captain's block
// for 0 and the first officer's for anything else.
constexpr int32_t kCaptainSide = 0;
constexpr int32_t kFirstOfficerSide = 1;

// Display select panel buttons the units act on; 3 and 4 belong to the panel alone.
constexpr int32_t kDisplaySelectEngineData = 1;
// Buttons 3 and 4 have no case in Select and change nothing here.
constexpr int32_t kDisplaySelectSystems = 2;
constexpr int32_t kDisplaySelectMoveEngine = 5;

}  // namespace

MultiFunctionDisplays::MultiFunctionDisplays(ISystem* system)
    : pfdFirstOfficer_(std::make_shared<PfdScreen>(system, kFirstOfficerSide)),
      pfdCaptain_(std::make_shared<PfdScreen>(system, kCaptainSide)),
      auxOne_(std::make_shared<AuxScreen>(system)),
      auxTwo_(std::make_shared<AuxScreen>(system)),
      ndFirstOfficer_(std::make_shared<NdScreen>(system, kFirstOfficerSide)),
      ndCaptain_(std::make_shared<NdScreen>(system, kCaptainSide)),
      eicas_(std::make_shared<EicasScreen>(system)),
      sys_(std::make_shared<SysScreen>(system)),
      units_{MultiFunctionDisplay(system), MultiFunctionDisplay(system), MultiFunctionDisplay(system),
             MultiFunctionDisplay(system)} {
    // Each screen object is made once and shared by reference. FOIDU starts with the first
    // officer's ND in both slots in full-A mode, so B, though not drawn, is what ShowSystems puts
    // back into A when the systems page is removed.
    units_[kCODU].SetSlots({auxTwo_, pfdCaptain_, Orda::kSplitThirdA});
    units_[kCIDU].SetSlots({ndCaptain_, eicas_, Orda::kSplitHalves});
    units_[kFOIDU].SetSlots({ndFirstOfficer_, ndFirstOfficer_, Orda::kSplitFullA});
    units_[kFOODU].SetSlots({pfdFirstOfficer_, auxOne_, Orda::kSplitTwoThirdsA});
}

MultiFunctionDisplays::~MultiFunctionDisplays() {
    // Units are emptied first so their slots drop their references. The member references are then
    // released in reverse order of creation.
    for (auto& unit : units_) unit.SetSlots({});
    sys_.reset();
    eicas_.reset();
    ndCaptain_.reset();
    ndFirstOfficer_.reset();
    auxTwo_.reset();
    auxOne_.reset();
    pfdCaptain_.reset();
    pfdFirstOfficer_.reset();
}

// Converts the EicasScreen pointer to the base screen type.
std::shared_ptr<MultiFunctionDisplayScreen> MultiFunctionDisplays::Eicas() const {
    return eicas_;
}

void MultiFunctionDisplays::Simulate(float dt) {
    for (auto& unit : units_) unit.Simulate(dt);
}

void MultiFunctionDisplays::Draw(const DisplayInfo& display) {
    // The offset indexes units_, so the display types must run in the same order as Unit, e.g. the
    // FOIDU type gives index 2.
    if (display.type < kDisplayCODU || display.type > kDisplayFOODU) return;
    units_[display.type - kDisplayCODU].Draw(display);
}

void MultiFunctionDisplays::Select(int32_t button) {
    // Held for the whole read-modify-write of the slots, so ShowSystems and MoveEngineDisplay from
    // two pushes cannot interleave.
    std::lock_guard<std::mutex> guard(selectLock_);
    switch (button) {
        case kDisplaySelectEngineData: eicas_->ToggleSecondaryData(); break;
        case kDisplaySelectSystems: ShowSystems(); break;
        case kDisplaySelectMoveEngine: MoveEngineDisplay(); break;
        default: break;
    }
}

bool MultiFunctionDisplays::EngineDisplayOnCaptainSide() const {
    // Compares pointers only: true exactly when CIDU's B slot holds the EICAS object.
    return units_[kCIDU].GetSlots().b == eicas_;
}

// Example from start-up: EICAS is on CIDU, so FOIDU is chosen and A becomes the systems page in
// halves, giving SYS | ND. A second push finds SYS in A, copies B (ND) back into A and returns to
// full A. If A and B held the same screen beforehand, that screen is what comes back.
void MultiFunctionDisplays::ShowSystems() {
    const bool captainSide = EngineDisplayOnCaptainSide();
    MultiFunctionDisplay& unit = units_[captainSide ? kFOIDU : kCIDU];
    MultiFunctionDisplay::Slots slots = unit.GetSlots();
    // The captain's inboard unit shows the page on its right, the first officer's on its left.
    std::shared_ptr<MultiFunctionDisplayScreen>& target = captainSide ? slots.a : slots.b;
    std::shared_ptr<MultiFunctionDisplayScreen>& other = captainSide ? slots.b : slots.a;
    if (target != sys_) {
        target = sys_;
        slots.splitMode = Orda::kSplitHalves;
    } else {
        target = other;
        slots.splitMode = Orda::kSplitFullA;
    }
    unit.SetSlots(std::move(slots));
}

void MultiFunctionDisplays::MoveEngineDisplay() {
    // From start-up, CIDU goes to ND | ND in full A and FOIDU becomes EICAS | ND in halves. The
    // else branch restores exactly the start-up pair. Each unit changes under its own lock, one
    // after the other.
    if (EngineDisplayOnCaptainSide()) {
        units_[kCIDU].SetSlotB(ndCaptain_, Orda::kSplitFullA);
        units_[kFOIDU].SetSlotA(eicas_, Orda::kSplitHalves);
    } else {
        units_[kFOIDU].SetSlotA(ndFirstOfficer_, Orda::kSplitFullA);
        units_[kCIDU].SetSlotB(eicas_, Orda::kSplitHalves);
    }
}
