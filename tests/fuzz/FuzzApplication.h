#pragma once

#include <QGuiApplication>

// Included by the one source of a target whose inputs become the toolkit's pictures or text,
// which need an application: libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}
