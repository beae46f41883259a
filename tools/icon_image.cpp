// Cuts the program's icon out of one of its own pictures at build time: a square of the picture,
// scaled down by averaging whole blocks of pixels.
//
// Usage: icon_image PICTURE.png ICON.png LEFT TOP SIDE ICON_SIDE
//   the square's top left corner (LEFT, TOP) and side SIDE in the picture; SIDE must be a whole
//   multiple of ICON_SIDE.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s PICTURE.png ICON.png LEFT TOP SIDE ICON_SIDE\n", argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[3]);
    const int top = std::atoi(argv[4]);
    const int side = std::atoi(argv[5]);
    const int iconSide = std::atoi(argv[6]);
    if (iconSide <= 0 || side < iconSide || side % iconSide != 0) {
        std::fprintf(stderr, "icon_image: SIDE %d is not a whole multiple of ICON_SIDE %d\n", side,
                     iconSide);
        return 2;
    }

    png_image picture{};
    picture.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&picture, argv[1])) {
        std::fprintf(stderr, "icon_image: %s: %s\n", argv[1], picture.message);
        return 1;
    }
    picture.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(picture));
    if (!png_image_finish_read(&picture, nullptr, pixels.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_image: %s: %s\n", argv[1], picture.message);
        return 1;
    }
    const int width = int(picture.width);
    const int height = int(picture.height);
    if (left < 0 || top < 0 || left + side > width || top + side > height) {
        std::fprintf(stderr,
                     "icon_image: the square %d,%d side %d is not inside the %dx%d picture\n", left,
                     top, side, width, height);
        return 2;
    }

    const int block = side / iconSide;
    std::vector<png_byte> icon(size_t(iconSide) * size_t(iconSide) * 3);
    for (int y = 0; y < iconSide; ++y) {
        for (int x = 0; x < iconSide; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int by = 0; by < block; ++by) {
                    for (int bx = 0; bx < block; ++bx) {
                        const size_t px = size_t(left + x * block + bx);
                        const size_t py = size_t(top + y * block + by);
                        sum += pixels[(py * size_t(width) + px) * 3 + size_t(channel)];
                    }
                }
                const int count = block * block;
                icon[(size_t(y) * size_t(iconSide) + size_t(x)) * 3 + size_t(channel)] =
                    png_byte((sum + count / 2) / count);
            }
        }
    }

    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = png_uint_32(iconSide);
    out.height = png_uint_32(iconSide);
    out.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&out, argv[2], 0, icon.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_image: %s: %s\n", argv[2], out.message);
        return 1;
    }
    return 0;
}
