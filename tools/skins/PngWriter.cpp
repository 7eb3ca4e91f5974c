/*
 * Writes a QImage as an 8-bit-per-channel PNG through libpng. The image is first checked for any
 * pixel that is not fully opaque: a fully opaque image is converted to three-byte RGB, and any
 * other image to four-byte RGBA. The scan lines of that copy become the row pointers that
 * WriteRows passes to libpng, with filtering off and compression level 9. The file is owned by a
 * unique_ptr, so it is closed on every return path.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace skins {

namespace {

bool IsOpaque(const QImage& image) {
    // Converting to ARGB32 first means qAlpha reads the same layout whatever the source format.
    // The loop stops at the first pixel below 255, and an image with no pixels counts as opaque.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                return false;
            }
        }
    }
    return true;
}

struct FileCloser {
    // Used as the unique_ptr deleter. The result of fclose is not checked.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The libpng part, kept apart so that nothing with a destructor lives across its setjmp.
bool WriteRows(std::FILE* file, png_uint_32 width, std::vector<png_bytep>& rows, int colourType) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // If either creation fails the function returns false, before setjmp is set up.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports errors by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        // Reached when libpng jumps back on an error after setjmp. Both structs are freed here,
        // and the FILE stays with the caller.
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, png_uint_32(rows.size()), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Row count and width come from the converted image, so each row pointer covers exactly width
    // pixels of 3 or 4 bytes.
    png_write_rows(png, rows.data(), png_uint_32(rows.size()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteFastPng(const QImage& image, const QString& path) {
    if (image.isNull()) {
        return false;
    }
    const bool opaque = IsOpaque(image);
    // Straight (not premultiplied) alpha, bytes in R, G, B(, A) order, as PNG stores them.
    const QImage pixels =
        image.convertToFormat(opaque ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    // The rows point into pixels, so pixels has to stay alive until WriteRows returns; it is a
    // local that lives to the end of the function.
    std::vector<png_bytep> rows(size_t(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y) {
        rows[size_t(y)] = const_cast<png_bytep>(pixels.constScanLine(y));
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(qPrintable(path), "wb"));
    if (!file || !WriteRows(file.get(), png_uint_32(pixels.width()), rows,
                            opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA)) {
        return false;
    }
    // fflush pushes out any bytes stdio is still holding, and ferror catches write errors that
    // libpng did not report.
    return std::fflush(file.get()) == 0 && !std::ferror(file.get());
}

}  // namespace skins
