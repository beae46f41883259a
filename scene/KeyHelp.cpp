/*
 * Holds the key help as pieces that are joined into one string or written to standard output in
 * the same array order, so both give the same text.
 */
#include "scene/KeyHelp.h"

#include <cstdio>

namespace {

// Three texts, printed one after the other.
const char* const kKeyHelpParts[] = {
    "\n=====\nKEYS:\n=====\nSHIFT+ARROW KEYS:\tadjust camera yaw and pitch\n"
    "PAGUP/PAGDOWN:\t\tadjust camera zoom\n"
    "HOME:\t\t\ttoggle camera \"headache\" mode on/off\n"
    "'e':\t\t\tspawn new ragdoll\n"
    "END:\t\t\tchange active ragdoll\n\n"
    "ARROW KEYS:\tmove (if UP is slow: use F5 instead)\n"
    "ALT+ARROW UP:\tclimb stairs (you can use F6 instead)\n"
    "F1:\t\tanimation: sit down\n"
    "F2:\t\tanimation: stand up\n"
    "F3:\t\tanimation: jump\n"
    "F4:\t\tanimation: gym\n",
    "F5:\t\tanimation: walk\nF6:\t\tanimation: climb stairs\n",
    "\nPlease press the keys while the openGL window has the focus.\n\n",
};

}  // namespace

std::string keyHelpText() {
    std::string text;
    for (const char* part : kKeyHelpParts)
        text += part;
    return text;
}

void printKeyHelp() {
    for (const char* part : kKeyHelpParts)
        std::fputs(part, stdout);
    // The pieces carry their own line breaks, since fputs adds none; the flush shows them at once
    // even where output is fully buffered.
    std::fflush(stdout);
}
