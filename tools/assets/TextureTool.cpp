// bg-textures OUTPUT_DIR
//
// Paints the textures of the board's materials (BoardTextures) and writes one PNG per
// texture into OUTPUT_DIR. The output depends on nothing but this program's code.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <string>

#include "BoardTextures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bg-textures OUTPUT_DIR\n");
        return 2;
    }
    for (const bg::assets::TextureImage& texture : bg::assets::MakeBoardTextures()) {
        const std::string path = std::string(argv[1]) + "/" + texture.name + ".png";
        if (stbi_write_png(path.c_str(), texture.width, texture.height, texture.channels,
                           texture.pixels.data(), texture.width * texture.channels) == 0) {
            std::fprintf(stderr, "bg-textures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
