#pragma once

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg's error handling for our direct decoders. A fatal error jumps back to the decoder's
// setjmp (so decoders keep only plain objects in that frame); warnings about damaged data are
// counted in Manager.num_warnings and printed nowhere.
struct TJpegErrors
{
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

[[noreturn]] inline void JpegErrorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->Jump, 1);
}

inline void JpegNoMessage(j_common_ptr) {}

// For a decoder of some of a file's scans: its refinements of coefficients that another decoder's
// scans began look out of order to it, so those warnings are not counted (the whole file's order
// is checked beforehand); every other warning is.
inline void JpegCountDamage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code != JWRN_BOGUS_PROGRESSION)
        ++info->err->num_warnings;
}

// Prepares `errors` and returns the manager to put into the decompressor's `err`.
inline jpeg_error_mgr* UseJpegErrors(TJpegErrors& errors)
{
    jpeg_std_error(&errors.Manager);
    errors.Manager.error_exit = JpegErrorExit;
    errors.Manager.output_message = JpegNoMessage;
    return &errors.Manager;
}
