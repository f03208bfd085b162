// main: the program entry of the editor; everything else is in velmar.
int main() { return 0; }
