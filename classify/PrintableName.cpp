/*
 * Scans a name once, looking a byte ahead only after 0xC2, so other UTF-8 text passes unchanged.
 */
#include "PrintableName.h"

namespace classify {

std::string printableName(const std::string &name)
{
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool c1 = byte == 0xc2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9f;
        // Skips the second byte too: C2 9B becomes one '?', with no stray 9B after it.
        if (c1)
            ++i;
        shown += byte < 0x20 || byte == 0x7f || c1 ? '?' : name[i];
    }
    return shown;
}

} // namespace classify
