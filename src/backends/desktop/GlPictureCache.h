// GlPictureCache: pictures by name as GL textures with mipmaps. A name resolves to
// <assets>/pictures/<name>.png, or to a region of an atlas listed in a
// <assets>/pictures/*-atlas.txt index ("name x y width height" per line). Files are read
// on first use; a picture that cannot be read is reported once and drawn as plain colour.
// The textures clamp at their edges (the UI); the 3D pass samples them through its own
// repeating sampler.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/Math.h"

namespace bg::platform::desktop {

struct GlPicture {
    GLuint texture = 0;  // 0 = missing
    engine::Vec2 uvMin{0.0f};
    engine::Vec2 uvMax{1.0f};
    bool hasAlpha = false;  // some texel is not fully opaque
};

class GlPictureCache {
public:
    explicit GlPictureCache(std::filesystem::path picturesDir);
    ~GlPictureCache();
    GlPictureCache(const GlPictureCache&) = delete;
    GlPictureCache& operator=(const GlPictureCache&) = delete;

    const GlPicture& Get(const std::string& name);

private:
    struct AtlasRegion {
        std::string atlasFile;
        int x, y, width, height;
    };
    struct Texture {
        GLuint id;
        int width, height;
        bool hasAlpha;
    };
    // Loads a PNG into a texture with mipmaps; id 0 when it cannot be read.
    const Texture& LoadTexture(const std::string& file);
    void ReadAtlasIndexes();

    std::filesystem::path dir_;
    std::unordered_map<std::string, AtlasRegion> regions_;
    std::unordered_map<std::string, Texture> textures_;  // by file name
    std::unordered_map<std::string, GlPicture> pictures_;
};

}  // namespace bg::platform::desktop
