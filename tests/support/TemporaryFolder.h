#pragma once

#include <string>

// Runs the test body in a fresh temporary folder and returns to the previous one afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::string& path() const { return folder; }

    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    std::string folder;
    std::string previous;
};

// Every entry of a folder but "." and "..", one a line, in the order the folder lists them.
std::string listFolder(const std::string& path);

// The bytes of a file ("" when it cannot be read).
std::string fileBytes(const std::string& path);
