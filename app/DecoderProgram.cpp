/*
 * Names the decoder executable and leaves finding it to HelperProgram.
 */
#include "app/DecoderProgram.h"

#include "utils/HelperProgram.h"

std::string DecoderProgram()
{
    return HelperProgram("orvane-decoder");
}
