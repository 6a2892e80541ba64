/*
 * Hands the command line to the benchmark runner, whose result becomes the exit code.
 */
#include "support/Ratio.h"

int main(int argc, char** argv)
{
    return bench::Ratio::runAll(argc, argv);
}
