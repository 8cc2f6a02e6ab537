// A thin layer over the operating system's file handles, each failure logged in fixed words,
// plus whole-file read/write, folder listing and the per-user folder (Documents/Varnel).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A file handle. Destroying a File closes what is open.
class File {
public:
    /// Operating-system descriptor, -1 when closed.
    int handle = -1;
    /// The last path opened.
    std::string path;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    /// Opens an existing file for reading.
    virtual bool OpenForRead(const std::string& filePath);
    /// Creates the file for writing, replacing an existing one (with a warning).
    virtual bool Create(const std::string& filePath);
    /// Opens for writing at the end, creating the file if missing.
    virtual bool OpenForAppend(const std::string& filePath);
    /// False if nothing was open.
    virtual bool Close();
    /// Bytes read; 0 on failure.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    /// Sets the position from the start of the file.
    virtual bool Seek(uint64_t offset) = 0;
    /// Bytes written, or -1.
    virtual int32_t Write(const void* buffer, uint32_t count) = 0;

    bool IsOpen() const { return handle >= 0; }

protected:
    ~File();
};

/// A File read and written directly on its handle, without buffering of its own.
class FileDirect : public File {
public:
    FileDirect() = default;
    ~FileDirect() = default;

    uint32_t Read(void* buffer, uint32_t count) override;
    bool Seek(uint64_t offset) override;
    int32_t Write(const void* buffer, uint32_t count) override;
    /// Size of the open file in bytes, or -1.
    int64_t Size() const;
};

/// The whole file, or nothing (the reason is logged). An empty file gives an empty array.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
/// Writes the bytes as the whole file, replacing it.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteWholeFile(const std::string& path, const void* bytes, size_t size);
/// Replaces the file with the bytes so that a crash or power loss at any moment leaves either
/// the old file or the new one: writes a temporary file beside it, flushes it to disk, renames it
/// over the old one and flushes the folder. The reason of a failure is logged; the old file stays.
bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t size);
/// Appends folder + "/" + name for every file, sorted by name; sub-folders only when recursive.
bool ListFiles(const std::string& folder, std::vector<std::string>* files, bool recursive);
/// The user's documents folder, or empty (logged).
std::string GetDocumentsFolder();
/// Documents/Varnel, without a trailing separator; empty when there is no documents folder.
std::string GetUserFolder();
/// The path followed by a separator.
std::string AppendSeparator(const std::string& path);
/// True when the path exists and is a folder.
bool IsFolder(const std::string& path);
/// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolders(const std::string& folder);
/// True when the path exists and is not a folder.
bool IsExistingFile(const std::string& path);
