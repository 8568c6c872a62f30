// A named file mapping backed by the paging file, and at most one view of it: the way every
// program and library here shares a block with another process. It unmaps the view and closes
// the mapping when it goes. Move-only; nothing is allocated on the heap, so a caller may try to
// open a block once per frame.
#pragma once

#include <windows.h>

#include <cstddef>
#include <utility>

namespace vp::win32 {

class NamedMapping {
public:
    NamedMapping() = default;

    // Creates the mapping `name` of `size` bytes, read/write, with `security` (null: the default
    // security of the process token). When the name exists already, that mapping is opened with
    // the size it has, and Existed() says so. Empty on failure.
    static NamedMapping Create(const char* name, DWORD size, SECURITY_ATTRIBUTES* security) {
        NamedMapping m;
        m.handle_ = CreateFileMappingA(INVALID_HANDLE_VALUE, security, PAGE_READWRITE, 0, size, name);
        m.existed_ = m.handle_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
        return m;
    }
    // Opens an existing mapping with `access` (FILE_MAP_...). Empty when there is none or it may
    // not be opened so.
    static NamedMapping Open(const char* name, DWORD access) {
        NamedMapping m;
        m.handle_ = OpenFileMappingA(access, FALSE, name);
        return m;
    }

    ~NamedMapping() { Reset(); }
    NamedMapping(NamedMapping&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), view_(std::exchange(other.view_, nullptr)),
          size_(std::exchange(other.size_, 0)), existed_(std::exchange(other.existed_, false)) {}
    NamedMapping& operator=(NamedMapping&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
            view_ = std::exchange(other.view_, nullptr);
            size_ = std::exchange(other.size_, 0);
            existed_ = std::exchange(other.existed_, false);
        }
        return *this;
    }
    NamedMapping(const NamedMapping&) = delete;
    NamedMapping& operator=(const NamedMapping&) = delete;

    // True while the mapping is open.
    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE handle() const { return handle_; }
    bool Existed() const { return existed_; }

    // Maps a view of the first `bytes` bytes (0: the whole mapping) with `access` (FILE_MAP_...).
    // A view mapped before stays. False when there is no view.
    bool Map(DWORD access, std::size_t bytes = 0) {
        if (view_ == nullptr && handle_ != nullptr) {
            view_ = static_cast<unsigned char*>(MapViewOfFile(handle_, access, 0, 0, bytes));
            MEMORY_BASIC_INFORMATION info{};
            if (view_ != nullptr && VirtualQuery(view_, &info, sizeof info) == sizeof info)
                size_ = info.RegionSize;
        }
        return view_ != nullptr;
    }
    // The view, or null before Map.
    unsigned char* data() const { return view_; }
    // Bytes that can be read from the view: its whole pages (0 when the system could not tell).
    std::size_t size() const { return size_; }

    // Unmaps the view and closes the mapping.
    void Reset() {
        if (view_ != nullptr)
            UnmapViewOfFile(view_);
        if (handle_ != nullptr)
            CloseHandle(handle_);
        handle_ = nullptr;
        view_ = nullptr;
        size_ = 0;
        existed_ = false;
    }

private:
    HANDLE handle_ = nullptr;
    unsigned char* view_ = nullptr;
    std::size_t size_ = 0;
    bool existed_ = false;
};

} // namespace vp::win32
