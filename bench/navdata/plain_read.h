// The yardstick of the cache read: the file's bytes read into a fresh buffer, nothing more.
#pragma once

#include <cstddef>
#include <string>

/// Bytes read; 0 when the file can not be opened.
size_t PlainRead(const std::string& path);
