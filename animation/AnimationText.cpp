// Degrees are searched digit by digit: at each count of significant digits, the decimals next to
// the angle in degrees that round to it, until one converts back to the stored float.

#include "animation/AnimationText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rig/Degrees.h"

namespace {

bool sameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string shortestDouble(double value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

}  // namespace

std::string degreesText(float radians) {
    if (!std::isfinite(radians))
        return {};
    if (radians == 0)
        return std::signbit(radians) ? "-0" : "0";
    const double degrees = double(radians) * 180.0 / 3.14159265358979323846;
    for (int digits = 1; digits <= 17; ++digits) {
        char rounded[64];
        std::snprintf(rounded, sizeof rounded, "%.*e", digits - 1, degrees);
        // "-4.05e+01": the digits as one integer, and the power of ten of its last digit.
        const char* e = std::strchr(rounded, 'e');
        long long mantissa = 0;
        for (const char* c = rounded; c < e; ++c)
            if (*c >= '0' && *c <= '9')
                mantissa = mantissa * 10 + (*c - '0');
        if (rounded[0] == '-')
            mantissa = -mantissa;
        const int exponent = std::atoi(e + 1) - (digits - 1);
        double best = 0;
        bool found = false;
        for (long long candidate = mantissa - 1; candidate <= mantissa + 1; ++candidate) {
            char text[64];
            std::snprintf(text, sizeof text, "%llde%d", candidate, exponent);
            const double value = std::strtod(text, nullptr);
            if (!sameFloat(radiansFromDegrees(value), radians))
                continue;
            if (!found || std::fabs(value - degrees) < std::fabs(best - degrees))
                best = value;
            found = true;
        }
        if (found)
            return shortestDouble(best);
    }
    return shortestDouble(degrees);
}

std::string floatText(float value) {
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

bool floatFromText(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    float read = 0;
    const auto result = std::from_chars(text.data(), end, read);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    value = read;
    return true;
}
