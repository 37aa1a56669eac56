// taviro-recorder: the recording alone, on QtCore, QtDBus and SQLCipher; no window library is
// loaded. `taviro --headless` runs this program.
#include "HeadlessMain.h"

int main(int argc, char* argv[])
{
    return taviro::runHeadless(argc, argv);
}
