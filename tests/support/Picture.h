#pragma once

#include <string>
#include <vector>

// An RGB picture, row 0 at the top, read from a window or the GL frame buffer.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 bytes a pixel, row by row

    struct Colour {
        int r = 0, g = 0, b = 0;
        int brightness() const { return r + g + b; }
    };

    Colour at(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    bool empty() const { return width == 0 || height == 0; }
};

// The current GL read buffer's pixels in the rectangle, flipped so that row 0 is the top.
Picture readGlPixels(int width, int height);

// The contents of an X window on the current display (DISPLAY); empty when it cannot be read.
Picture grabWindow(unsigned long window);

// Writes the picture as an 8-bit RGB PNG file; false on failure.
bool writePng(const Picture& picture, const std::string& path);

// Reads a PNG file as an 8-bit RGB picture; empty when it cannot be read.
Picture readPng(const std::string& path);
