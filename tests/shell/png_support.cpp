#include "shell/png_support.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

namespace {

void Append(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void Flush(png_structp) {}

int Channels(int colourType) { return colourType == PNG_COLOR_TYPE_RGB ? 3 : 1; }

}  // namespace

std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height, int depth, int colourType,
                              const std::vector<uint8_t>& samples, const std::vector<uint8_t>& palette,
                              const std::vector<uint8_t>& alphas) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> entries;
  for (size_t i = 0; i + 2 < palette.size(); i += 3) entries.push_back({palette[i], palette[i + 1], palette[i + 2]});
  if (!entries.empty()) png_set_PLTE(png, info, entries.data(), static_cast<int>(entries.size()));
  std::vector<png_byte> trans(alphas.begin(), alphas.end());
  if (!trans.empty()) png_set_tRNS(png, info, trans.data(), static_cast<int>(trans.size()), nullptr);
  png_write_info(png, info);
  if (depth < 8) png_set_packing(png);
  const size_t rowSamples = static_cast<size_t>(width) * Channels(colourType);
  for (uint32_t y = 0; y < height; ++y) {
    std::vector<uint8_t> row(samples.begin() + static_cast<long>(y * rowSamples),
                             samples.begin() + static_cast<long>((y + 1) * rowSamples));
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

DecodedPng DecodePngFile(const std::string& path) {
  DecodedPng d;
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    d.ok = false;
    return d;
  }
  png_init_io(png, in);
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  d.colourType = png_get_color_type(png, info);
  d.depth = png_get_bit_depth(png, info);
  png_colorp entries = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &entries, &count) == PNG_INFO_PLTE)
    for (int i = 0; i < count; ++i) d.palette.insert(d.palette.end(), {entries[i].red, entries[i].green, entries[i].blue});
  png_bytep trans = nullptr;
  int transCount = 0;
  if (png_get_tRNS(png, info, &trans, &transCount, nullptr) == PNG_INFO_tRNS && trans)
    d.alphas.assign(trans, trans + transCount);
  png_set_packing(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  d.pixels.resize(rowBytes * d.height);
  for (uint32_t y = 0; y < d.height; ++y) png_read_row(png, d.pixels.data() + y * rowBytes, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(in);
  d.ok = true;
  return d;
}
