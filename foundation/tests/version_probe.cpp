// A program (and a plug-in library) that carries a version block stamped by the build.
int main() { return 0; }
