// app/Scenes.h
#pragma once

// Registers every scene of the game by name with its builder.
void RegisterScenes();
