// main: the program entry of the build utility (to be written).
int main() { return 0; }
