// simulator/KelvaneSimulatorVideoRecorderHelper.h
#pragma once

// Kept for the video runs of the simulator: it has no fields and no operations of its own.
class KelvaneSimulatorVideoRecorderHelper {};
