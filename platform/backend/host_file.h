// Files of the host, outside the device's file system, through the C library's streams: a C++
// file stream would set up the library's whole locale machinery, half a megabyte of resident
// code, for the small files the device reads and writes at start and at exit.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace ce::backend {

struct HostFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using HostFile = std::unique_ptr<std::FILE, HostFileCloser>;

// fopen with `mode`; null when it cannot be opened.
HostFile OpenHostFile(const std::filesystem::path& file, const char* mode);

// The bytes of `file`; nothing when it cannot be opened or read or is larger than `maxBytes`.
std::optional<std::string> ReadHostFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace ce::backend
