#pragma once
// What tessaryn-classify does when Ctrl-C, a kill or a closed terminal stops it.

namespace classify {

// From now on, a stopping signal first removes the overlay being written, then ends the
// program as the signal would have, with the exit status a shell expects of it. A signal
// that was ignored when the program started (a job in the background, nohup) stays ignored.
void removeOverlayWhenStopped();

} // namespace classify
