// A block opened by name as the proxy opens it: full access, a view of the whole mapping. `size`
// is how much of the view can be read (the mapping's size rounded up to whole pages).
#pragma once

#include <windows.h>

#include <cstddef>

class NamedView {
public:
    explicit NamedView(const char* name) : mapping_(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name)) {
        if (mapping_ == nullptr)
            return;
        view = static_cast<unsigned char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        MEMORY_BASIC_INFORMATION info{};
        if (view != nullptr && VirtualQuery(view, &info, sizeof info) != 0)
            size = info.RegionSize;
    }
    ~NamedView() {
        if (view != nullptr)
            UnmapViewOfFile(view);
        if (mapping_ != nullptr)
            CloseHandle(mapping_);
    }
    NamedView(const NamedView&) = delete;
    NamedView& operator=(const NamedView&) = delete;

    explicit operator bool() const { return view != nullptr && size != 0; }
    // The other process writes at any time: every access is a real one.
    volatile unsigned char& operator[](std::size_t i) {
        return static_cast<volatile unsigned char*>(view)[i];
    }

    unsigned char* view = nullptr;
    std::size_t size = 0;

private:
    HANDLE mapping_;
};
