// A program that carries resources, stamped by lintaro_add_resources.
int main() { return 0; }
