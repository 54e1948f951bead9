#include "app/DecodeWorker.h"
#include "app/TApplication.h"
#include "graphics/TDecodeBudget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// Decoder faults made on purpose, by the picture's name: compiled into the tests only.
// "decoder-aborts" aborts; "decoder-spins" loops until it is ended, "decoder-spins-when-asked"
// only while a file of its name and ".spin" exists; "decoder-holds-budget" holds 64 MB of the
// decode budget and loops; "decoder-reserves-twice" asks for the whole budget twice, holding the
// first, then decodes.
void PlantedFault(const std::string& path)
{
    if (path.find("decoder-aborts") != std::string::npos)
        std::abort();
    if (path.find("decoder-reserves-twice") != std::string::npos)
    {
        TDecodeBudget& budget = TDecodeBudget::Shared();
        const TDecodeBudget::TReservation first = budget.Reserve(budget.Capacity());
        const TDecodeBudget::TReservation second = budget.Reserve(budget.Capacity());
    }
    // Holds part of the decode budget, which a worker asks of the program, while it spins.
    TDecodeBudget::TReservation held;
    if (path.find("decoder-holds-budget") != std::string::npos)
        held = TDecodeBudget::Shared().Reserve(std::int64_t{64} << 20);
    const bool asked =
        path.find("decoder-spins-when-asked") != std::string::npos && std::ifstream(path + ".spin").good();
    if ((path.find("decoder-spins") != std::string::npos && path.find("when-asked") == std::string::npos) ||
        asked || held.Bytes() > 0)
    {
        // Says who it is, so that a test can end it with a signal, then loops until it is ended
        // (by that signal or by its CPU-time limit).
        std::ofstream(path + ".pid") << ::getpid() << '\n';
        volatile unsigned long turns = 0;
        for (;;)
            turns = turns + 1;
    }
}

} // namespace

// GUI tests share one application object. Without a platform chosen by the caller they run
// offscreen on a 1920 x 1080 screen (also while ctest lists them). Started as a decoder worker
// (the main window starts its workers from this executable), it is one, with planted faults.
int main(int argc, char* argv[])
{
    if (IsDecodeWorker(argc, argv))
        return RunDecodeWorker(PlantedFault);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORVANE_TEST_SCREENS);
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
