#include "scene/KeyHelp.h"

#include <cstdio>

void printKeyHelp() {
    std::printf(
        "\n=====\nKEYS:\n=====\nSHIFT+ARROW KEYS:\tadjust camera yaw and "
        "pitch\nPAGUP/PAGDOWN:\t\tadjust "
        "camera zoom\nHOME:\t\t\ttoggle camera \"headache\" mode on/off\n'e':\t\t\tspawn new "
        "ragdoll\nEND:\t\t\tchange active ragdoll\n\nARROW KEYS:\tmove (if UP is slow: use F5 "
        "instead)\nALT+ARROW UP:\tclimb stairs (you can use F6 instead)\nF1:\t\tanimation: sit "
        "down\nF2:\t\tanimation: stand up\nF3:\t\tanimation: jump\nF4:\t\tanimation: gym\n");
    std::printf("F5:\t\tanimation: walk\nF6:\t\tanimation: climb stairs\n");
    std::printf("\nPlease press the keys while the openGL window has the focus.\n\n");
    std::fflush(stdout);
}
