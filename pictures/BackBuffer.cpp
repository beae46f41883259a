/*
 * Copies the pixels of GL's back buffer into a picture, turning GL's bottom-up rows top-down, and
 * puts back the two GL settings it changes on the way.
 */
#include "pictures/BackBuffer.h"

#include <GL/gl.h>

#include <algorithm>

RgbPicture readBackBuffer(int width, int height) {
    RgbPicture picture;
    if (width <= 0 || height <= 0)
        return picture;
    GLint readBuffer = GL_BACK;
    GLint alignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glReadBuffer(GL_BACK);
    // Rows come out unpadded: at an alignment of 4, a row 5 pixels wide would take 16 bytes, not
    // 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 3);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glReadBuffer(GLenum(readBuffer));
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(bottomUp.size());
    const size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[size_t(height - 1 - y) * row], row, &picture.rgb[size_t(y) * row]);
    return picture;
}
