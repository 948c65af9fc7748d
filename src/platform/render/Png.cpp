/*
 * Writes an RGBA picture to a PNG file through the stb writer, which is compiled privately into
 * this file; bad sizes and failed writes surface as RenderError, which the screenshot code catches
 * and logs.
 */
#include <cstdio>

#include "platform/render/Render.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::Render {

void writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        throw RenderError("screenshot " + file.string() + " not written: no frame has been drawn");
    std::error_code ec;
    // The error code is ignored here: if the folder could not be made, opening the temporary file
    // inside it fails and the throw below reports that.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside the target and renamed, so a crash never leaves half a picture.
    const std::filesystem::path tmp = file.string() + ".part";
    if (!stbi_write_png(tmp.c_str(), width, height, 4, rgba.data(), width * 4)) {
        std::filesystem::remove(tmp, ec);
        throw RenderError("screenshot " + file.string() + " not written: cannot write the file");
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        throw RenderError("screenshot " + file.string() + " not written: " + ec.message());
    }
}

}  // namespace platform::Render
