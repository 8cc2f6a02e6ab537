// Key processing of a unit: page keys, paging, EXEC, and the scratchpad with its messages.
#include <utility>

#include "plugins/kov/pages/i_core.h"
#include "plugins/kov/pages/message.h"
#include "plugins/kov/pages/page.h"
#include "plugins/kov/pages/page_factory.h"
#include "plugins/kov/pages/validators.h"
#include "varnel/pex_key.h"
#include "varnel/pex_unit.h"

namespace {

constexpr size_t kScratchpadLength = 24;

bool PageKey(int32_t key, PEX::PageId* id) {
    switch (key) {
        case kPEXKeyInitRef: *id = PEX::kPageIndex; return true;
        case kPEXKeyRoute: *id = PEX::kPageRoute; return true;
        case kPEXKeyDepArr: *id = PEX::kPageDepArr; return true;
        case kPEXKeyVNAV: *id = PEX::kPageVNAV; return true;
        case kPEXKeyFix: *id = PEX::kPageFix; return true;
        case kPEXKeyLegs: *id = PEX::kPageLegs; return true;
        case kPEXKeyHold: *id = PEX::kPageHold; return true;
        case kPEXKeyKOVComm: *id = PEX::kPageKOVComm; return true;
        case kPEXKeyProgress: *id = PEX::kPageProgress; return true;
        case kPEXKeyMenu: *id = PEX::kPageMenu; return true;
        case kPEXKeyN1Limit: *id = PEX::kPageN1Limit; return true;
        default: return false;
    }
}

}  // namespace

void PEXUnit::ProcessKey(int32_t key) {
    if (currentPage) {
        currentPage->HandleKey(key);
        // A SEL DESIRED answer belongs to the one key it came back with; one the page did not
        // take must not answer a later, unrelated entry.
        currentPage->selectedObject = nullptr;
    }

    PEX::PageId pageId;
    if (PageKey(key, &pageId)) {
        PEX::OpenPage(this, pageId);
        return;
    }
    if (key >= kPEXKeyLetterA && key <= kPEXKeyLetterA + 25) {
        AppendCharacter(static_cast<char>(key));
        return;
    }
    if (key >= kPEXKeyDigit0 && key <= kPEXKeyDigit0 + 9) {
        AppendCharacter(static_cast<char>(key));
        return;
    }
    switch (key) {
        case kPEXKeyInop: ShowMessage(PEX::kMessageKeyFunctionInop); break;
        case kPEXKeyPrevPage:
            if (currentPage) {
                if (currentPage->pageNumber > 1) --currentPage->pageNumber;
                currentPage->Render(currentPage->pageNumber);
            }
            break;
        case kPEXKeyNextPage:
            if (currentPage) {
                if (currentPage->pageNumber < currentPage->pageCount) ++currentPage->pageNumber;
                currentPage->Render(currentPage->pageNumber);
            }
            break;
        case kPEXKeyExec:
            // The lamp may be lit by the page's own data (performance); the route is executed
            // only when it is the route that waits.
            if (currentPage && currentPage->execLight) {
                currentPage->execLight = 0;
                if (core && core->RouteAwaitsExec()) core->ExecuteRoute();
            }
            break;
        case kPEXKeyDot: AppendCharacter('.'); break;
        case kPEXKeySpace: AppendCharacter(' '); break;
        case kPEXKeySlash: AppendCharacter('/'); break;
        case kPEXKeyPlusMinus: PlusMinus(); break;
        case kPEXKeyDelete: DeleteKey(); break;
        case kPEXKeyClear: ClearKey(false); break;
        case kPEXKeyClearAll: ClearKey(true); break;
        default: break;  // line select keys belong to the page; unknown codes do nothing
    }
}

void PEXUnit::ShowMessage(int32_t code) {
    std::shared_ptr<PEX::Message> shown = PEX::CreateMessage(code);
    // An unknown code has been logged; an empty message would only hide the scratchpad.
    if (shown->kind != 0) message = std::move(shown);
}

bool PEXUnit::ValidateEntry(int32_t format) {
    if (PEX::IsValidEntry(scratchpadText, format)) return true;
    ShowMessage(PEX::kMessageInvalidEntry);
    return false;
}

void PEXUnit::ClearScratchpad() { scratchpadText.clear(); }

void PEXUnit::AppendCharacter(char c) {
    // A typed character dismisses an entry error together with the entry that caused it.
    if (message && message->kind == 1) {
        message.reset();
        scratchpadText.clear();
    }
    if (scratchpadText.size() < kScratchpadLength) scratchpadText.push_back(c);
}

void PEXUnit::PlusMinus() {
    if (message && message->kind == 1) {
        message.reset();
        scratchpadText.clear();
    }
    if (scratchpadText.empty()) {
        scratchpadText = "-";
    } else if (scratchpadText.back() == '-') {
        scratchpadText.back() = '+';
    } else if (scratchpadText.back() == '+') {
        scratchpadText.back() = '-';
    } else if (scratchpadText.size() < kScratchpadLength) {
        scratchpadText.push_back('-');
    }
}

void PEXUnit::DeleteKey() {
    if (message && message->kind == 1) message.reset();
    scratchpadText = "DELETE";
}

void PEXUnit::ClearKey(bool clearAll) {
    if (message) {
        message.reset();
    } else if (clearAll) {
        scratchpadText.clear();
    } else if (!scratchpadText.empty()) {
        scratchpadText.pop_back();
    }
}
