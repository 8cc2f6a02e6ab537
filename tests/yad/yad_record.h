// Comparing whole panel records field by field, so a test sees every change a command made.
#pragma once

#include <ostream>
#include <string>

#include "varnel/data_yad.h"

namespace YadTest {

/// Names of the fields that differ, blank-separated; empty when the records are equal.
std::string Differences(const DataYAD& a, const DataYAD& b);

}  // namespace YadTest
