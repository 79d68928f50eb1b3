// engine/backends/StartupLog.h
//
// For start-up measurements (bench/startup.sh, bench/live.sh). With NOCTERRA_STARTUP_LOG set to
// a path, each frame noted (drawn headless, shown in the window) adds a line there, "frame N MS CPU": N the frame's number from 1, MS the
// milliseconds since the process was launched, CPU the milliseconds of processor time the
// process has used so far, every thread counted. The launch time is NOCTERRA_LAUNCHED_AT, in
// microseconds of the system clock, set by whatever starts the process just before starting
// it; without it MS is -1. Without NOCTERRA_STARTUP_LOG nothing is written.
#pragma once

namespace engine {

void NoteFrameDrawn(long long frame);

} // namespace engine
