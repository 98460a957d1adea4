/*
 * Hands the command line to RunMain and returns its exit status.
 */
#include "app/driver.h"

int main(int argc, char** argv) { return stoneflick::RunMain(argc, argv); }
