// Reads the overlay's blocks as the proxy in the game opens them, for the end-to-end scripts.
//   zeph_read control              the 128 control bytes as hex on one line
//   zeph_read picture <file.bmp>   writes the picture block's BMP file image to a file
//   zeph_read clearnew             clears NewBitmap, as the proxy does when it takes a picture
// Exit codes: 0 done, 2 usage, 3 the block is not there, 4 the picture is not a readable BMP.
#include "common/shared_layout.h"

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class View {
public:
    explicit View(const char* name) : mapping_(OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name)) {
        if (mapping_)
            data = static_cast<unsigned char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, 0));
        MEMORY_BASIC_INFORMATION info{};
        if (data && VirtualQuery(data, &info, sizeof info))
            size = info.RegionSize;
    }
    ~View() {
        if (data)
            UnmapViewOfFile(data);
        if (mapping_)
            CloseHandle(mapping_);
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    unsigned char* data = nullptr;
    std::size_t size = 0;

private:
    HANDLE mapping_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string verb = argv[1];
    if (verb == "control" || verb == "clearnew") {
        View control(zeph::kControlBlockName);
        if (!control.data)
            return 3;
        if (verb == "clearnew") {
            control.data[offsetof(zeph::ControlBlock, NewBitmap)] = 0;
            return 0;
        }
        for (std::size_t i = 0; i < zeph::kControlBlockSize; ++i)
            std::printf("%02x", control.data[i]);
        std::printf("\n");
        return 0;
    }
    if (verb == "picture" && argc == 3) {
        View picture(zeph::kPictureBlockName);
        if (!picture.data)
            return 3;
        const auto checked = zeph::CheckPicture(picture.data, picture.size);
        if (!checked)
            return 4;
        FILE* out = std::fopen(argv[2], "wb");
        if (!out)
            return 2;
        const bool written = std::fwrite(picture.data, 1, checked->length, out) == checked->length;
        return std::fclose(out) == 0 && written ? 0 : 2;
    }
    return 2;
}
