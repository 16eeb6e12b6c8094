/*
 * Passes the command line to trindle::Run and returns its exit code.
 */
#include "generator/trindle/Trindle.h"

int main(int argc, char** argv) { return trindle::Run(argc, argv); }
