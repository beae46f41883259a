#pragma once

#include <ctime>
#include <string>

// The name of a picture of the window taken at `when`, in local time:
// "joint6dof-YYYYMMDD-HHMMSS.png".
std::string windowPictureName(std::time_t when);
