// pelmora-convert: pictures of the program to and from 8-bit indexed PNG,
// one file or many at once.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"

namespace {

// Also returned by --help and --version, and for a run of --to in which all files already had the
// format.
constexpr int ExitConverted = 0;
constexpr int ExitRefused = 1;
constexpr int ExitUsage = 64;
// More files than this at once show how far the run has come, every this
// many files and after the last.
constexpr size_t ProgressEvery = 10;

// Starts each message on standard error, so that it can be told apart from those of other programs
// in a script.
const char Program[] = "pelmora-convert";

void PrintUsage(std::ostream& out) {
  out << "Usage: pelmora-convert [--palette FILE] IN OUT\n"
         "       pelmora-convert [--palette FILE] --to FORMAT FILE...\n"
         "       pelmora-convert --thumbnail SIZE IN OUT\n"
         "Converts the pictures of Pelmora Studio R2 to and from 8-bit indexed PNG.\n\n"
         "IN is a DPC, KRX, PCX or indexed PNG picture of at most 320 by 200 pixels.\n"
         "OUT is written as a DPC or KRX picture, a PAL (or KRN) palette or an\n"
         "indexed PNG with all 256 palette entries. Both kinds are told by the\n"
         "extension, in any case. An output is written whole or not at all; an\n"
         "input that is refused writes nothing.\n\n"
         "The palette is FILE's when --palette is given, else the input's own (a\n"
         "PCX's or a PNG's, or for a DPC or KRX the PAL beside it: the same name\n"
         "with the extension PAL in the case of its own), else the interface\n"
         "palette PELM2.PAL from the program's data folder. A PNG or PAL output is\n"
         "written in it; beside a DPC or KRX output goes its PAL, unless the\n"
         "palette is the interface palette.\n\n"
         "Options:\n"
         "  --palette FILE  the palette: a PAL or KRN file (768 bytes, 0 to 63)\n"
         "  --to FORMAT     convert every FILE to FORMAT (dpc, krx, pal, krn or png),\n"
         "                  each written beside it under its name with the new\n"
         "                  extension, in the case of the old one. A FILE that is\n"
         "                  already FORMAT is left alone. With more than 10 files a\n"
         "                  line \"converted N of M\" on standard error shows every\n"
         "                  10 files how far the run has come.\n"
         "  --thumbnail SIZE\n"
         "                  write OUT, an indexed PNG of at most SIZE by SIZE\n"
         "                  pixels, of the picture IN (DPC, KRX, PCX or PNG), for a\n"
         "                  file manager: scaled down by nearest neighbour, keeping\n"
         "                  its aspect ratio, never up\n"
         "  --help          show this help\n"
         "  --version       show the version\n\n"
         "Exit status: 0 when every file was converted; 1 when a file was refused\n"
         "(not a picture of at most 320 by 200, a PNG that is not indexed, damaged\n"
         "or cut short) or could not be read or written, each one named on\n"
         "standard error; 64 for a command line that is not understood.\n";
}

// Returns the exit status so that main can complain and leave in one statement. Its calls all come
// before main allocates the plane, so there is nothing to free on that way out.
int UsageError(const std::string& what) {
  std::cerr << Program << ": " << what << "\n"
            << "Try 'pelmora-convert --help'.\n";
  return ExitUsage;
}

// The program's own file, as the kernel has it, for finding its data folder.
std::string ProgramPath(const char* argv0) {
  char self[4096];
  // readlink writes no terminating zero, so the string is built from the length it returns. On
  // failure that is -1, and argv0 has to do.
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  return length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string(argv0);
}

// One conversion, its failure said on standard error.
bool ConvertOne(Conversion c) {
  c.inputKind = KindOfName(c.input);
  std::string message;
  if (ConvertPicture(c, message)) return true;
  std::cerr << Program << ": " << message << "\n";
  return false;
}

// Expects a format that main has already found writable. A refused file is counted and the run
// goes on with the next, so one bad picture does not keep the others from being converted.
int ConvertMany(const std::vector<std::string>& files, const std::string& format, const std::string& paletteFile) {
  const FileKind kind = KindOfFormat(format);
  size_t done = 0, failed = 0;
  for (const std::string& file : files) {
    // Told by the name alone, without opening the file. A skipped file is not a failure and leaves
    // the exit status as it is.
    if (KindOfName(file) == kind) {
      std::cerr << Program << ": " << file << ": already " << format << ", left as it is\n";
    } else {
      Conversion c;
      c.input = file;
      c.output = Renamed(file, format);
      c.outputKind = kind;
      c.paletteFile = paletteFile;
      if (!ConvertOne(c)) ++failed;
    }
    // Counts files dealt with, skipped and refused ones included, so that it reaches files.size()
    // at the last file.
    ++done;
    // With 25 files the line appears after 10, 20 and 25; with exactly 10 it does not appear.
    if (files.size() > ProgressEvery && (done % ProgressEvery == 0 || done == files.size()))
      std::cerr << Program << ": converted " << done << " of " << files.size() << "\n";
  }
  if (failed > 0) {
    std::cerr << Program << ": " << failed << " of " << files.size() << " files not converted\n";
    return ExitRefused;
  }
  return ExitConverted;
}

}  // namespace

// The thumbnail's size: a whole number of pixels, 1 or more.
bool ParseSize(const std::string& text, int& size) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  size = std::stoi(text);
  return size >= 1;
}

int main(int argc, char** argv) {
  std::string paletteFile, format;
  bool many = false;
  int thumbnailSize = 0;
  std::vector<std::string> names;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!options || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      if (options && arg.size() > 1 && arg[0] == '-') return UsageError("unknown option " + arg);
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options = false;
    } else if (arg == "--help") {
      PrintUsage(std::cout);
      return ExitConverted;
    } else if (arg == "--version") {
      std::cout << ProgramTitle << " version " << ProgramVersion << "\n";
      return ExitConverted;
    } else if (arg == "--palette" || arg == "--to" || arg == "--thumbnail" || arg.rfind("--palette=", 0) == 0 ||
               arg.rfind("--to=", 0) == 0 || arg.rfind("--thumbnail=", 0) == 0) {
      const size_t equals = arg.find('=');
      const std::string option = arg.substr(0, equals);
      std::string value;
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < argc) {
        value = argv[++i];
      } else {
        return UsageError(option + " needs a value");
      }
      if (value.empty()) return UsageError(option + " needs a value");
      if (option == "--thumbnail") {
        if (!ParseSize(value, thumbnailSize)) return UsageError("--thumbnail needs a size of 1 to 99999 pixels, not " + value);
      } else if (option == "--palette") {
        if (KindOfName(value) != FileKind::Pal) return UsageError("--palette needs a PAL or KRN file, not " + value);
        paletteFile = value;
      } else {
        if (!WritableKind(KindOfFormat(value)))
          return UsageError("--to needs dpc, krx, pal, krn or png, not " + value);
        format = value;
        many = true;
      }
    } else {
      return UsageError("unknown option " + arg);
    }
  }

  Conversion single;
  if (thumbnailSize > 0) {
    if (many || !paletteFile.empty()) return UsageError("--thumbnail takes neither --palette nor --to");
    if (names.size() != 2) return UsageError("--thumbnail needs SIZE, IN and OUT");
  } else if (many) {
    if (names.empty()) return UsageError("--to needs the files to convert");
  } else {
    if (names.size() != 2) return UsageError(names.size() < 2 ? "needs IN and OUT" : "takes one IN and one OUT (or --to FORMAT FILE...)");
    single.input = names[0];
    single.output = names[1];
    single.outputKind = KindOfName(single.output);
    single.paletteFile = paletteFile;
    if (!WritableKind(single.outputKind))
      return UsageError(single.output + ": cannot tell what to write from its extension (.DPC, .KRX, .PAL, .KRN or .PNG)");
  }

  PlatformReset();
  DataDirectory = FindDataDirectory(ProgramPath(argv[0]));
  PictureBuffer = AllocatePlane();
  int status = ExitConverted;
  if (thumbnailSize > 0) {
    std::string message;
    if (!MakeThumbnail(names[0], names[1], thumbnailSize, message)) {
      std::cerr << Program << ": " << message << "\n";
      status = ExitRefused;
    }
  } else {
    status = many ? ConvertMany(names, format, paletteFile) : ConvertOne(single) ? ExitConverted : ExitRefused;
  }
  FreePlane(PictureBuffer);
  return status;
}
