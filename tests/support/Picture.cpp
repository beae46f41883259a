/*
 * Takes pictures from the OpenGL framebuffer or an X window and stores or loads them as PNG files.
 * The functions share one layout, which any new source must follow: three bytes per pixel in the
 * order red, green, blue, rows from top to bottom without padding. grabWindow and readPng report
 * failure with an empty picture, which writePng refuses.
 */
#include "tests/support/Picture.h"

#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdio>

Picture readGlPixels(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 3);
    // The default alignment of 4 pads rows: at width 5 a row of 15 bytes would take 16 and overrun
    // the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    picture.rgb.resize(bottomUp.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        // OpenGL delivers the bottom row first. At height 3, row 0 is copied from row 2.
        std::copy_n(&bottomUp[size_t(height - 1 - y) * row], row, &picture.rgb[size_t(y) * row]);
    }
    return picture;
}

Picture grabWindow(unsigned long window) {
    Picture picture;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return picture;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
        XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width),
                                  unsigned(attributes.height), AllPlanes, ZPixmap);
        if (image != nullptr) {
            picture.width = image->width;
            picture.height = image->height;
            picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
            unsigned char* out = picture.rgb.data();
            for (int y = 0; y < image->height; ++y) {
                for (int x = 0; x < image->width; ++x) {
                    // The shifts expect red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
                    // 0xFF8040 gives 255, 128, 64.
                    const unsigned long pixel = XGetPixel(image, x, y);
                    *out++ = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
                    *out++ = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
                    *out++ = static_cast<unsigned char>(pixel & image->blue_mask);
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

bool writePng(const Picture& picture, const std::string& path) {
    if (picture.empty())
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Volatile because it changes after setjmp; a plain local would be indeterminate after
    // libpng's longjmp.
    volatile bool written = false;
    // An error in any libpng call below returns here with a nonzero value, skips the block and
    // reaches the cleanup.
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 9);
        png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < picture.height; ++y) {
            png_write_row(png, &picture.rgb[size_t(y) * size_t(picture.width) * 3]);
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // The file is closed first whatever written says, and a failed final flush also counts as
    // failure.
    return std::fclose(file) == 0 && written;
}

Picture readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        return {};
    // Must be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    Picture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return {};
    }
    return picture;
}
