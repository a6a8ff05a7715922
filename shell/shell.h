// The application shell: start-up, the main loop and the end of the program.
#pragma once

#include <string>

// The whole run: start-up, the start screen, then the main loop until the
// program ends.
void RunProgram();

// Start-up up to the start screen's boxes.
void StartUp();
// The three boxes of the start screen.
void StartScreen();
// One pass of the main loop.
void MainLoopPass();

// Rebuild the whole ScreenBuffer.
void RedrawScreen();
// Fade out, text mode, the banner, exit code 0.
[[noreturn]] void ShutDown();

// The program's state as NAME=VALUE lines, for the script host.
void WriteProgramState(std::string& out);

// The last line the program writes when it ends through ShutDown.
extern const char* const BannerLine;
