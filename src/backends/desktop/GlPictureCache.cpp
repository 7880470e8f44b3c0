// Picture loading.
#include "backends/desktop/GlPictureCache.h"

#include <stb_image.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace bg::platform::desktop {

// Turns picture names into a GL texture and a rectangle within it. The atlas indexes are read
// once, at construction; after that Get answers from its own map, or looks the name up among the
// atlas regions and then as a file of its own. LoadTexture keeps textures by file name, so all
// regions of one atlas share one texture. Failures are kept as well, and textures live until the
// destructor, which needs the GL context.
GlPictureCache::GlPictureCache(std::filesystem::path picturesDir) : dir_(std::move(picturesDir)) {
    ReadAtlasIndexes();
}

GlPictureCache::~GlPictureCache() {
    for (auto& [file, texture] : textures_) {
        glDeleteTextures(1, &texture.id);
    }
}

void GlPictureCache::ReadAtlasIndexes() {
    // With the error code, a pictures directory that cannot be opened gives an empty loop rather
    // than an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, error)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "-atlas.txt";
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // Dropping the four characters of ".txt" pairs "board-atlas.txt" with "board-atlas.png".
        const std::string png = file.substr(0, file.size() - 4) + ".png";
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            AtlasRegion region{png, 0, 0, 0, 0};
            // A line without a name and four integers is skipped. A name listed twice keeps the
            // region read last.
            if (fields >> name >> region.x >> region.y >> region.width >> region.height) {
                regions_[name] = region;
            }
        }
    }
}

const GlPictureCache::Texture& GlPictureCache::LoadTexture(const std::string& file) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        return it->second;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::string path = (dir_ / file).string();
    if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
        engine::Log::Error("picture not found: " + path);
        // The stored id 0 stops later calls from trying the file and logging again.
        return textures_[file] = {0, 0, 0, false};
    }
    // Grey pictures stay grey (with alpha or without): a software rasteriser reads one or two
    // channels faster than four.
    const bool grey = channels <= 2;
    // Three channels are widened to four, with alpha filled in as 255, so such a picture counts as
    // opaque below.
    const int stored = grey ? channels : 4;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, stored);
    if (pixels == nullptr) {
        engine::Log::Error("picture not readable: " + path);
        return textures_[file] = {0, 0, 0, false};
    }
    bool hasAlpha = false;
    if (stored == 2 || stored == 4) {
        // Alpha is the last byte of a texel: bytes 1, 3, 5 with two channels, 3, 7, 11 with four.
        // The scan ends at the first texel that is not opaque.
        for (size_t i = stored - 1; i < static_cast<size_t>(width) * height * stored && !hasAlpha;
             i += stored) {
            hasAlpha = pixels[i] != 255;
        }
    }
    const GLenum format = stored == 1 ? GL_LUMINANCE : stored == 2 ? GL_LUMINANCE_ALPHA : GL_RGBA;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed: a grey picture 5 texels wide has 5-byte rows, where the default
    // alignment of 4 would expect 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, stored == 4 ? GL_RGBA8 : format, width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return textures_[file] = {id, width, height, hasAlpha};
}

const GlPicture& GlPictureCache::Get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        return it->second;
    }
    GlPicture picture;
    // An atlas region wins over a separate file of the same name.
    if (auto region = regions_.find(name); region != regions_.end()) {
        const AtlasRegion& r = region->second;
        const Texture& texture = LoadTexture(r.atlasFile);
        picture.texture = texture.id;
        // This is worked out for the whole atlas, so an opaque region counts as see-through when
        // another part of the atlas is.
        picture.hasAlpha = texture.hasAlpha;
        if (texture.id != 0 && texture.width > 0 && texture.height > 0) {
            const engine::Vec2 size{static_cast<float>(texture.width),
                                    static_cast<float>(texture.height)};
            // Texels become fractions of the atlas: x 128 and width 64 in a texture 512 wide give
            // 0.25 to 0.375. A missing atlas skips the division and keeps the full 0..1 range.
            picture.uvMin = engine::Vec2{static_cast<float>(r.x), static_cast<float>(r.y)} / size;
            picture.uvMax = engine::Vec2{static_cast<float>(r.x + r.width),
                                         static_cast<float>(r.y + r.height)} /
                            size;
        }
    } else {
        const Texture& texture = LoadTexture(name + ".png");
        picture.texture = texture.id;
        picture.hasAlpha = texture.hasAlpha;
    }
    return pictures_.emplace(name, picture).first->second;
}

}  // namespace bg::platform::desktop
