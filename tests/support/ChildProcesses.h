#pragma once

// This test process's own children (its decoder workers), as the system sees them.

// How many it has now (on Linux, ended ones not yet reaped included).
int Children();
// Ends one at once, as a kill from outside does (SIGKILL; TerminateProcess on Windows).
bool KillProcess(int pid);
// Whether the process has ended.
bool ProcessEnded(int pid);
