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

// The picture type of a file name, told by the third-last character of its
// last component (the file's own name, after the last "\", "/" or drive
// colon): 'D' DPC, 'P' PCX, 'K' KRX (upper case); 0 when that name is
// shorter than three characters. Where PNG names are known (PngNamesKnown),
// a name whose extension is PNG is 'N', a PNG picture.
char PictureType(const std::string& name);

// The tool names, indexed by ToolId 0 to 9.
extern const char* const ToolNames[10];

// The program's state as NAME=VALUE lines, for the script host.
void WriteProgramState(std::string& out);

// The last line the program writes when it ends through ShutDown.
extern const char* const BannerLine;
