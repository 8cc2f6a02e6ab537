// The six entry points every plug-in library exports, by their plain names.
#pragma once

#include <cstdint>

#include "varnel/display_info.h"

class ISystem;

#define VARNEL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using OnLoadFn = void (*)(ISystem* system);
using OnUnloadFn = void (*)();
using OnSimulationStepFn = void (*)(float dt);
using OnDrawFn = void (*)(DisplayInfo* info);
using GetDataFn = bool (*)(int32_t id, void** out);
using SetDataFn = bool (*)(int32_t id, void* payload);
