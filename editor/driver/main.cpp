// main: the program entry of the editor; everything it does is in velmar.
#include "editor/driver/velmar.h"

int main(int argc, char **argv)
{
    return velmarMain(argc, argv);
}
