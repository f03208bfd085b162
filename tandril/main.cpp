// main: the program entry of the build utility, which only hands over to tandrilMain.
#include "tandril/tandril.h"

int main(int argc, char **argv)
{
    return tandrilMain(argc, argv);
}
