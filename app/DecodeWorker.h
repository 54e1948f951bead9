#pragma once

#include <functional>
#include <string>

// The program started as a decoder worker (TWorkerPool::WorkerOption): serves the program's
// requests until it closes the socket, and returns the exit code. The main window starts its
// workers from the small decoder executable (DecoderProgram), or from its own executable where
// that is missing, so every main() that makes one asks IsDecodeWorker first. `beforeDecode`
// sees each picture's path before it is decoded (tests make a decoder fault there).
bool IsDecodeWorker(int argc, char* argv[]);
int RunDecodeWorker(const std::function<void(const std::string& path)>& beforeDecode = {});
