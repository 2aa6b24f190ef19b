// The program's entry point: hands the argument vector to the framework and runs the
// application object.
#include "platform/afx/CWinApp.h"

int main(int argc, char** argv) {
    AfxSetCommandLine(argc, argv);
    return AfxWinMain();
}
