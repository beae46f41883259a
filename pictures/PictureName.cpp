/*
 * Formats a time, to the second, as a PNG file name through strftime.
 */
#include "pictures/PictureName.h"

std::string windowPictureName(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "joint6dof-%Y%m%d-%H%M%S.png", &local);
    return name;
}
