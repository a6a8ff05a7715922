// pelmora-convert, the built program run as a process in a scratch folder.
// What it writes is read back by other programs: Pillow reads the PNGs'
// indices and palettes, ImageMagick and Pillow make the PNG and PCX inputs and
// say what those hold; DPC, KRX and PAL files are written out here byte for
// byte.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The converter is looked for in the folder that holds PELMORA_BINARY, so both programs have to be
// built into the same folder. If it is not there, execv fails in the child and RunConvert reports
// exit code 127.
std::string ConverterPath() { return (fs::path(PELMORA_BINARY).parent_path() / "pelmora-convert").string(); }

// The tests fill this by position, as in {false, empty} or {false, "", 512}, so the order of the
// fields is part of its use: a new field belongs at the end.
struct RunOptions {
  // Has no effect when the tests do not run as root: the child then keeps the user it has.
  bool unprivileged = false;  // as the user nobody when the tests run as root
  std::string dataFolder;     // PELMORA_DATA for the run; unset when empty
  long fileSizeLimit = 0;     // the largest file the run may write, in bytes; 0 for no limit
};

// The converter with `args` in the working folder: exit code, standard
// output and standard error.
RunResult RunConvert(const std::vector<std::string>& args, const RunOptions& options = {}) {
  // mkdtemp writes the folder's real name over the six X's, so the pattern must be a writable
  // array. The captured output goes to this folder of its own and not to the working folder, where
  // FolderEntries() would count it as something the converter left behind.
  char pattern[] = "/tmp/pelmora-convert-run-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) std::abort();
  const std::string folder = made;
  const std::string out = folder + "/stdout.out", err = folder + "/stderr.out";
  // The environment, the file size limit and the user are changed after the fork, in the child, so
  // they end with that run and the test process keeps its own.
  const pid_t child = fork();
  if (child == 0) {
    // `all` owns the strings and argv points into them. The pointers are taken once `all` is
    // complete, since a vector that grows moves its strings and would leave earlier pointers
    // dangling. execv needs the null pointer at the end.
    std::vector<std::string> all = {ConverterPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The streams are opened before the user is changed: mkdtemp gives the folder to its maker
    // alone, so the user nobody could not open files in it. Open descriptors stay usable after
    // setuid and across execv. The child leaves by _exit, which does not flush stdio buffers
    // copied from the parent or run its exit handlers.
    if (!freopen("/dev/null", "rb", stdin) || !freopen(out.c_str(), "wb", stdout) ||
        !freopen(err.c_str(), "wb", stderr))
      _exit(127);
    // With no folder asked for, the variable is removed, so a value set in the environment of the
    // tests does not reach the run.
    if (options.dataFolder.empty())
      unsetenv("PELMORA_DATA");
    else
      setenv("PELMORA_DATA", options.dataFolder.c_str(), 1);
    // The limit holds for each file the child writes, the captured stdout and stderr included, so
    // the message of a limited run must itself fit within it.
    if (options.fileSizeLimit > 0) {
      // A write past the limit fails (EFBIG) instead of ending the run.
      const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      // An ignored signal stays ignored across execv, where a handler would be reset to the
      // default action, which ends the process. Exit code 125 keeps a failed setup apart from the
      // converter's own codes.
      if (signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(125);
    }
    // Groups go first and the user last: after setuid the process has no right to change its
    // groups any more. Without setgroups the child would keep root's supplementary groups, and
    // with them access that the tests count on being refused.
    if (options.unprivileged && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
      _exit(126);
    // execv returns only when it fails, so the next line is reached just when the converter could
    // not be started.
    execv(argv[0], argv.data());
    _exit(127);
  }
  // A run ended by a signal gives 128 plus the signal's number, as a shell does: signal 11 gives
  // 139. A crash therefore cannot pass for the 1 or the 64 that the tests expect of a refusal.
  int status = 0;
  waitpid(child, &status, 0);
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Read after waitpid, when the child has ended and its output is complete, and before the folder
  // goes. The error code passed to remove_all keeps a failed clean-up from throwing.
  result.out = ReadFileText(out);
  result.err = ReadFileText(err);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return result;
}

// ---------------------------------------------------------------- other programs

int RunQuietly(const std::string& command) { return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()); }

// ImageMagick's own convert and a python3 with Pillow, by their Debian paths
// (a PATH may hold stand-ins of the same names).
const char ImageMagick[] = "/usr/bin/convert";
const char Python[] = "/usr/bin/python3";

// What is missing, as text for the skip message, or an empty string when both tools are there. The
// lambda initialises a static, so the two programs are tried once per test process and later calls
// return the same answer.
std::string MissingTools() {
  static const std::string missing = [] {
    std::string why;
    if (RunQuietly(std::string(ImageMagick) + " -version | grep -q ImageMagick") != 0)
      why += "ImageMagick's /usr/bin/convert is not installed (Debian: imagemagick). ";
    // Fails both when there is no python3 at this path and when it cannot import PIL, so one
    // message serves for the two cases.
    if (RunQuietly(std::string(Python) + " -c 'import PIL'") != 0)
      why += "/usr/bin/python3 has no Pillow (Debian: python3-pil).";
    return why;
  }();
  return missing;
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave the helper and the test would run on. It belongs at the start of a test
// body, before anything that calls the tools.
#define NEED_TOOLS()                                          \
  do {                                                        \
    if (!MissingTools().empty()) GTEST_SKIP() << MissingTools(); \
  } while (0)

// "read FILE PREFIX": what Pillow reads from FILE: PREFIX.TXT "MODE W H",
// and for an indexed picture PREFIX.IDX (every pixel's index), PREFIX.PAL
// (the palette, 768 bytes, 0s after its last entry), PREFIX.RGB (every
// pixel's colour) and PREFIX.TRN (the one wholly transparent index of a
// transparency chunk whose other entries are opaque, "alphas" for any other
// chunk, "none" without one).
// "write W H BITS OUT [TRANSPARENT]": OUT, an indexed PNG of W by H of
// BITS-bit pixels made from SRC.IDX and SRC.PAL (as many entries as it
// holds), with a transparency chunk for the index TRANSPARENT when given.
const char PillowScript[] = R"(import sys
from PIL import Image
if sys.argv[1] == 'read':
    im = Image.open(sys.argv[2])
    im.load()
    p = sys.argv[3]
    open(p + '.TXT', 'w').write('%s %d %d' % (im.mode, im.size[0], im.size[1]))
    if im.mode == 'P':
        open(p + '.IDX', 'wb').write(bytes(im.getdata()))
        pal = (im.getpalette() or [])[:768]
        open(p + '.PAL', 'wb').write(bytes(pal + [0] * (768 - len(pal))))
        open(p + '.RGB', 'wb').write(im.convert('RGB').tobytes())
        t = im.info.get('transparency')
        open(p + '.TRN', 'w').write('none' if t is None else str(t) if isinstance(t, int) else 'alphas')
else:
    w, h, bits, out = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    im = Image.new('P', (w, h))
    im.putpalette(list(open('SRC.PAL', 'rb').read()))
    im.putdata(list(open('SRC.IDX', 'rb').read()))
    extra = {'bits': bits} if bits < 8 else {}
    if len(sys.argv) > 6:
        extra['transparency'] = int(sys.argv[6])
    im.save(out, format='PNG', **extra)
)";

struct Seen {
  std::string what;  // "MODE W H"
  Bytes indices, palette, rgb;
  std::string transparency;
};

// What Pillow reads from `file`.
Seen PillowReads(const std::string& file) {
  WriteFileText("pil.py", PillowScript);
  Seen seen;
  fs::remove("SEEN.TXT");
  if (RunQuietly(std::string(Python) + " pil.py read '" + file + "' SEEN") != 0) return seen;
  seen.what = ReadFileText("SEEN.TXT");
  if (FileExists("SEEN.IDX")) {
    seen.indices = ReadFileBytes("SEEN.IDX");
    seen.palette = ReadFileBytes("SEEN.PAL");
    seen.rgb = ReadFileBytes("SEEN.RGB");
    seen.transparency = ReadFileText("SEEN.TRN");
  }
  for (const char* f : {"pil.py", "SEEN.TXT", "SEEN.IDX", "SEEN.PAL", "SEEN.RGB", "SEEN.TRN"}) fs::remove(f);
  return seen;
}

// OUT, an indexed PNG that Pillow makes of `indices` and `palette`.
bool PillowWrites(const std::string& out, int width, int height, int bits, const Bytes& indices,
                  const Bytes& palette, int transparent = -1) {
  // The script finds SRC.IDX and SRC.PAL by these fixed names in the working folder. `out` is put
  // between single quotes in a shell command, so it must not contain one.
  WriteFileText("pil.py", PillowScript);
  WriteFileBytes("SRC.IDX", indices);
  WriteFileBytes("SRC.PAL", palette);
  std::string command = std::string(Python) + " pil.py write " + std::to_string(width) + " " +
                        std::to_string(height) + " " + std::to_string(bits) + " '" + out + "'";
  // Left out when negative: the script asks for a transparency chunk when it finds a seventh entry
  // in sys.argv, whatever its value.
  if (transparent >= 0) command += " " + std::to_string(transparent);
  const bool made = RunQuietly(command) == 0;
  for (const char* f : {"pil.py", "SRC.IDX", "SRC.PAL"}) fs::remove(f);
  return made;
}

// A P6 picture of width by height with `colours` distinct colours, pixel
// (x, y) taking colour k = (x * 7 + y * 13 + (x * y) % 5) % colours, whose
// components have low bits set (k * 37 % 256, k * 11 + 3, k).
void WriteColourPpm(const std::string& name, int width, int height, int colours) {
  // The P6 form is a text header followed by three bytes for each pixel, row after row, with 255
  // as the largest component.
  const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  Bytes bytes(head.begin(), head.end());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixel (1, 1) gives 7 + 13 + 1 = 21; with more than 21 colours it takes colour 21, which is
      // 777 % 256 = 9, 234, 21. The third component is k itself, so different k give different
      // colours as long as `colours` is at most 256.
      const int k = (x * 7 + y * 13 + (x * y) % 5) % colours;
      bytes.push_back(static_cast<uint8_t>(k * 37 % 256));
      bytes.push_back(static_cast<uint8_t>((k * 11 + 3) % 256));
      bytes.push_back(static_cast<uint8_t>(k));
    }
  WriteFileBytes(name, bytes);
}

// ---------------------------------------------------------------- expectations

// A 6-bit component v as a PNG's 8-bit one: the top six bits v, the low two
// v's top two.
const uint8_t Widened[64] = {
    0,   4,   8,   12,  16,  20,  24,  28,  32,  36,  40,  44,  48,  52,  56,  60,
    65,  69,  73,  77,  81,  85,  89,  93,  97,  101, 105, 109, 113, 117, 121, 125,
    130, 134, 138, 142, 146, 150, 154, 158, 162, 166, 170, 174, 178, 182, 186, 190,
    195, 199, 203, 207, 211, 215, 219, 223, 227, 231, 235, 239, 243, 247, 251, 255,
};

// The mask keeps the index inside the table of 64. A component of 32 becomes 130 and one of 63
// becomes 255, so full brightness stays full brightness.
Bytes WidenedPalette(const Bytes& sixBit) {
  Bytes wide;
  for (uint8_t v : sixBit) wide.push_back(Widened[v & 63]);
  return wide;
}

// The palette expected in a PNG when neither the command line nor the input gives one. It is read
// from the data folder at each call, so the tests follow the file and hold no copy of it.
Bytes InterfacePalette() { return ReadFileBytes(DataDir() + "/PELM2.PAL"); }

// A palette file whose components run through every 6-bit value.
Bytes TestPal() {
  // Each component is below 64, so widening it to 8 bits and narrowing it again gives the same
  // file. Entry 1 has the components 22, 29 and 36: three different values, which shows an
  // exchange of red, green and blue.
  Bytes pal(768);
  for (int i = 0; i < 768; ++i) pal[static_cast<size_t>(i)] = static_cast<uint8_t>((i * 7 + i / 3) % 64);
  return pal;
}

// The pixels of a DPC picture, each a word of its index.
std::vector<uint16_t> Words(const Bytes& indices) { return std::vector<uint16_t>(indices.begin(), indices.end()); }

// A picture's indices: every index in turn from `first`.
Bytes Ramp(size_t count, int first = 0) {
  // The indices go up in steps of 7 and wrap at 256: 0, 7, 14 and so on, with 3 at position 37. As
  // 7 and 256 have no common factor, 256 pixels in a row hold each index exactly once.
  Bytes v(count);
  for (size_t i = 0; i < count; ++i) v[i] = static_cast<uint8_t>((first + static_cast<int>(i) * 7) % 256);
  return v;
}

// The same text that the script writes to SEEN.TXT for an indexed picture. The leading P is
// Pillow's mode, so comparing with it checks the kind of picture as well as its size.
std::string SizeText(int width, int height) { return "P " + std::to_string(width) + " " + std::to_string(height); }

// Names in the working folder itself, without those inside its subfolders. A set, because
// directory_iterator gives the entries in no fixed order.
std::set<std::string> FolderEntries() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

::testing::AssertionResult Converted(const RunResult& r) {
  // Success means silence too: a warning or a progress line fails the check even when the exit
  // code is 0. Tests that expect a message look at the RunResult themselves.
  if (r.exitCode == 0 && r.err.empty() && r.out.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit " << r.exitCode << ", stdout \"" << r.out << "\", stderr \"" << r.err
                                       << "\"";
}

class ConvertTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so no test finds the files of another. The tests use
  // relative names, and the child of RunConvert inherits the working folder and resolves them in
  // the same place.
  TempDir dir;
};

// ---------------------------------------------------------------- round trips

struct DpcCase {
  const char* name;
  int width, height;
  Bytes indices;
};

// Goes out through the PNG and back. Pillow checks the middle step, so a fault that the PNG writer
// and the PNG reader share cannot cancel itself out. A DPC holds no colours, so the PNG must carry
// the interface palette.
TEST_F(ConvertTest, DpcToPngToDpcKeepsEveryByte) {
  NEED_TOOLS();
  const std::vector<DpcCase> cases = {
      {"one pixel", 1, 1, {7}},
      {"every index, odd width", 37, 11, Ramp(37 * 11)},
      {"index 0 and 255 side by side", 4, 1, {0, 255, 0, 255}},
      {"the largest picture", 320, 200, Ramp(64000, 3)},
  };
  for (const DpcCase& c : cases) {
    SCOPED_TRACE(c.name);
    // DpcBytes takes the last column and the last row, not the size: a picture of 320 by 200 is
    // passed as 319 and 199.
    const Bytes dpc = DpcBytes(static_cast<int16_t>(c.width - 1), static_cast<int16_t>(c.height - 1), Words(c.indices));
    WriteFileBytes("P.DPC", dpc);
    ASSERT_TRUE(Converted(RunConvert({"P.DPC", "P.PNG"})));
    const Seen png = PillowReads("P.PNG");
    EXPECT_EQ(png.what, SizeText(c.width, c.height));
    EXPECT_EQ(png.indices, c.indices);
    EXPECT_EQ(png.palette, WidenedPalette(InterfacePalette()));
    ASSERT_TRUE(Converted(RunConvert({"P.PNG", "Q.DPC"})));
    EXPECT_EQ(ReadFileBytes("Q.DPC"), dpc);
  }
}

TEST_F(ConvertTest, APaletteFileThroughAPngComesBackTheSame) {
  NEED_TOOLS();
  const Bytes pal = TestPal();
  // 16 by 16 pixels with 256 different indices, so every palette entry is used by some pixel and
  // none can be left out as unneeded.
  WriteFileBytes("P.DPC", DpcBytes(15, 15, Words(Ramp(256))));
  for (const char* ext : {"PAL", "KRN"}) {
    SCOPED_TRACE(ext);
    const std::string file = std::string("A.") + ext, back = std::string("B.") + ext;
    WriteFileBytes(file, pal);
    ASSERT_TRUE(Converted(RunConvert({"P.DPC", "P.PNG", "--palette", file})));
    EXPECT_EQ(PillowReads("P.PNG").palette, WidenedPalette(pal));
    ASSERT_TRUE(Converted(RunConvert({"P.PNG", back})));
    // Exact because the widened component keeps the 6-bit value in its top six bits: 22 is written
    // to the PNG as 89, and 89 / 4 gives 22 again.
    EXPECT_EQ(ReadFileBytes(back), pal);
  }
}

TEST_F(ConvertTest, PcxToPngKeepsWhatImageMagickAndPillowReadFromThePcx) {
  NEED_TOOLS();
  struct Case {
    int width, height, colours;
  };
  // Two of the widths are odd. PCX stores an even number of bytes per row, so a reader that took
  // the padding byte for a pixel would shift each later row of those pictures.
  for (const Case& c : std::vector<Case>{{64, 48, 200}, {33, 17, 256}, {320, 200, 256}, {5, 3, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height));
    WriteColourPpm("SRC.PPM", c.width, c.height, c.colours);
    ASSERT_EQ(RunQuietly(std::string(ImageMagick) + " SRC.PPM -type Palette T.PCX"), 0);
    // A second reading of the same PCX, as plain red, green and blue bytes. The indices and the
    // palette are checked against Pillow, the resulting colours against ImageMagick.
    ASSERT_EQ(RunQuietly(std::string(ImageMagick) + " T.PCX -depth 8 rgb:T.RGB"), 0);
    const Seen pcx = PillowReads("T.PCX");
    ASSERT_EQ(pcx.what, SizeText(c.width, c.height));

    ASSERT_TRUE(Converted(RunConvert({"T.PCX", "T.PNG"})));
    const Seen png = PillowReads("T.PNG");
    EXPECT_EQ(png.what, SizeText(c.width, c.height));
    EXPECT_EQ(png.indices, pcx.indices);
    // Compared at 8 bits: from PCX to PNG the palette is not narrowed to 6 bits on the way.
    EXPECT_EQ(png.palette, pcx.palette);
    EXPECT_EQ(png.rgb, ReadFileBytes("T.RGB")) << "the colours ImageMagick reads from the PCX";

    ASSERT_TRUE(Converted(RunConvert({"T.PCX", "T.DPC"})));
    EXPECT_EQ(ReadFileBytes("T.DPC"),
              DpcBytes(static_cast<int16_t>(c.width - 1), static_cast<int16_t>(c.height - 1), Words(pcx.indices)));
  }
}

TEST_F(ConvertTest, KrxToDpcAndPng) {
  NEED_TOOLS();
  struct Case {
    const char* name;
    Bytes header;
    int width, height;
  };
  // The first two header bytes add up to the width and the third is the height. Up to 70 the width
  // stands in the first byte with 0 after it; above that the second byte is 70 and the first holds
  // the rest, so 71 is 1 + 70 and 320 is 250 + 70. The cases stand on both sides of that step.
  const std::vector<Case> cases = {
      {"3 by 2", {3, 0, 2}, 3, 2},
      {"70 wide, unsplit", {70, 0, 1}, 70, 1},
      {"71 wide, split", {1, 70, 3}, 71, 3},
      {"the largest picture", {250, 70, 200}, 320, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // After the header a KRX has one plain byte per pixel, row after row. The ramp begins at 1, so
    // the first pixel differs from a byte that was merely left at zero.
    const Bytes pixels = Ramp(static_cast<size_t>(c.width * c.height), 1);
    Bytes krx = c.header;
    krx.insert(krx.end(), pixels.begin(), pixels.end());
    WriteFileBytes("K.KRX", krx);
    ASSERT_TRUE(Converted(RunConvert({"K.KRX", "K.DPC"})));
    EXPECT_EQ(ReadFileBytes("K.DPC"),
              DpcBytes(static_cast<int16_t>(c.width - 1), static_cast<int16_t>(c.height - 1), Words(pixels)));
    ASSERT_TRUE(Converted(RunConvert({"K.KRX", "K.PNG"})));
    const Seen png = PillowReads("K.PNG");
    EXPECT_EQ(png.what, SizeText(c.width, c.height));
    EXPECT_EQ(png.indices, pixels);
    EXPECT_EQ(png.palette, WidenedPalette(InterfacePalette()));
    // And back: the PNG and the DPC both give the KRX file again.
    ASSERT_TRUE(Converted(RunConvert({"K.PNG", "P.KRX"})));
    // The header has to come back too, so the writer must split a width of 71 and leave one of 70
    // whole, just as in the cases above.
    EXPECT_EQ(ReadFileBytes("P.KRX"), krx);
    ASSERT_TRUE(Converted(RunConvert({"K.DPC", "D.KRX"})));
    EXPECT_EQ(ReadFileBytes("D.KRX"), krx);
  }
}

TEST_F(ConvertTest, PngsMadeElsewhereGiveTheirIndices) {
  NEED_TOOLS();
  const std::string im = ImageMagick;
  struct Case {
    const char* name;
    std::string make;  // a command that makes M.PNG from SRC.PPM
    int bitDepth;      // the IHDR's, to be sure the case is what it says
    bool interlaced;
  };
  const std::vector<Case> cases = {
      {"ImageMagick, 256 colours", im + " SRC.PPM -type Palette PNG8:M.PNG", 8, false},
      {"ImageMagick, 256 colours interlaced", im + " SRC.PPM -type Palette -interlace PNG PNG8:M.PNG", 8, true},
      {"ImageMagick, 2 colours in 1 bit", im + " SRC.PPM -colors 2 -define png:bit-depth=1 PNG8:M.PNG", 1, false},
      {"ImageMagick, 4 colours in 2 bits", im + " SRC.PPM -colors 4 -define png:bit-depth=2 PNG8:M.PNG", 2, false},
      {"ImageMagick, 16 colours in 4 bits", im + " SRC.PPM -colors 16 -define png:bit-depth=4 PNG8:M.PNG", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A width of 61 does not fill whole bytes at the low depths. At 1 bit a row takes 8 bytes with
    // 3 bits over, at 2 bits 16 bytes with 6 over, at 4 bits 31 bytes with 4 over; those spare
    // bits must not become pixels.
    WriteColourPpm("SRC.PPM", 61, 47, 256);
    ASSERT_EQ(RunQuietly(c.make), 0);
    const Bytes file = ReadFileBytes("M.PNG");
    // A PNG begins with 8 signature bytes and the length and type of IHDR, so its fields start at
    // byte 16. Width and height take 8 bytes; then byte 24 is the bit depth, 25 the colour type (3
    // for indexed) and 28 the interlace method.
    ASSERT_GT(file.size(), 29u);
    ASSERT_EQ(file[24], c.bitDepth);
    ASSERT_EQ(file[25], 3) << "an indexed PNG";
    ASSERT_EQ(file[28], c.interlaced ? 1 : 0);
    const Seen made = PillowReads("M.PNG");
    ASSERT_EQ(made.what, SizeText(61, 47));
    ASSERT_TRUE(Converted(RunConvert({"M.PNG", "M.DPC"})));
    // ImageMagick chooses the order of the palette, so the expected indices come from Pillow's
    // reading of the same file and not from the picture that went in.
    EXPECT_EQ(ReadFileBytes("M.DPC"), DpcBytes(60, 46, Words(made.indices)));
    ASSERT_TRUE(Converted(RunConvert({"M.PNG", "C.PNG"})));
    const Seen copy = PillowReads("C.PNG");
    EXPECT_EQ(copy.indices, made.indices);
    EXPECT_EQ(copy.palette, made.palette);
  }
}

// A PNG that marks one entry transparent gives a PNG output, and its
// thumbnail, that mark the same entry; a DPC output holds no such mark
// (the file is as ever), and a PNG without one gives none.
TEST_F(ConvertTest, APngsTransparentEntryGoesOnIntoAPngOutputAndItsThumbnail) {
  NEED_TOOLS();
  const Bytes indices = {5, 1, 2, 5, 3, 5, 4, 0};
  Bytes palette(768);
  for (int i = 0; i < 768; ++i) palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 256);
  ASSERT_TRUE(PillowWrites("M.PNG", 4, 2, 8, indices, palette, 5));
  ASSERT_EQ(PillowReads("M.PNG").transparency, "5");
  ASSERT_TRUE(PillowWrites("N.PNG", 4, 2, 8, indices, palette));
  ASSERT_TRUE(Converted(RunConvert({"M.PNG", "C.PNG"})));
  const Seen copy = PillowReads("C.PNG");
  EXPECT_EQ(copy.transparency, "5");
  EXPECT_EQ(copy.indices, indices);
  ASSERT_TRUE(Converted(RunConvert({"--thumbnail", "2", "M.PNG", "T.PNG"})));
  EXPECT_EQ(PillowReads("T.PNG").transparency, "5");
  ASSERT_TRUE(Converted(RunConvert({"M.PNG", "M.DPC"})));
  EXPECT_EQ(ReadFileBytes("M.DPC"), DpcBytes(3, 1, Words(indices)));
  ASSERT_TRUE(Converted(RunConvert({"M.DPC", "D.PNG"})));
  EXPECT_EQ(PillowReads("D.PNG").transparency, "none");
  ASSERT_TRUE(Converted(RunConvert({"N.PNG", "E.PNG"})));
  EXPECT_EQ(PillowReads("E.PNG").transparency, "none");
}

TEST_F(ConvertTest, LowBitDepthsAndShortPalettesFromPillow) {
  NEED_TOOLS();
  // Four colours whose components have their low bits set; narrowed to 6
  // bits they are the top six.
  const Bytes palette = {0, 0, 0, 255, 3, 130, 8, 9, 10, 252, 253, 254};
  // The expected PAL file: 130 becomes 32, 255 becomes 63, and 8, 9 and 10 all become 2. The 252
  // entries that the PNG does not have are expected as 0.
  Bytes sixBit(768, 0);
  const Bytes top = {0, 0, 0, 63, 0, 32, 2, 2, 2, 63, 63, 63};
  std::copy(top.begin(), top.end(), sixBit.begin());
  Bytes indices;
  // Nine pixels to a row, each row reading 0, 3, 2, 1, 0, 3, 2, 1, 0. All four colours occur, and
  // the odd width leaves unused bits at the end of the rows.
  for (int i = 0; i < 9 * 5; ++i) indices.push_back(static_cast<uint8_t>((i * 3 + i / 9) % 4));
  struct Case {
    int bits;
    int transparent;
  };
  // The last case adds a transparency chunk for index 3. It must change neither the indices nor
  // the palette that come out.
  for (const Case& c : std::vector<Case>{{1, -1}, {2, -1}, {4, -1}, {2, 3}}) {
    SCOPED_TRACE("bits " + std::to_string(c.bits) + ", transparent " + std::to_string(c.transparent));
    Bytes used = indices, pal = palette;
    // One bit can name two colours, so the indices are cut to 0 and 1 and the palette to two
    // entries, which is six bytes.
    if (c.bits == 1) {
      for (uint8_t& v : used) v &= 1;
      pal.resize(6);
    }
    ASSERT_TRUE(PillowWrites("S.PNG", 9, 5, c.bits, used, pal, c.transparent));
    const Bytes file = ReadFileBytes("S.PNG");
    ASSERT_GT(file.size(), 29u);
    // Makes sure that Pillow wrote the depth asked for; otherwise the case would pass without
    // testing it.
    ASSERT_EQ(file[24], c.bits);
    ASSERT_TRUE(Converted(RunConvert({"S.PNG", "S.DPC"})));
    EXPECT_EQ(ReadFileBytes("S.DPC"), DpcBytes(8, 4, Words(used)));
    ASSERT_TRUE(Converted(RunConvert({"S.PNG", "S.PAL"})));
    Bytes expected = sixBit;
    // With two entries in the PNG, the components from the seventh on are expected as 0, the third
    // and fourth colours included.
    if (c.bits == 1) std::fill(expected.begin() + 6, expected.end(), 0);
    EXPECT_EQ(ReadFileBytes("S.PAL"), expected);
  }
}

// ---------------------------------------------------------------- the palette

TEST_F(ConvertTest, ThePaletteComesFromTheOptionElseTheInputElseTheInterface) {
  NEED_TOOLS();
  const Bytes pal = TestPal();
  WriteFileBytes("A.PAL", pal);
  Bytes krn(768);
  // 63 - v equals v for no whole number, so this palette differs from A.PAL in every component and
  // a mix-up of the two files cannot go unseen.
  for (size_t i = 0; i < 768; ++i) krn[i] = static_cast<uint8_t>(63 - pal[i]);
  WriteFileBytes("A.KRN", krn);
  WriteFileBytes("IN.DPC", DpcBytes(3, 1, Words({1, 2, 3, 4, 5, 6, 7, 8})));
  WriteColourPpm("SRC.PPM", 8, 8, 50);
  ASSERT_EQ(RunQuietly(std::string(ImageMagick) + " SRC.PPM -type Palette IN.PCX"), 0);
  ASSERT_EQ(RunQuietly(std::string(ImageMagick) + " SRC.PPM -type Palette PNG8:IN.PNG"), 0);
  // The inputs' own palettes are read before any conversion, and as Pillow sees them, so the
  // converter has no part in what is expected of it.
  const Bytes pcxOwn = PillowReads("IN.PCX").palette, pngOwn = PillowReads("IN.PNG").palette;
  ASSERT_EQ(pcxOwn.size(), 768u);
  ASSERT_EQ(pngOwn.size(), 768u);

  struct Case {
    const char* input;
    const char* palette;  // "" for none
    Bytes expected;
  };
  const std::vector<Case> cases = {
      {"IN.DPC", "", WidenedPalette(InterfacePalette())},
      {"IN.DPC", "A.PAL", WidenedPalette(pal)},
      {"IN.DPC", "A.KRN", WidenedPalette(krn)},
      {"IN.PCX", "", pcxOwn},
      {"IN.PCX", "A.PAL", WidenedPalette(pal)},
      {"IN.PNG", "", pngOwn},
      {"IN.PNG", "A.KRN", WidenedPalette(krn)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " with palette \"" + c.palette + "\"");
    std::vector<std::string> args = {c.input, "OUT.PNG"};
    if (*c.palette) args.insert(args.end(), {"--palette", c.palette});
    ASSERT_TRUE(Converted(RunConvert(args)));
    EXPECT_EQ(PillowReads("OUT.PNG").palette, c.expected);
    // Removed so that a later case cannot be judged by the picture an earlier one wrote.
    fs::remove("OUT.PNG");
  }
  // --palette=FILE is the same option.
  ASSERT_TRUE(Converted(RunConvert({"--palette=A.PAL", "IN.PNG", "OUT.PAL"})));
  // The PNG has a palette of its own, yet the output is A.PAL: the option wins for a palette
  // output as it does for a picture, and it may stand before the files.
  EXPECT_EQ(ReadFileBytes("OUT.PAL"), pal);
}

TEST_F(ConvertTest, WithoutTheInterfacePaletteOnlyAPaletteOutputFails) {
  fs::create_directory("nodata");
  // A folder that exists but is empty, given by its full path, so what the run lacks is PELM2.PAL
  // and not the data folder itself.
  const std::string empty = (fs::current_path() / "nodata").string();
  const Bytes dpc = DpcBytes(1, 0, Words({4, 5}));
  WriteFileBytes("IN.DPC", dpc);
  for (const char* out : {"OUT.PNG", "OUT.PAL"}) {
    SCOPED_TRACE(out);
    const RunResult r = RunConvert({"IN.DPC", out}, {false, empty});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("PELM2.PAL"), std::string::npos) << r.err;
    // The palette must be found before the output is made: a failure may not leave an empty or
    // half-written file.
    EXPECT_FALSE(FileExists(out));
  }
  // With the palette given, or for a picture without one, it is not needed.
  WriteFileBytes("A.PAL", TestPal());
  EXPECT_TRUE(Converted(RunConvert({"IN.DPC", "OUT.PAL", "--palette", "A.PAL"}, {false, empty})));
  EXPECT_EQ(ReadFileBytes("OUT.PAL"), TestPal());
  EXPECT_TRUE(Converted(RunConvert({"IN.DPC", "OUT.DPC"}, {false, empty})));
  EXPECT_EQ(ReadFileBytes("OUT.DPC"), dpc);
}

// ---------------------------------------------------------------- refusals

TEST_F(ConvertTest, RefusedInputsNameTheFileAndLeaveNothingBehind) {
  NEED_TOOLS();
  const std::string im = ImageMagick;
  // A sound PNG, DPC and PCX to cut and break.
  WriteColourPpm("SRC.PPM", 40, 30, 100);
  ASSERT_EQ(RunQuietly(im + " SRC.PPM -type Palette PNG8:GOOD.PNG"), 0);
  ASSERT_EQ(RunQuietly(im + " SRC.PPM -type Palette GOOD.PCX"), 0);
  const Bytes png = ReadFileBytes("GOOD.PNG"), pcx = ReadFileBytes("GOOD.PCX");
  ASSERT_GT(png.size(), 100u);
  ASSERT_GT(pcx.size(), 900u);
  Bytes badCrc = png;
  badCrc[png.size() / 2] ^= 0x55;  // inside the image data: its checksum fails
  Bytes noMarker = pcx;
  // In a PCX of 256 colours the palette is the last 768 bytes, and the byte before it must be 12
  // to mark it. With 11 there, the file has its full length but no palette to be found.
  noMarker[pcx.size() - 769] = 11;
  const Bytes dpc = DpcBytes(9, 9, Words(Ramp(100)));
  WriteColourPpm("BIG.PPM", 330, 210, 100);

  struct Case {
    const char* input;
    std::string make;   // a command that makes the input, or "" (written below)
    Bytes bytes;        // the input's bytes when `make` is empty
    const char* why;    // part of the message
  };
  // Several inputs miss by the least amount. NOEND.PNG lacks just the 12 bytes of its IEND chunk,
  // CUT.DPC its last byte, and CUT.KRX has five pixels for a size of 3 by 2. WIDE.DPC and TALL.DPC
  // are one pixel past 320 by 200, and a last column of -1 makes the width of EMPTY.DPC 0.
  const std::vector<Case> cases = {
      {"RGB.PNG", im + " SRC.PPM PNG24:RGB.PNG", {}, "not an indexed PNG"},
      {"GREY.PNG", im + " SRC.PPM -colorspace Gray PNG:GREY.PNG", {}, "not an indexed PNG"},
      {"BIG.PNG", im + " -size 400x300 xc:red -fill blue -draw 'point 3,3' -type Palette PNG8:BIG.PNG", {},
       "400 by 300"},
      {"WIDE.PNG", im + " -size 321x1 xc:red -fill blue -draw 'point 3,0' -type Palette PNG8:WIDE.PNG", {},
       "321 by 1"},
      {"MISSING.PNG", "", {}, "file not found"},
      {"CUT.PNG", "", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "ends early"},
      {"NOEND.PNG", "", Bytes(png.begin(), png.end() - 12), "ends early"},
      {"CRC.PNG", "", badCrc, "damaged"},
      {"TEXT.PNG", "", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, "not a PNG"},
      {"CUT.DPC", "", Bytes(dpc.begin(), dpc.end() - 1), "ends too early"},
      {"HEAD.DPC", "", Bytes{9, 0}, "ends too early"},
      {"WIDE.DPC", "", DpcBytes(320, 0, Words(Ramp(321))), "321 by 1"},
      {"TALL.DPC", "", DpcBytes(0, 200, Words(Ramp(201))), "1 by 201"},
      {"EMPTY.DPC", "", DpcBytes(-1, 5, {}), "without pixels"},
      {"CUT.KRX", "", Bytes{3, 0, 2, 1, 2, 3, 4, 5}, "not a KRX picture"},
      {"BIG.PCX", im + " BIG.PPM -type Palette BIG.PCX", {}, "330 by 210"},
      {"CUT.PCX", "", Bytes(pcx.begin(), pcx.begin() + 300), "ends too early"},
      {"NOPAL.PCX", "", noMarker, "Error reading palette"},
      {"PIC.TXT", "", Bytes{1, 2, 3}, "not a picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    if (!c.make.empty())
      ASSERT_EQ(RunQuietly(c.make), 0);
    else if (std::string(c.input) != "MISSING.PNG")
      WriteFileBytes(c.input, c.bytes);
    // Taken after the input has been made, so a name that appears later can come only from the
    // converter, be it an output or a scratch file.
    const std::set<std::string> before = FolderEntries();
    const Bytes input = ReadFileBytes(c.input);
    for (const char* out : {"OUT.PNG", "OUT.DPC"}) {
      const RunResult r = RunConvert({c.input, out});
      EXPECT_EQ(r.exitCode, 1) << out;
      // The message must begin with the program's name and name the input, although the command
      // line holds an output name too.
      EXPECT_NE(r.err.find(std::string("pelmora-convert: ") + c.input + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(FolderEntries(), before) << out << ": a file was left behind";
    }
    // Converted onto itself, an input of a kind that is written stays as it
    // was.
    const std::string ext = fs::path(c.input).extension().string();
    // PCX and TXT are not formats the converter writes, so naming such a file as the output is a
    // command line error with exit code 64, not the 1 expected here. The check for the file leaves
    // out the missing input.
    if (FileExists(c.input) && ext != ".PCX" && ext != ".TXT") {
      EXPECT_EQ(RunConvert({c.input, c.input}).exitCode, 1);
      EXPECT_EQ(ReadFileBytes(c.input), input);
      EXPECT_EQ(FolderEntries(), before);
    }
  }
}

TEST_F(ConvertTest, AnInputNotAFileIsRefused) {
  // The name ends in PNG, so the format is accepted and the refusal has to come from opening or
  // reading it.
  fs::create_directory("DIR.PNG");
  const RunResult r = RunConvert({"DIR.PNG", "OUT.DPC"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("DIR.PNG: access denied"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists("OUT.DPC"));
}

TEST_F(ConvertTest, ARefusedInputLeavesAnOldOutputAsItWas) {
  const Bytes old = {1, 2, 3, 4, 5};
  WriteFileBytes("OUT.DPC", old);
  // The header promises 10 by 10 pixels and one byte follows. The input must be found bad before
  // the old output is touched.
  WriteFileBytes("CUT.DPC", Bytes{9, 0, 9, 0, 1});
  EXPECT_EQ(RunConvert({"CUT.DPC", "OUT.DPC"}).exitCode, 1);
  EXPECT_EQ(ReadFileBytes("OUT.DPC"), old);
}

TEST_F(ConvertTest, AnOutputThatCannotBeWrittenLeavesTheOldOneAndNoScratch) {
  const Bytes dpc = DpcBytes(1, 1, Words({1, 2, 3, 4}));
  WriteFileBytes("IN.DPC", dpc);
  // A folder that does not exist.
  RunResult r = RunConvert({"IN.DPC", "NOFOLDER/OUT.DPC"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("NOFOLDER/OUT.DPC: cannot write it: path not found"), std::string::npos) << r.err;
  // A folder where the output's name is.
  fs::create_directory("OUT.KRX");
  r = RunConvert({"IN.DPC", "OUT.KRX"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("OUT.KRX: cannot write it"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_directory("OUT.KRX"));
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});

  // A folder that may not be written, with an old output in it, for every
  // kind of output; run as an unprivileged user so that the bits hold.
  fs::create_directory("ro");
  WriteFileBytes("ro/IN.DPC", dpc);
  const Bytes old = {7, 7, 7};
  for (const char* out : {"OUT.DPC", "OUT.KRX", "OUT.PAL", "OUT.PNG"}) WriteFileBytes(std::string("ro/") + out, old);
  WriteFileBytes("ro/A.PAL", TestPal());
  fs::permissions(".", fs::perms(0755));
  fs::permissions("ro", fs::perms(0555));
  for (const auto& entry : fs::directory_iterator("ro")) fs::permissions(entry.path(), fs::perms(0444));
  for (const char* out : {"OUT.DPC", "OUT.KRX", "OUT.PAL", "OUT.PNG"}) {
    SCOPED_TRACE(out);
    const std::string name = std::string("ro/") + out;
    r = RunConvert({"ro/IN.DPC", name, "--palette", "ro/A.PAL"}, {true, ""});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(name + ": cannot write it: access denied"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(name), old);
  }
  EXPECT_EQ(ScratchEntries("ro"), std::vector<std::string>{});
  fs::permissions("ro", fs::perms(0755));
}

TEST_F(ConvertTest, AWriteThatFailsPartWayLeavesTheOldOutputWhole) {
  // Indices that do not compress, so that every kind of output is larger
  // than the run may write.
  Bytes indices(64000);
  uint32_t seed = 12345;
  for (uint8_t& v : indices) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<uint8_t>(seed >> 16);
  }
  WriteFileBytes("IN.DPC", DpcBytes(319, 199, Words(indices)));
  WriteFileBytes("A.PAL", TestPal());
  const Bytes old = {7, 7, 7};
  for (const char* out : {"OUT.DPC", "OUT.KRX", "OUT.PAL", "OUT.PNG"}) {
    SCOPED_TRACE(out);
    WriteFileBytes(out, old);
    const RunResult r = RunConvert({"IN.DPC", out, "--palette", "A.PAL"}, {false, "", 512});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(std::string(out) + ": cannot write it: disk write error"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(out), old);
    EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  }
  // The same runs without the limit succeed.
  EXPECT_TRUE(Converted(RunConvert({"IN.DPC", "OUT.PNG"})));
}

TEST_F(ConvertTest, AnOutputNamedAsTheInputReplacesIt) {
  NEED_TOOLS();
  WriteFileBytes("SAME.DPC", DpcBytes(2, 1, Words({9, 8, 7, 6, 5, 4})));
  ASSERT_TRUE(Converted(RunConvert({"SAME.DPC", "SAME.PNG"})));
  // A palette of its own given on the way: the pixels stay, the palette is
  // the file's.
  WriteFileBytes("A.PAL", TestPal());
  // Input and output are the same file, so the picture has to be read completely before its
  // replacement takes its place.
  ASSERT_TRUE(Converted(RunConvert({"SAME.PNG", "SAME.PNG", "--palette", "A.PAL"})));
  const Seen png = PillowReads("SAME.PNG");
  EXPECT_EQ(png.indices, Bytes({9, 8, 7, 6, 5, 4}));
  EXPECT_EQ(png.palette, WidenedPalette(TestPal()));
}

// ---------------------------------------------------------------- many files

TEST_F(ConvertTest, ManyFilesAtOnceGoOnPastAFailureAndShowProgress) {
  NEED_TOOLS();
  std::vector<std::string> files;
  for (int i = 0; i < 10; ++i) {
    // One name in lower case among the others: the new extension is expected to follow the old
    // one, so lower4.dpc gives lower4.png and PIC0.DPC gives PIC0.PNG.
    const std::string name = (i == 4 ? "lower" : "PIC") + std::to_string(i) + (i == 4 ? ".dpc" : ".DPC");
    WriteFileBytes(name, DpcBytes(2, 0, Words({static_cast<uint8_t>(i), 100, static_cast<uint8_t>(200 + i)})));
    files.push_back(name);
  }
  // The size is 3 by 1 but there is a single pixel. The file is put fourth in the list, so eight
  // files after it show that the run went on.
  WriteFileBytes("BAD.DPC", Bytes{2, 0, 0, 0, 1, 0});
  files.insert(files.begin() + 3, "BAD.DPC");
  fs::create_directory("sub");
  WriteFileBytes("sub/IN.KRX", Bytes{2, 0, 1, 33, 44});
  files.push_back("sub/IN.KRX");
  // Ten pictures, the bad one and the KRX in the subfolder. The progress lines looked for below,
  // at 10 and at 12, depend on this total.
  ASSERT_EQ(files.size(), 12u);

  std::vector<std::string> args = {"--to", "png"};
  args.insert(args.end(), files.begin(), files.end());
  const RunResult r = RunConvert(args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("pelmora-convert: BAD.DPC: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("converted 10 of 12\n"), std::string::npos) << r.err;
  // Twelve of twelve although one failed: the progress counts the files dealt with, and the
  // failures are told in the summary and by the exit code.
  EXPECT_NE(r.err.find("converted 12 of 12\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 of 12 files not converted"), std::string::npos) << r.err;
  // Both spellings are looked for, since on a file system that tells case apart an output under
  // the other one would be missed.
  EXPECT_FALSE(FileExists("BAD.PNG"));
  EXPECT_FALSE(FileExists("BAD.png"));
  for (int i = 0; i < 10; ++i) {
    const std::string out = i == 4 ? "lower4.png" : "PIC" + std::to_string(i) + ".PNG";
    SCOPED_TRACE(out);
    EXPECT_EQ(PillowReads(out).indices, Bytes({static_cast<uint8_t>(i), 100, static_cast<uint8_t>(200 + i)}));
  }
  // The output is expected beside its input in `sub`, not in the folder the converter was started
  // from.
  EXPECT_EQ(PillowReads("sub/IN.PNG").indices, Bytes({33, 44}));
}

TEST_F(ConvertTest, AFewFilesShowNoProgressAndFilesOfTheFormatAreLeftAlone) {
  WriteFileBytes("A.DPC", DpcBytes(0, 0, Words({5})));
  WriteFileBytes("B.KRX", Bytes{1, 0, 1, 6});
  const Bytes old = {1, 2, 3};
  // These three bytes are no DPC picture, so reading the file as one would end in a refusal. Exit
  // code 0 shows that it is passed over by its name.
  WriteFileBytes("C.DPC", old);
  const RunResult r = RunConvert({"--to=DPC", "A.DPC", "B.KRX", "C.DPC"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The skip notes go to standard error as well, so the test looks for the word of the progress
  // lines and does not ask for silence.
  EXPECT_EQ(r.err.find("converted"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("A.DPC: already DPC"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes("B.DPC"), DpcBytes(0, 0, Words({6})));
  EXPECT_EQ(ReadFileBytes("C.DPC"), old);
  // To KRX: the picture beside it.
  EXPECT_TRUE(Converted(RunConvert({"--to", "krx", "A.DPC"})));
  EXPECT_EQ(ReadFileBytes("A.KRX"), Bytes({1, 0, 1, 5}));
}

// ---------------------------------------------------------------- the command line

TEST_F(ConvertTest, CommandLinesNotUnderstoodExit64) {
  // A sound picture and a sound palette, so that in each case below the command line is the one
  // thing to refuse.
  WriteFileBytes("IN.DPC", DpcBytes(0, 0, Words({5})));
  WriteFileBytes("A.PAL", TestPal());
  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  // Exit code 64 is the usage error of sysexits.h, kept apart from the 1 of a failed conversion.
  // PCX is refused as a target both as an output name and after --to, because it is a format that
  // is read but not written.
  const std::vector<Case> cases = {
      {{}, "needs IN and OUT"},
      {{"IN.DPC"}, "needs IN and OUT"},
      {{"IN.DPC", "A.PNG", "B.PNG"}, "one IN and one OUT"},
      {{"IN.DPC", "OUT.TXT"}, "OUT.TXT: cannot tell what to write"},
      {{"IN.DPC", "OUT.PCX"}, "OUT.PCX: cannot tell what to write"},
      {{"IN.DPC", "OUT"}, "OUT: cannot tell what to write"},
      {{"--bogus", "IN.DPC", "OUT.PNG"}, "unknown option --bogus"},
      {{"-x", "IN.DPC", "OUT.PNG"}, "unknown option -x"},
      {{"IN.DPC", "OUT.PNG", "--palette"}, "--palette needs a value"},
      {{"IN.DPC", "OUT.PNG", "--palette", "IN.DPC"}, "--palette needs a PAL or KRN file"},
      {{"--to", "png"}, "--to needs the files"},
      {{"--to", "gif", "IN.DPC"}, "--to needs dpc, krx, pal, krn or png"},
      {{"--to", "pcx", "IN.DPC"}, "--to needs dpc, krx, pal, krn or png"},
  };
  const std::set<std::string> before = FolderEntries();
  for (const Case& c : cases) {
    // The cases have no names, so the arguments themselves are joined to label a failure; for the
    // empty command line the label is empty.
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const RunResult r = RunConvert(c.args);
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // A command line that is refused must not have begun any work, so no new name may appear even
    // where a valid output was given.
    EXPECT_EQ(FolderEntries(), before);
  }
  // After "--" a name that begins with "-" is a file.
  WriteFileBytes("-IN.DPC", DpcBytes(0, 0, Words({5})));
  EXPECT_TRUE(Converted(RunConvert({"--", "-IN.DPC", "-OUT.KRX"})));
  EXPECT_EQ(ReadFileBytes("-OUT.KRX"), Bytes({1, 0, 1, 5}));
}

TEST_F(ConvertTest, HelpAndVersion) {
  const RunResult version = RunConvert({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "Pelmora Studio R2 version 4.01\n");
  const RunResult help = RunConvert({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* part : {"Usage: pelmora-convert [--palette FILE] IN OUT", "--to FORMAT", "64", "converted N of M",
                           "--thumbnail SIZE IN OUT", "nearest neighbour"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
}


// ---------------------------------------------------------------- the palette beside a picture

// A 256-colour PCX file of width by height pixels: `indices` run-length
// encoded a byte at a time (a run of one for a value of 192 or more), then
// the palette trailer of `palette` (768 bytes, 0 to 255).
Bytes PcxBytes(int width, int height, const Bytes& indices, const Bytes& palette) {
  Bytes pcx(128, 0);
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  pcx[8] = static_cast<uint8_t>(width - 1);
  pcx[9] = static_cast<uint8_t>((width - 1) >> 8);
  pcx[10] = static_cast<uint8_t>(height - 1);
  pcx[11] = static_cast<uint8_t>((height - 1) >> 8);
  pcx[65] = 1;
  pcx[66] = static_cast<uint8_t>(width);
  pcx[67] = static_cast<uint8_t>(width >> 8);
  for (uint8_t v : indices) {
    if (v >= 192) pcx.push_back(0xC1);
    pcx.push_back(v);
  }
  pcx.push_back(12);
  pcx.insert(pcx.end(), palette.begin(), palette.end());
  return pcx;
}

// An 8-bit palette whose first entries are these and whose others are 0.
Bytes EightBitPalette(const Bytes& first) {
  Bytes palette(768, 0);
  std::copy(first.begin(), first.end(), palette.begin());
  return palette;
}

TEST_F(ConvertTest, ADpcOrKrxTakesThePalBesideItOfTheSameCase) {
  NEED_TOOLS();
  const Bytes pal = TestPal();
  Bytes other(768);
  for (size_t i = 0; i < 768; ++i) other[i] = static_cast<uint8_t>(63 - pal[i]);
  const Bytes dpc = DpcBytes(1, 0, Words({1, 2}));
  const Bytes krx = {2, 0, 1, 1, 2};
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Bytes>> files;
    std::vector<std::string> args;
    Bytes expected;  // the PNG's palette
  };
  const std::vector<Case> cases = {
      {"upper case", {{"A.DPC", dpc}, {"A.PAL", pal}}, {"A.DPC", "OUT.PNG"}, WidenedPalette(pal)},
      {"lower case", {{"a.dpc", dpc}, {"a.pal", pal}}, {"a.dpc", "OUT.PNG"}, WidenedPalette(pal)},
      {"a KRX", {{"K.KRX", krx}, {"K.PAL", pal}}, {"K.KRX", "OUT.PNG"}, WidenedPalette(pal)},
      {"in a folder", {{"sub/A.DPC", dpc}, {"sub/A.PAL", pal}, {"A.PAL", other}}, {"sub/A.DPC", "OUT.PNG"},
       WidenedPalette(pal)},
      {"the other case is not beside it", {{"A.DPC", dpc}, {"a.pal", pal}}, {"A.DPC", "OUT.PNG"},
       WidenedPalette(InterfacePalette())},
      {"another name is not beside it", {{"A.DPC", dpc}, {"B.PAL", pal}}, {"A.DPC", "OUT.PNG"},
       WidenedPalette(InterfacePalette())},
      {"--palette comes first", {{"A.DPC", dpc}, {"A.PAL", pal}, {"O.PAL", other}},
       {"A.DPC", "OUT.PNG", "--palette", "O.PAL"}, WidenedPalette(other)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir each;
    fs::create_directory("sub");
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    ASSERT_TRUE(Converted(RunConvert(c.args)));
    EXPECT_EQ(PillowReads("OUT.PNG").palette, c.expected);
  }
  // A PAL beside it that cannot be read refuses the picture; given
  // --palette, it is not read.
  WriteFileBytes("A.DPC", dpc);
  WriteFileBytes("A.PAL", Bytes(700, 1));
  const RunResult r = RunConvert({"A.DPC", "OUT.PNG"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("A.DPC: cannot read the palette beside it, A.PAL: shorter than a palette's 768 bytes"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(FileExists("OUT.PNG"));
  WriteFileBytes("O.PAL", other);
  EXPECT_TRUE(Converted(RunConvert({"A.DPC", "OUT.PNG", "--palette", "O.PAL"})));
}

TEST_F(ConvertTest, ADpcOrKrxOutputGetsThePalOfItsPictureBesideIt) {
  // A 3 by 1 PCX whose palette has low bits set: the PAL holds the top six.
  const Bytes pcxPalette = EightBitPalette({0, 0, 0, 255, 3, 130, 8, 9, 10, 252, 253, 254});
  const Bytes sixBit = [] {
    Bytes b(768, 0);
    const Bytes top = {0, 0, 0, 63, 0, 32, 2, 2, 2, 63, 63, 63};
    std::copy(top.begin(), top.end(), b.begin());
    return b;
  }();
  WriteFileBytes("IN.PCX", PcxBytes(3, 1, {1, 2, 3}, pcxPalette));
  WriteFileBytes("low.pcx", PcxBytes(3, 1, {1, 2, 3}, pcxPalette));
  const Bytes pal = TestPal();

  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* written;  // the picture
    Bytes picture;
    const char* beside;   // its PAL
    Bytes palette;
  };
  const std::vector<Case> cases = {
      {"a PCX's own, to DPC", {"IN.PCX", "OUT.DPC"}, "OUT.DPC", DpcBytes(2, 0, Words({1, 2, 3})), "OUT.PAL", sixBit},
      {"a PCX's own, to KRX", {"IN.PCX", "OUT.KRX"}, "OUT.KRX", Bytes{3, 0, 1, 1, 2, 3}, "OUT.PAL", sixBit},
      {"lower case", {"low.pcx", "out.krx"}, "out.krx", Bytes{3, 0, 1, 1, 2, 3}, "out.pal", sixBit},
      {"--palette", {"IN.PCX", "P.DPC", "--palette", "A.PAL"}, "P.DPC", DpcBytes(2, 0, Words({1, 2, 3})), "P.PAL",
       pal},
      {"beside a DPC to beside a KRX", {"B.DPC", "C.KRX"}, "C.KRX", Bytes{2, 0, 1, 5, 6}, "C.PAL", pal},
      {"--to, in the case of the output", {"--to", "dpc", "low.pcx"}, "low.dpc", DpcBytes(2, 0, Words({1, 2, 3})),
       "low.pal", sixBit},
  };
  WriteFileBytes("A.PAL", pal);
  WriteFileBytes("B.DPC", DpcBytes(1, 0, Words({5, 6})));
  WriteFileBytes("B.PAL", pal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Converted(RunConvert(c.args)));
    EXPECT_EQ(ReadFileBytes(c.written), c.picture);
    EXPECT_EQ(ReadFileBytes(c.beside), c.palette);
  }
  // A DPC or KRX in the interface palette needs no PAL: none is written.
  WriteFileBytes("N.DPC", DpcBytes(1, 0, Words({5, 6})));
  std::set<std::string> before = FolderEntries();
  ASSERT_TRUE(Converted(RunConvert({"N.DPC", "M.KRX"})));
  before.insert("M.KRX");
  EXPECT_EQ(FolderEntries(), before);
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
}

TEST_F(ConvertTest, ThePalBesideAnOutputThatHoldsItAlreadyIsLeftAlone) {
  // Converted beside itself, a picture's own read-only PAL is not written.
  fs::create_directory("ro");
  WriteFileBytes("ro/A.DPC", DpcBytes(1, 0, Words({5, 6})));
  WriteFileBytes("ro/A.PAL", TestPal());
  fs::permissions(".", fs::perms(0755));
  fs::permissions("ro/A.PAL", fs::perms(0444));
  fs::permissions("ro", fs::perms(0777));
  EXPECT_TRUE(Converted(RunConvert({"--to", "krx", "ro/A.DPC"}, {true, ""})));
  EXPECT_EQ(ReadFileBytes("ro/A.KRX"), Bytes({2, 0, 1, 5, 6}));
  EXPECT_EQ(ReadFileBytes("ro/A.PAL"), TestPal());
  // A PAL of other colours there that may not be written fails the run,
  // naming it; the picture has been written.
  fs::permissions("ro/A.PAL", fs::perms(0644));
  WriteFileBytes("ro/B.PCX", PcxBytes(2, 1, {7, 8}, EightBitPalette({4, 8, 12})));
  WriteFileBytes("ro/B.PAL", Bytes(768, 9));
  fs::permissions("ro/B.PAL", fs::perms(0444));
  const RunResult r = RunConvert({"ro/B.PCX", "ro/B.DPC"}, {true, ""});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("ro/B.PAL: cannot write the palette beside ro/B.DPC: access denied"), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFileBytes("ro/B.DPC"), DpcBytes(1, 0, Words({7, 8})));
  EXPECT_EQ(ReadFileBytes("ro/B.PAL"), Bytes(768, 9));
  EXPECT_EQ(ScratchEntries("ro"), std::vector<std::string>{});
}

// ---------------------------------------------------------------- thumbnails

struct Pixel {
  int x, y;
  int index;
};

// What a thumbnail must be: its size, some pixels' indices, and its
// palette.
struct ThumbCase {
  const char* name;
  std::vector<std::pair<std::string, Bytes>> files;
  std::string size, input;
  int width, height;
  std::vector<Pixel> pixels;
  Bytes palette;  // 768 bytes, 8 bits a component
};

// A picture's pixels, row after row: (x, y) is (x + 3 y) % 256.
Bytes Diagonals(int width, int height) {
  Bytes v;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) v.push_back(static_cast<uint8_t>((x + 3 * y) % 256));
  return v;
}

TEST_F(ConvertTest, AThumbnailIsAScaledDownIndexedPngInThePicturesPalette) {
  NEED_TOOLS();
  const Bytes pal = TestPal();
  // 8 by 4, pixel (x, y) = x + 10 y.
  Bytes small;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) small.push_back(static_cast<uint8_t>(x + 10 * y));
  const Bytes dpc8x4 = DpcBytes(7, 3, Words(small));
  // 10 by 200 as a KRX, pixel (x, y) = (20 x + y) % 256.
  Bytes tall = {10, 0, 200};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 10; ++x) tall.push_back(static_cast<uint8_t>((20 * x + y) % 256));
  const Bytes pcxPalette = EightBitPalette({0, 0, 0, 255, 3, 130, 8, 9, 10, 252, 253, 254});
  const Bytes interface = WidenedPalette(InterfacePalette());

  const std::vector<ThumbCase> cases = {
      {"a DPC halved", {{"A.DPC", dpc8x4}}, "4", "A.DPC", 4, 2,
       {{0, 0, 11}, {1, 0, 13}, {2, 0, 15}, {3, 0, 17}, {0, 1, 31}, {3, 1, 37}}, interface},
      {"a DPC to one pixel", {{"A.DPC", dpc8x4}}, "1", "A.DPC", 1, 1, {{0, 0, 24}}, interface},
      {"a DPC with its PAL", {{"A.DPC", dpc8x4}, {"A.PAL", pal}}, "4", "A.DPC", 4, 2, {{0, 0, 11}, {3, 1, 37}},
       WidenedPalette(pal)},
      {"a small DPC is never scaled up", {{"a.dpc", dpc8x4}, {"a.pal", pal}}, "256", "a.dpc", 8, 4,
       {{0, 0, 0}, {7, 0, 7}, {0, 3, 30}, {7, 3, 37}}, WidenedPalette(pal)},
      {"the largest DPC at 128", {{"B.DPC", DpcBytes(319, 199, Words(Diagonals(320, 200)))}}, "128", "B.DPC", 128,
       80, {{0, 0, 4}, {1, 0, 6}, {0, 1, 10}, {64, 40, 208}, {127, 79, 144}}, interface},
      {"the largest DPC at 256", {{"B.DPC", DpcBytes(319, 199, Words(Diagonals(320, 200)))}}, "256", "B.DPC", 256,
       160, {{0, 0, 0}, {1, 0, 1}, {3, 0, 4}, {4, 0, 5}, {255, 159, 148}}, interface},
      {"a tall KRX", {{"T.KRX", tall}}, "50", "T.KRX", 3, 50, {{0, 0, 22}, {1, 0, 102}, {2, 49, 102}}, interface},
      {"a KRX with its PAL", {{"T.KRX", tall}, {"T.PAL", pal}}, "50", "T.KRX", 3, 50, {{0, 0, 22}},
       WidenedPalette(pal)},
      {"a PCX in its own palette", {{"P.PCX", PcxBytes(4, 2, {1, 2, 3, 0, 3, 2, 1, 0}, pcxPalette)}}, "2", "P.PCX",
       2, 1, {{0, 0, 2}, {1, 0, 0}}, pcxPalette},
      {"a PCX beside a PAL keeps its own", {{"P.PCX", PcxBytes(2, 1, {1, 2}, pcxPalette)}, {"P.PAL", pal}}, "96",
       "P.PCX", 2, 1, {{0, 0, 1}, {1, 0, 2}}, pcxPalette},
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir each;
    for (const auto& [name, bytes] : c.files) WriteFileBytes(name, bytes);
    ASSERT_TRUE(Converted(RunConvert({"--thumbnail", c.size, c.input, "thumb.png"})));
    const Seen png = PillowReads("thumb.png");
    ASSERT_EQ(png.what, SizeText(c.width, c.height));
    for (const Pixel& p : c.pixels)
      EXPECT_EQ(png.indices[static_cast<size_t>(p.y * c.width + p.x)], p.index) << "at " << p.x << ", " << p.y;
    EXPECT_EQ(png.palette, c.palette);
    const std::set<std::string> expected = [&] {
      std::set<std::string> names = {"thumb.png"};
      for (const auto& f : c.files) names.insert(f.first);
      return names;
    }();
    EXPECT_EQ(FolderEntries(), expected) << "a scratch file or a PAL was left behind";
  }
  // The colours as a file manager shows them: pixel (1, 0) of the PCX's
  // thumbnail is entry 0, pixel (0, 0) entry 2.
  WriteFileBytes("P.PCX", PcxBytes(4, 2, {1, 2, 3, 0, 3, 2, 1, 0}, pcxPalette));
  ASSERT_TRUE(Converted(RunConvert({"--thumbnail=2", "P.PCX", "T.PNG"})));
  EXPECT_EQ(PillowReads("T.PNG").rgb, Bytes({8, 9, 10, 0, 0, 0}));
}

TEST_F(ConvertTest, AThumbnailThatCannotBeMadeLeavesTheOutputAsItWas) {
  WriteFileBytes("A.DPC", DpcBytes(7, 3, Words(Ramp(32))));
  WriteFileBytes("CUT.DPC", Bytes{9, 0, 9, 0, 1});
  WriteFileBytes("NOTE.TXT", Bytes{'h', 'i'});
  WriteFileBytes("BAD.KRX", Bytes{3, 0, 2, 1});
  WriteFileBytes("S.DPC", DpcBytes(0, 0, Words({3})));
  WriteFileBytes("S.PAL", Bytes(100, 1));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* why;
  };
  const std::vector<Case> cases = {
      {{"--thumbnail", "64", "MISSING.DPC", "out.png"}, 1, "MISSING.DPC: cannot read it: file not found"},
      {{"--thumbnail", "64", "CUT.DPC", "out.png"}, 1, "CUT.DPC: cannot read it"},
      {{"--thumbnail", "64", "BAD.KRX", "out.png"}, 1, "BAD.KRX: not a KRX picture"},
      {{"--thumbnail", "64", "NOTE.TXT", "out.png"}, 1, "NOTE.TXT: not a picture"},
      {{"--thumbnail", "64", "S.DPC", "out.png"}, 1, "S.DPC: cannot read the palette beside it, S.PAL"},
      {{"--thumbnail", "64", "A.DPC", "nofolder/out.png"}, 1, "nofolder/out.png: cannot write it: path not found"},
      {{"--thumbnail", "0", "A.DPC", "out.png"}, 64, "--thumbnail needs a size of 1 to 99999 pixels, not 0"},
      {{"--thumbnail", "-4", "A.DPC", "out.png"}, 64, "--thumbnail needs a size"},
      {{"--thumbnail", "12px", "A.DPC", "out.png"}, 64, "--thumbnail needs a size"},
      {{"--thumbnail", "64", "A.DPC"}, 64, "--thumbnail needs SIZE, IN and OUT"},
      {{"--thumbnail", "64", "A.DPC", "out.png", "--palette", "S.PAL"}, 64, "--thumbnail takes neither"},
      {{"--thumbnail"}, 64, "--thumbnail needs a value"},
  };
  // A file manager makes the output file, empty, before it asks.
  WriteFileBytes("out.png", {});
  const std::set<std::string> before = FolderEntries();
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const RunResult r = RunConvert(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(FolderEntries(), before);
    EXPECT_EQ(ReadFileBytes("out.png"), Bytes{});
  }
  // A write that fails part-way leaves it as it was too.
  WriteFileBytes("BIG.DPC", DpcBytes(319, 199, Words(Ramp(64000))));
  const RunResult r = RunConvert({"--thumbnail", "320", "BIG.DPC", "out.png"}, {false, "", 512});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("out.png: cannot write it: disk write error"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFileBytes("out.png"), Bytes{});
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  // And the same over the empty file works.
  EXPECT_TRUE(Converted(RunConvert({"--thumbnail", "64", "A.DPC", "out.png"})));
  EXPECT_GT(ReadFileBytes("out.png").size(), 8u);
}

}  // namespace
