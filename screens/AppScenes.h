// screens/AppScenes.h
#pragma once

// Registers every scene of the game by name with its builder (the program and the tests).
void RegisterScenes();
