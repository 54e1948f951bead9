#include "utils/TCpuTimeLimit.h"

// Windows bounds its decoders' work by other means: nothing is tightened here.
TCpuTimeLimit::TCpuTimeLimit(std::chrono::milliseconds) {}

TCpuTimeLimit::~TCpuTimeLimit() = default;
