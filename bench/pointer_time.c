/* How long a program takes to show what the pointer did, as the X server
   has it: an X pointer motion or button press is made through XTest, and
   the window's pixels are read back (XGetImage) until the watched area
   changes. Prints one line per trial, the milliseconds from just before the
   event to the first image that shows the change ("none" after 2 s).

     pointer_time motion WINDOW AX AY BX BY DX DY W H COUNT
       the pointer from window pixel (AX, AY) to (BX, BY) and back, COUNT
       moves in all; the area watched is W by H pixels from the destination
       moved by (DX, DY): where the program's cursor shows at its new place
     pointer_time press WINDOW X Y RX RY W H COUNT BUTTONS
       the pointer at (X, Y); COUNT presses, each released 30 ms later; the
       area watched is W by H pixels from (RX, RY). BUTTONS "alternate": the
       left and the right button in turn, each painting over what the other
       painted; "right": the right button each time, after a click of the
       left one (not timed) has painted the place again

   Between trials the pointer rests 150 to 250 ms (chosen at random, so
   that the trials fall at every point of a program's own cycle), and the
   area is read afresh before each. XTest is linked from libXtst.so.6 with
   its two calls declared here, so that no development headers are needed. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

extern int XTestFakeMotionEvent(Display* display, int screen, int x, int y, unsigned long delay);
extern int XTestFakeButtonEvent(Display* display, unsigned int button, Bool press, unsigned long delay);

static double Milliseconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

static void Rest(int ms) {
  struct timespec t = {ms / 1000, (long)(ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

/* The area's pixels into `pixels` (w * h words); 0 when it cannot be read. */
static int ReadArea(Display* display, Window window, int x, int y, int w, int h, unsigned long* pixels) {
  XImage* image = XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!image) return 0;
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < w; ++k) pixels[r * w + k] = XGetPixel(image, k, r);
  XDestroyImage(image);
  return 1;
}

/* Wait until the area differs from `before`; the milliseconds since `start`,
   or -1 after 2 s. */
static double WaitForChange(Display* display, Window window, int x, int y, int w, int h,
                            const unsigned long* before, unsigned long* now, double start) {
  for (;;) {
    if (ReadArea(display, window, x, y, w, h, now) && memcmp(before, now, sizeof *now * (size_t)(w * h)) != 0)
      return Milliseconds() - start;
    if (Milliseconds() - start > 2000) return -1;
  }
}

/* The window's pixel (x, y) as root coordinates. */
static void RootPoint(Display* display, Window window, int x, int y, int* rx, int* ry) {
  Window child;
  XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, rx, ry, &child);
}

static void Click(Display* display, unsigned int button) {
  XTestFakeButtonEvent(display, button, True, 0);
  XFlush(display);
  Rest(30);
  XTestFakeButtonEvent(display, button, False, 0);
  XFlush(display);
}

int main(int argc, char** argv) {
  const int motion = argc == 12 && strcmp(argv[1], "motion") == 0;
  const int press = argc == 11 && strcmp(argv[1], "press") == 0 &&
                    (strcmp(argv[10], "alternate") == 0 || strcmp(argv[10], "right") == 0);
  if (!motion && !press) {
    fprintf(stderr, "usage: pointer_time motion WINDOW AX AY BX BY DX DY W H COUNT\n"
                    "       pointer_time press WINDOW X Y RX RY W H COUNT alternate|right\n");
    return 2;
  }
  const Window window = (Window)strtoul(argv[2], NULL, 0);
  int n[9];
  for (int i = 0; i < (motion ? 9 : 7); ++i) n[i] = atoi(argv[3 + i]);
  const int w = motion ? n[6] : n[4], h = motion ? n[7] : n[5], count = motion ? n[8] : n[6];
  const int rightOnly = press && strcmp(argv[10], "right") == 0;
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "pointer_time: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  unsigned long* before = malloc(sizeof *before * (size_t)(w * h));
  unsigned long* now = malloc(sizeof *now * (size_t)(w * h));
  srand(7);
  int rx, ry;
  RootPoint(display, window, n[0], n[1], &rx, &ry);
  XTestFakeMotionEvent(display, screen, rx, ry, 0);
  XSync(display, False);
  Rest(300);
  for (int i = 0; i < count; ++i) {
    const int toB = i % 2 == 0;
    /* The area where the change is to appear, read once the program has
       settled after the last trial. */
    const int ax = motion ? (toB ? n[2] : n[0]) + n[4] : n[2];
    const int ay = motion ? (toB ? n[3] : n[1]) + n[5] : n[3];
    const unsigned int button = rightOnly || !toB ? 3 : 1;
    if (rightOnly) {
      Click(display, 1);
      Rest(150);
    }
    if (!ReadArea(display, window, ax, ay, w, h, before)) {
      fprintf(stderr, "pointer_time: cannot read the window\n");
      return 1;
    }
    double start;
    if (motion) {
      RootPoint(display, window, toB ? n[2] : n[0], toB ? n[3] : n[1], &rx, &ry);
      start = Milliseconds();
      XTestFakeMotionEvent(display, screen, rx, ry, 0);
    } else {
      start = Milliseconds();
      XTestFakeButtonEvent(display, button, True, 0);
    }
    XFlush(display);
    const double took = WaitForChange(display, window, ax, ay, w, h, before, now, start);
    if (press) {
      Rest(30);
      XTestFakeButtonEvent(display, button, False, 0);
      XFlush(display);
    }
    if (took < 0)
      printf("none\n");
    else
      printf("%.2f\n", took);
    fflush(stdout);
    Rest(150 + rand() % 100);
  }
  free(before);
  free(now);
  XCloseDisplay(display);
  return 0;
}
