#pragma once

#include <QImage>
#include <QString>

namespace skins {

// Writes `image` as a PNG file made to be decoded quickly, since the program decodes its skin
// pictures on the way to its first window: no row filters (unfiltering the adaptive filters
// was most of the decoding time of the large pictures, while the files come out no larger for
// these smooth drawings) and three channels where every pixel is opaque (no alpha to unpack or
// premultiply). False when the file could not be written.
bool WriteFastPng(const QImage& image, const QString& path);

}  // namespace skins
