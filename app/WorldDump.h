#pragma once

#include <string>

class btDynamicsWorld;

// The file that '=' writes in the working folder.
constexpr const char* kWorldDumpFile = "testFile.bullet";

// Serializes the whole world and replaces `path` with it as replaceFileWith does
// (session/FileReplacement.h): a failed or interrupted write leaves the previous file as it was.
// On failure returns false with the reason in `error`.
bool writeWorldDump(btDynamicsWorld* world, const std::string& path, std::string& error);
