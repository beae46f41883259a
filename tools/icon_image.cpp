// Cuts the program's icon out of one of its own pictures at build time: a square of the picture,
// scaled down by area averaging. Each icon pixel covers a square of SIDE / ICON_SIDE picture
// pixels and is the mean of the picture over it, every picture pixel weighed by the part of it
// that lies inside (when ICON_SIDE divides SIDE, the mean of whole blocks of pixels).
//
// Usage: icon_image PICTURE.png ICON.png LEFT TOP SIDE ICON_SIDE
//   the square's top left corner (LEFT, TOP) and side SIDE in the picture; ICON_SIDE is at most
//   SIDE.

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// One picture pixel's share in an icon pixel along one axis.
struct Share {
    int pixel;   // the picture's column or row, counted from the square's edge
    int weight;  // the length of it inside the icon pixel, in 1 / ICON_SIDE of a picture pixel
};

// The shares of the picture's columns (or rows) in each of the icon's. Icon pixel i spans
// [i * side, (i + 1) * side) and picture pixel p spans [p * iconSide, (p + 1) * iconSide), both in
// 1 / iconSide of a picture pixel; the weights of one icon pixel add up to side.
std::vector<std::vector<Share>> sharesAlongAnAxis(int side, int iconSide) {
    std::vector<std::vector<Share>> shares(static_cast<size_t>(iconSide));
    for (int i = 0; i < iconSide; ++i) {
        const int begin = i * side;
        const int end = begin + side;
        for (int p = begin / iconSide; p * iconSide < end; ++p) {
            const int overlap = std::min(end, (p + 1) * iconSide) - std::max(begin, p * iconSide);
            if (overlap > 0)
                shares[size_t(i)].push_back({p, overlap});
        }
    }
    return shares;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s PICTURE.png ICON.png LEFT TOP SIDE ICON_SIDE\n", argv[0]);
        return 2;
    }
    const int left = std::atoi(argv[3]);
    const int top = std::atoi(argv[4]);
    const int side = std::atoi(argv[5]);
    const int iconSide = std::atoi(argv[6]);
    if (iconSide <= 0 || side < iconSide || side > 8192) {
        std::fprintf(stderr,
                     "icon_image: ICON_SIDE %d is not between 1 and SIDE %d (at most 8192)\n",
                     iconSide, side);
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

    const std::vector<std::vector<Share>> shares = sharesAlongAnAxis(side, iconSide);
    const std::uint64_t whole = std::uint64_t(side) * std::uint64_t(side);
    std::vector<png_byte> icon(size_t(iconSide) * size_t(iconSide) * 3);
    for (int y = 0; y < iconSide; ++y) {
        for (int x = 0; x < iconSide; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                std::uint64_t sum = 0;
                for (const Share& row : shares[size_t(y)]) {
                    for (const Share& column : shares[size_t(x)]) {
                        const size_t px = size_t(left + column.pixel);
                        const size_t py = size_t(top + row.pixel);
                        sum += std::uint64_t(row.weight) * std::uint64_t(column.weight) *
                               pixels[(py * size_t(width) + px) * 3 + size_t(channel)];
                    }
                }
                icon[(size_t(y) * size_t(iconSide) + size_t(x)) * 3 + size_t(channel)] =
                    png_byte((sum + whole / 2) / whole);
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
