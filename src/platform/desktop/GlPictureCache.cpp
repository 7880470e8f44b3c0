// Picture loading.
#include "platform/desktop/GlPictureCache.h"

#include <stb_image.h>

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace bg::platform::desktop {

// Reads the atlas indexes up front, so that Get can tell a region of an atlas from a picture with
// a file of its own. Textures load later, on first use.
GlPictureCache::GlPictureCache(std::filesystem::path picturesDir) : dir_(std::move(picturesDir)) {
    ReadAtlasIndexes();
}

// The GL context that made the textures must still be current. Files that failed to load are kept
// with id 0, which glDeleteTextures ignores.
GlPictureCache::~GlPictureCache() {
    for (auto& [file, texture] : textures_) {
        glDeleteTextures(1, &texture.id);
    }
}

void GlPictureCache::ReadAtlasIndexes() {
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty loop instead of an
    // exception, and every name is then looked up as a single file.
    for (const auto& entry : std::filesystem::directory_iterator(dir_, error)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "-atlas.txt";
        if (file.size() <= suffix.size() ||
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) {
            continue;
        }
        // Swaps the extension: "ui-atlas.txt" less its last 4 characters, plus ".png", names
        // "ui-atlas.png".
        const std::string png = file.substr(0, file.size() - 4) + ".png";
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            AtlasRegion region{png, 0, 0, 0, 0};
            // A line counts only when a name and four whole numbers can be read from it; others
            // are skipped. A name met again replaces the earlier region.
            if (fields >> name >> region.x >> region.y >> region.width >> region.height) {
                regions_[name] = region;
            }
        }
    }
}

// Keyed by file, so all regions of one atlas share a texture. The size is handed out on a cache
// hit too, because Get needs it to work out uv coordinates.
GLuint GlPictureCache::LoadTexture(const std::string& file, int& width, int& height) {
    if (auto it = textures_.find(file); it != textures_.end()) {
        width = it->second.width;
        height = it->second.height;
        return it->second.id;
    }
    int channels = 0;
    const std::string path = (dir_ / file).string();
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        engine::Log::Error("picture not found: " + path);
        // Remembers the failure, so a missing picture is logged and looked for on disk once, not
        // on every frame.
        textures_[file] = {0, 0, 0};
        return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    // The minifying filter below reads mipmaps; without them the texture would be incomplete and
    // could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    textures_[file] = {id, width, height};
    return id;
}

const GlPicture& GlPictureCache::Get(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) {
        return it->second;
    }
    GlPicture picture;
    int width = 0;
    int height = 0;
    if (auto region = regions_.find(name); region != regions_.end()) {
        const AtlasRegion& r = region->second;
        picture.texture = LoadTexture(r.atlasFile, width, height);
        if (picture.texture != 0 && width > 0 && height > 0) {
            // Pixels become fractions of the atlas: x 64 and width 32 in an atlas 256 wide give u
            // from 0.25 to 0.375.
            picture.uvMin = {static_cast<float>(r.x) / width, static_cast<float>(r.y) / height};
            picture.uvMax = {static_cast<float>(r.x + r.width) / width,
                             static_cast<float>(r.y + r.height) / height};
        }
    } else {
        picture.texture = LoadTexture(name + ".png", width, height);
    }
    // The renderer holds on to these references while it asks for further pictures, so `pictures_`
    // must be a container that does not move its entries when it grows.
    return pictures_.emplace(name, picture).first->second;
}

}  // namespace bg::platform::desktop
