// The product's name and version as the log, screenshots and crash reports spell them.
#pragma once

constexpr const char* kProductName = "Varnel";
constexpr const char* kProductVersion = "1.0.0";
