// Reads the overlay's blocks as the proxy in the game opens them, for the end-to-end scripts.
//   zeph_read control              the 128 control bytes as hex on one line
//   zeph_read picture <file.bmp>   writes the picture block's BMP file image to a file
//   zeph_read clearnew             clears NewBitmap, as the proxy does when it takes a picture
//   zeph_read named <name> <n>     the first n bytes of any named block as hex on one line
// Exit codes: 0 done, 2 usage, 3 the block is not there, 4 the picture is not a readable BMP.
#include "common/shared_layout.h"
#include "win/named_view.h"

#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    const std::string verb = argv[1];
    if (verb == "control" || verb == "clearnew") {
        NamedView control(zeph::kControlBlockName);
        if (!control)
            return 3;
        if (verb == "clearnew") {
            control[offsetof(zeph::ControlBlock, NewBitmap)] = 0;
            return 0;
        }
        for (std::size_t i = 0; i < zeph::kControlBlockSize; ++i)
            std::printf("%02x", unsigned(control[i]));
        std::printf("\n");
        return 0;
    }
    if (verb == "named" && argc == 4) {
        NamedView block(argv[2]);
        const std::size_t n = std::strtoul(argv[3], nullptr, 10);
        if (!block || block.size < n)
            return 3;
        for (std::size_t i = 0; i < n; ++i)
            std::printf("%02x", unsigned(block[i]));
        std::printf("\n");
        return 0;
    }
    if (verb == "picture" && argc == 3) {
        NamedView picture(zeph::kPictureBlockName);
        if (!picture)
            return 3;
        const auto checked = zeph::CheckPicture(picture.view, picture.size);
        if (!checked)
            return 4;
        FILE* out = std::fopen(argv[2], "wb");
        if (!out)
            return 2;
        const bool written = std::fwrite(picture.view, 1, checked->length, out) == checked->length;
        return std::fclose(out) == 0 && written ? 0 : 2;
    }
    return 2;
}
