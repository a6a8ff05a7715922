// Start-up, the main loop with its input state and key commands, and the end
// of the program.
#include <cctype>
#include <string>

#include "desktop/controlpanel.h"
#include "desktop/menu.h"
#include "desktop/menubar.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "filedialog/dialog.h"
#include "filedialog/listing.h"
#include "formats/dpc.h"
#include "formats/save.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/state.h"
#include "shell/files.h"
#include "shell/edit.h"
#include "shell/filters.h"
#include "shell/png_files.h"
#include "shell/filler.h"
#include "shell/keytable.h"
#include "shell/modified.h"
#include "shell/options.h"
#include "shell/print.h"
#include "shell/selecter.h"
#include "shell/shaper.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "shell/touch.h"
#include "shell/undo.h"
#include "ui/glyph.h"
#include "ui/prompt.h"

namespace {

// A data file that the program cannot work without: any failure to read it
// ends the program with the run-time report naming it.
void NeedDataFile(int error, const std::string& bareName) {
  if (error != DosError::None) RunError(error, std::string(DosErrorText(error)) + ": " + bareName);
}

// The start-up picture: 31 by 31 pixels, 31 + 2 (x + y) along the diagonals.
void DrawStartPicture() {
  // Both bounds are inclusive, giving 31 rows and columns. Rows lie ScreenWidth bytes apart
  // whatever the picture's width. The last pixel gets 31 + 2 * 60 = 151, so the sum stays within a
  // byte.
  for (int y = 0; y <= 30; ++y)
    for (int x = 0; x <= 30; ++x) PictureBuffer[y * ScreenWidth + x] = static_cast<uint8_t>(31 + 2 * (x + y));
}

void LoadStartFont() {
  const std::string name = "PELM.PMF";
  const int result = LoadFont(DataFileName(name));
  // Tested before NeedDataFile because this refusal has its own message and ends with exit code 1
  // instead of the run-time report.
  if (result == FontCellTooLarge) {
    WriteLine("Font " + name + " refused: its cells are larger than 10 by 12 pixels.");
    EndProgram(1);
  }
  NeedDataFile(result, name);
}

// What failed when the picture named on the command line was read, for the
// box after the start screen; 0 when nothing failed.
int commandLineFailure = 0;

// Pass step 13: the menu bar's hit ranges of MouseX.
void MenuBarClick() {
  ClickState = Click::Up;
  RedrawScreen();
  if (const uint8_t menu = MenuTitleAt(MouseX)) MenuNumber = menu;
}

void ReadPassKey() {
  if (!KeyPressed()) return;
  KeyChar = static_cast<char>(ReadKey());
  // An extended key arrives as a zero followed by its scan code. Both must be read in the same
  // pass, or the next pass would take the scan code for an ordinary character. KeyChar goes back
  // to KeyNone so that the plain key tests don't see the zero.
  if (KeyChar == 0) {
    ExtKeyFlag = 1;
    KeyChar = KeyNone;
    ExtKeyChar = static_cast<char>(ReadKey());
  }
}

void DeriveClickState() {
  RunKeyStage(KeyStage::Click);
  if (MouseLeftDown()) ClickState = Click::Left;
  if (MouseRightDown()) ClickState = Click::Right;
}

// The current tool's name; the shaper, the fill and the marker with their
// kinds in the planned program.
const char* NameWithKind() {
  if (CurrentTool == Tool::Shaper && PlannedTools()) return ShaperToolName();
  if (CurrentTool == Tool::Fill && FillKinds()) return FillToolName();
  if (CurrentTool == Tool::Marker && MarkerKinds()) return MarkerToolName();
  return ToolNames[CurrentTool];
}

// A start box: only a message, so a click may answer it as well as a key.
void StartBox(const std::string& text, uint16_t colour) {
  if (ClickDismissesStartBox())
    ClickableBox(text, colour);
  else
    YesNoBox(text, colour);
}

}  // namespace

void StartUp() {
  UiPaletteFile = "PELM2.PAL";
  SetVideoMode13();
  FadeOut(1);
  NeedDataFile(LoadDpc(160, 100, 1, DataFileName("PMNOTICE.DPX"), VideoMemory), "PMNOTICE.DPX");
  NeedDataFile(FadeIn(DataFileName("PMNOTICE.PAL"), 25), "PMNOTICE.PAL");
  Delay(20);

  ScreenBuffer = AllocatePlane();
  PictureBuffer = AllocatePlane();
  ProgramInspection.screenBuffer = ScreenBuffer;
  ProgramInspection.pictureBuffer = PictureBuffer;

  ClearCursorStores();
  LoadStartFont();
  MouseReset();
  CurrentTool = Tool::Pointer;
  ResetPointerTools();
  ResetShaper();
  ResetFiller();
  NewToolSprites = PlannedTools();
  LoadCursorSpriteFiles();
  LoadCursorSprites(1);
  SaveCursorBackground(0, 0, VideoMemory);
  ClickState = Click::Up;
  CurrentDir = DosCurrentDir();
  // What saves in the working folder that were stopped part way left there
  // is finished before anything is read from it ("." is the host's working
  // folder, also where it lies outside drive C:).
  FinishSavesFor(".");
  FileMask = "*.DPC";

  LeftColour = 150;
  RightColour = 0;
  DesktopColour = 107;
  PanelColour = 144;
  MenuBarColour = PanelColour;
  MenuBandColour = 0;
  MenuTitleColour = PanelColour;
  CycleColour = 230;

  LoadMenuBarLogos();
  DrawMenuBar(ScreenBuffer);
  ButtonTable[1] = ScreenButton{308, 3, 1, 1};
  ButtonCount = 1;
  for (int slot = 1; slot <= ButtonCount && slot <= ButtonSlots; ++slot)
    DrawGlyph(static_cast<int16_t>(ButtonTable[slot].X), ButtonTable[slot].Y, ButtonTable[slot].Symbol,
              ButtonTable[slot].State, ScreenBuffer);

  PicWidth = 31;
  PicHeight = 31;
  MenuNumber = 0;
  PanelX = 0;
  PanelY = 164;
  DrawStartPicture();

  if (ParamCount() >= 1) {
    PicFileName = ParamStr(1);
    commandLineFailure = LoadCommandLinePicture();
  } else if (!StartFilePicture().empty()) {
    PicFileName = StartFilePicture();
    commandLineFailure = LoadCommandLinePicture();
  } else {
    PicFileName = "NONAME.DPC";
  }
  PrevFileName = PicFileName;
  SetStartWindow(PicFileName);
  WindowCount = 1;
  BrushSize = 1;
  OpenPictureView();

  DrawAllWindows(ScreenBuffer);
  DrawControlPanel(ScreenBuffer);
  DrawCoordinatesBox(ScreenBuffer);
  DrawToolBox(ScreenBuffer);
  DrawToolNameBox(ScreenBuffer);

  // The cursor now stands in the ScreenBuffer at the mouse.
  SaveUnderCursor();
  DrawCursorAtMouse();
  PollMouse();
  SaveUnderCursor();
  DrawCursorAtMouse();

  FadeOut(50);
  CopyBuffer(ScreenBuffer, VideoMemory, 0);
  // The interface palette is kept in memory for the fades of later dialogs.
  NeedDataFile(ReadPaletteFile(DataFileName(UiPaletteFile), UiPalette), UiPaletteFile);
  FadeInTo(UiPalette, 25);
  // The DAC now holds the interface palette: from here on the interface
  // keeps its colours, whatever a picture's palette puts into the DAC.
  if (InterfaceKeepsItsColours()) KeepInterfaceColours(UiPalette);
  commandLineFailure = ReloadCommandLinePcx(commandLineFailure);
  // The picture as it starts is what its file holds, or the start's own.
  KeepSavedPicture();
  PollMouse();
}

void StartScreen() {
  StartBox(ProgramTitle, 40);
  StartBox(std::string("version: ") + ProgramVersion, 55);
  StartBox(ProgramContact, 70);
}

void MainLoopPass() {
  SaveUnderCursor();
  ++CycleColour;
  if (CycleColour > 244) CycleColour = 214;
  ShowSelecter();
  DrawCursorAtMouse();
  CopyBuffer(ScreenBuffer, VideoMemory, 0);
  MainLoopWaits = true;
  // The stroke of the last pass is on the screen: now the box that says
  // its snapshot could not be written, when that box waits.
  SayUndoOffWhenDue();
  Delay(50);
  MainLoopWaits = false;
  PollMouse();
  HideSelecter();
  DrawCoordinates(ScreenBuffer);
  DrawToolBox(ScreenBuffer);
  if (PanelNoticePasses > 0) --PanelNoticePasses;
  DrawToolNameBox(ScreenBuffer);

  PrevClickState = ClickState;
  PrevTool = CurrentTool;
  ClickState = Click::Up;
  KeyChar = KeyNone;
  ExtKeyChar = KeyNone;
  ExtKeyFlag = 0;
  ReadPassKey();
  // Esc with a menu open closes the menu, and that is all it does.
  if (KeyChar == KeyEsc && MenuNumber != 0 && EscClosesMenus()) {
    CloseOpenMenu();
    KeyChar = KeyNone;
  }
  DeriveClickState();
  FinishStroke();
  // A pass that read a key or a change of the buttons may change the
  // picture; the end of the pass compares it with its file then.
  const bool input = KeyChar != KeyNone || ExtKeyFlag != 0 || ClickState != PrevClickState;
  NoteInputClick();
  SelecterInput();

  RunKeyStage(KeyStage::Undo);

  // A press: a painting tool first keeps the picture for undo; the sprites
  // are set again, from empty slots.
  if (ClickState != PrevClickState && ClickState > Click::Up) {
    if (PrevTool >= Tool::Marker && PrevTool <= Tool::Text) SaveUndoSnapshot(SnapshotFor::Stroke);
    ClearCursorStores();
    LoadCursorSprites(CurrentTool);
  }

  // A window, a shape or a ramp dragged up through the menu bar opens no
  // menu: the held button would run whatever item the pointer then lands on.
  if (ClickState > Click::Up && MouseY >= 14 && MouseY <= 24 && DragWindow == 0 && !ShaperHoldsButtons() &&
      !FillHoldsButtons())
    MenuBarClick();
  if (MenuNumber != 0) {
    const char typed = KeyChar;
    PullDownMenu(85, ScreenBuffer);
    ClickState = Click::Up;
    if (MenuEditCommand != 0) TurnCommand(MenuEditCommand);
    // Edit's Undo gives "Z" when the key's own step of the pass is over.
    if (KeyChar != typed) RunKeyStage(KeyStage::Undo);
  }

  if (MouseLeftDown() && MouseRightDown() && !ShaperHoldsButtons() && !FillHoldsButtons()) {
    ++CurrentTool;
    if (CurrentTool > Tool::BothButtons) CurrentTool = Tool::Pointer;
    LoadCursorSprites(CurrentTool);
  }
  // The planned program takes "0" here too, so that its name shows at once.
  RunKeyStage(KeyStage::Tool);
  if (CurrentTool >= Tool::Fill && CurrentTool <= Tool::Selecter) ToolName = NameWithKind();

  if (ClickState == Click::Up && DragWindow != 0) {
    RedrawScreen();
    DragWindow = 0;
  }

  if (ClickState > Click::Up) {
    for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) ZoomTool(i);
    for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) PaintTools(i);
    for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) StartDrag(i);
  }
  FillStep();
  MarkerKindClick();
  SelecterTool();
  if (DragWindow != 0) DragMove();
  // A shape or a ramp dragged over the palette strip keeps its colour.
  if (!ShaperHoldsButtons() && !FillHoldsButtons()) PaletteStrip();
  ScreenButtons();
  Dropper();

  RunKeyStage(KeyStage::ToolSprite);
  RunKeyStage(KeyStage::Size);
  // The size is a signed byte: 127 + 1 wraps to -128, which becomes 1.
  if (BrushSize < 1) BrushSize = 1;

  RunKeyStage(KeyStage::Command);
  if (ExtKeyFlag == 1) {
    ExtKeyFlag = 0;
    RunKeyStage(KeyStage::Extended);
  }
  const bool dropped = OpensDroppedFiles() && OpenDroppedFile();

  // A step whose change is made (the button is up) and changed nothing goes.
  if (ClickState == Click::Up) SettleUndoStep();
  if (input || dropped) UpdateModified();
  // The shape being dragged is drawn last, over whatever the keys redrew, and
  // Esc cancels it before it can ask the exit question.
  ShaperStep();
  RunKeyStage(KeyStage::Exit);
}

void RunProgram() {
  ResetShared();
  ResetMouse();
  ResetShellState();
  ForgetPrinted();
  ResetFileDialog();
  ResetPrompt();
  ShownToolName.clear();
  DragOffsetX = 0;
  DragOffsetY = 0;
  ResetSelecter();
  commandLineFailure = 0;
  MainLoopWaits = false;
  PicFileHolds = 0;
  Modified = 0;
  TitlesMarked = false;
  PanelNotice.clear();
  PanelNoticePasses = 0;
  MenuItem = 0;
  for (PicWindow& w : PicWindows) w = PicWindow{};
  GridShown = 0;
  for (ScreenButton& b : ButtonTable) b = ScreenButton{};
  ProgramInspection.writeState = WriteProgramState;
  ApplySettings();
  ChooseMode();
  ListKeysForHelp();
  ResetUndo();
  AtScriptsEnd = ForgetRecovery;
  StartUp();
  StartScreen();
  ReportCommandLinePicture(commandLineFailure);
  ReportSettings();
  OfferRecovery();
  for (;;) MainLoopPass();
}
