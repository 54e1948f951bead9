/*
 * Supplies the version as a string literal, valid throughout the run.
 */
#include "utils/Version.h"

const char* ProgramVersion()
{
    return "1.1";
}
