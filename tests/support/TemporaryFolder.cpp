/*
 * Moves the whole process into a new folder under /tmp for the object's lifetime, then goes back
 * and deletes it; two helpers read a folder's names and a file's bytes. The working folder belongs
 * to the process, so relative paths lead into the temporary folder meanwhile, and nested objects
 * must end in reverse order.
 */
#include "tests/support/TemporaryFolder.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TemporaryFolder::TemporaryFolder() {
    // mkdtemp writes the made name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/joint6dof-unit-XXXXXX";
    if (::mkdtemp(pattern) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    folder = pattern;
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr)
        throw std::runtime_error("getcwd failed");
    previous = here;
    if (::chdir(folder.c_str()) != 0)
        throw std::runtime_error("chdir failed");
}

TemporaryFolder::~TemporaryFolder() {
    // The process leaves the folder before it is deleted; when it cannot go back, nothing is
    // deleted.
    if (::chdir(previous.c_str()) != 0)
        return;
    const std::string command = "rm -rf '" + folder + "'";
    if (std::system(command.c_str()) != 0)
        return;
}

std::string listFolder(const std::string& path) {
    std::string names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names += name + "\n";
        }
        ::closedir(dir);
    }
    return names;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
