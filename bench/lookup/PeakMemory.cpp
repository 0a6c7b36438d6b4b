/*
 * Answers each query by scanning /proc/self/status afresh for a line that starts with the field's
 * name, and gives -1 when none does.
 */
#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace {

qint64 statusFieldKib(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon stops a longer name that begins alike from matching.
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    }
    return -1;
}

} // namespace

qint64 residentKib()
{
    return statusFieldKib("VmRSS");
}

qint64 peakResidentKib()
{
    return statusFieldKib("VmHWM");
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
