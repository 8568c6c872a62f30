// A block opened by name as the proxy opens it: full access, a view of the whole mapping. `size`
// is how much of the view can be read (the mapping's size rounded up to whole pages).
#pragma once

#include "common/win32/named_mapping.h"

#include <windows.h>

#include <cstddef>

class NamedView {
public:
    explicit NamedView(const char* name)
        : mapping_(vp::win32::NamedMapping::Open(name, FILE_MAP_ALL_ACCESS)) {
        if (mapping_.Map(FILE_MAP_ALL_ACCESS)) {
            view = mapping_.data();
            size = mapping_.size();
        }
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
    vp::win32::NamedMapping mapping_;
};
