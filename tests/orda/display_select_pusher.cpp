// A stand-in for the display select panel in scenario tests: each step it looks for the file
// "push.txt" in the working folder and sends the first button number in it as a display select
// push, one per step as a pilot's clicks arrive, rewriting the file with the rest.
#include <cstdio>
#include <string>

#include "varnel/data_display_select.h"
#include "varnel/data_ids.h"
#include "varnel/display_info.h"
#include "varnel/i_system.h"
#include "varnel/plugin_api.h"

namespace {

ISystem* host = nullptr;

}  // namespace

VARNEL_PLUGIN_EXPORT void OnLoad(ISystem* system) {
    host = system;
}

VARNEL_PLUGIN_EXPORT void OnUnload() {
    host = nullptr;
}

VARNEL_PLUGIN_EXPORT void OnSimulationStep(float) {
    FILE* file = std::fopen("push.txt", "r");
    if (file == nullptr || host == nullptr) {
        if (file) std::fclose(file);
        return;
    }
    int button = 0;
    std::string rest;
    const bool read = std::fscanf(file, "%d", &button) == 1;
    for (int c; (c = std::fgetc(file)) != EOF;) rest.push_back(static_cast<char>(c));
    std::fclose(file);
    if (rest.find_first_of("0123456789") == std::string::npos) {
        std::remove("push.txt");
    } else if (FILE* out = std::fopen("push.tmp", "w")) {
        std::fputs(rest.c_str(), out);
        std::fclose(out);
        std::rename("push.tmp", "push.txt");
    }
    if (!read) return;
    DataDisplaySelect push;
    push.button = button;
    host->SetData(kDataDisplaySelect, &push);
}

VARNEL_PLUGIN_EXPORT void OnDraw(DisplayInfo*) {}

VARNEL_PLUGIN_EXPORT bool GetData(int32_t, void**) {
    return false;
}

VARNEL_PLUGIN_EXPORT bool SetData(int32_t, void*) {
    return false;
}
