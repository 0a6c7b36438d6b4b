#pragma once

// The system font comes named by a generic family, such as "Sans Serif". Qt resolves such a
// name by asking fontconfig for every installed face in order of likeness, and does so
// again for each script it meets; fontconfig's single best match names the same face for
// a fraction of the cost. The application font is renamed to that face once, at start-up.
// Size, weight and style stay the system's.

namespace systemface {

// Call once fontconfig is initialised and before the first widget is made.
void install();

} // namespace systemface
