// The numbers of the animation records as text that reads back to the same floats.
#pragma once

#include <string>

// The shortest decimal number of degrees d for which radiansFromDegrees(d) is `radians`, bit for
// bit ("40", "-81", "12.5", "-0"): whole degrees for the built-in tables. Empty for a value that
// is not finite.
std::string degreesText(float radians);

// The shortest decimal that reads back as `value` (std::to_chars, without an exponent): "0.1",
// "500000", "1000000000".
std::string floatText(float value);

// `text` read whole as the nearest float (std::from_chars); false for anything else.
bool floatFromText(const std::string& text, float& value);
